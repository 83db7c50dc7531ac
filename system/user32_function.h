// Calls of user32 that older systems lack, looked up at run time so that the program still starts
// there. Win32 only: for the seam's Win32 side and the form layer.
#pragma once

#include "system/win_types.h"

// The named user32 function, or nullptr when this system lacks it.
template <class Function>
Function user32Function(const char* name) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (user32 == nullptr) return nullptr;
    // Through void (*)(), which GCC lets stand for any function type.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name)));
}
