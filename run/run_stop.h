// The stop of a run before its end: why it stopped, and the exception that carries it to the run,
// which tells the user with the records entered so far.
#pragma once

#include <string>

// Why a run stopped before its end.
enum class StopCause {
    userStop,            // Esc held down
    targetChanged,       // another window in front, or the target gone
    targetMissing,       // the window under a position is not the recorded program's
    targetHidden,        // the window under a position is Zorvel's own
    fieldMissing,        // the control under a click's point is not the one noted there
    inputRefused,        // the system took fewer input records than a batch holds
    targetElevated,      // the target runs at a higher integrity level than Zorvel
    keyHeld,             // Shift, Ctrl, Alt or a Windows key held down by the user
    targetUnresponsive,  // the target not done with a paste within the run's limit
    positionOffDesktop,  // a click following a moved form would land off the desktop
    fieldDiffers,        // a pasted field read back holds another text than the one sent
    listDiffers,         // a list's selection read back does not agree with its Down presses
};

// Thrown where the run must stop: nothing more is sent, the clipboard stays as it is.
// Not an Exception: it is no failure, and the run catches it itself.
struct ERunStop {
    StopCause cause;
    // For a field or list read back: what was sent (the text, or the number of Down presses) and
    // what the form holds (the field's text, or the selected item).
    std::u16string sent{};
    std::u16string found{};
};
