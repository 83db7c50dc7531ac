// What STEP1 and STEP2 note under the pointer besides the position itself: the top-level window
// there, where it stood, its program and the control the position lies on. The capture notes it;
// the run follows the window with its clicks and checks that it finds the same program and control.
#pragma once

#include <string>

#include "system/win_types.h"

// The program of a top-level window: its executable's full path (empty where the system would not
// tell it) and the window's class.
struct TargetProgram {
    std::u16string path;
    std::u16string windowClass;
};

// What the capture notes under the pointer besides the position itself; never shown.
struct PlaceNote {
    TargetProgram program;
    HWND window = nullptr;  // the top-level window there; null where there was none
    // Its process: a closed window's handle that names another program's window later is not it.
    DWORD processId = 0;
    POINT windowTopLeft{};  // where the window's top-left corner stood, in screen pixels
    // The control under the position: a child window's class and control ID. A point on the
    // top-level window itself (a browser's page, a form's background) has none.
    bool hasControl = false;
    std::u16string controlClass;
    int controlId = 0;
};

// What STEP1 and STEP2 noted. Only the first's program is the target's.
struct NotedPlaces {
    PlaceNote first;
    PlaceNote next;
};

// The top-level window under the screen point, its program and the control there; nothing at all
// where there is no window.
PlaceNote placeAt(POINT point);

// The program of a top-level window of process `process`.
TargetProgram programOf(HWND window, DWORD process);
