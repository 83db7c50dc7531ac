// The program's clipboard object for a run on the simulated system, as the application owns it:
// owned by the main window, whose procedure passes the clipboard's messages to it, registered with
// the simulated system as the form library registers it on Windows.
#pragma once

#include <optional>

#include "forms/clipboard.h"
#include "simulated/simulated_system.h"
#include "system/win_types.h"

namespace main_window {

inline void procedure(void* context, UINT message, WPARAM wParam) {
    static_cast<TClipboard*>(context)->OwnerMessage(message, wParam);
}

// Made afresh for each call, like a program started anew, and registered again, as sim::reset()
// forgets the procedures.
inline TClipboard& freshClipboard(HWND mainWindow) {
    static std::optional<TClipboard> clipboard;
    clipboard.emplace(mainWindow);
    sim::setWindowProcedure(mainWindow, &procedure, &*clipboard);
    return *clipboard;
}

}  // namespace main_window
