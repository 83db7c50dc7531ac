// Start-up: the application object, the main window and the message loop, inside one guard that
// shows whatever fails instead of letting it end the process.
#pragma once

#include "platform/forms_win32.h"
#include "platform/system.h"

// The start-up steps, with `Form` as the main window's class; returns when the window is closed.
template <class Form>
void startUp(TApplication& application, Form*& mainForm) {
    // A run blocks the window's thread for minutes. Windows would otherwise replace the window
    // after 5 s with a ghost whose close box ends the process in the middle of a record.
    sys::disableWindowsGhosting();
    application.Initialize();
    application.Title = "Zorvel";
    application.CreateForm(mainForm);
    application.Run();
}

// Runs `steps` inside the start-up guard and returns the process's exit code, 0 however they end.
// A failure that leaves them is shown with the application's exception display: an Exception with
// its message, anything else as an Exception without one.
int runGuarded(TApplication& application, void (*steps)(TApplication&)) noexcept;
