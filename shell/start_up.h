// Start-up: the application object, the main window and the message loop, inside one guard that
// shows whatever fails instead of letting it end the process. Templates over the application
// class, so that the steps and their order are the same with the real one and with a test's.
#pragma once

#include <type_traits>

#include "base/exception.h"
#include "system/system.h"

// The start-up steps, with `Form` as the main window's class; returns when the window is closed.
template <class Application, class Form>
void startUp(Application& application, Form*& mainForm) {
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
template <class Application>
int runGuarded(Application& application,
               std::type_identity_t<void (*)(Application&)> steps) noexcept {
    try {
        try {
            steps(application);
        } catch (const Exception& exception) {
            application.ShowException(exception);
        } catch (...) {
            application.ShowException(Exception(u""));
        }
    } catch (...) {
        // Only the display of a failure can fail here (no memory even for it): nothing more can
        // be shown, and the exit code stays 0.
    }
    return 0;
}
