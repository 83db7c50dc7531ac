// Keys sent through the system as the run sends them, for tests that drive the simulated target
// form by hand.
#pragma once

#include <initializer_list>
#include <vector>

#include "system/system.h"
#include "system/win_types.h"

// The keys pressed in order, then released in order, in one send: Ctrl+V, a Tab or a Down press.
inline void sendKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (const DWORD flags : {DWORD{0}, KEYEVENTF_KEYUP}) {
        for (const WORD key : keys) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        }
    }
    sys::sendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}
