// How the last run ended, kept by the main window for as long as Zorvel runs (nothing is written
// to disk), so that the next press of the start button can offer to go on from the line where
// that run stopped.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/string_list.h"

struct TRunMemory {
    // The last run that sent anything stopped before its end (Esc, the target guard, an error in
    // the middle of the records); false after a run that entered its whole journal.
    bool stoppedEarly = false;
    // The first line of journal.txt that run did not enter in full, counted from 1.
    std::size_t firstLineNotEntered = 0;
    // The two files as that run read them.
    FileFingerprint journal;
    FileFingerprint settings;

    // Whether to offer going on: the last run stopped past line 1, and both files are as it read
    // them.
    bool canResume(const FileFingerprint& journalNow, const FileFingerprint& settingsNow) const {
        return stoppedEarly && firstLineNotEntered > 1 && journal == journalNow &&
               settings == settingsNow;
    }
};
