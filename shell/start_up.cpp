#include "shell/start_up.h"

int runGuarded(TApplication& application, void (*steps)(TApplication&)) noexcept {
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
