// The opening of a run: the preconditions, the two files beside the executable, typeText.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "system/win_types.h"
#include "text/string_list.h"

// The main window's four recorded coordinates; (0, 0) is a position not recorded.
struct RecordedPositions {
    std::int32_t firstPosX = 0;
    std::int32_t firstPosY = 0;
    std::int32_t nextPosX = 0;
    std::int32_t nextPosY = 0;
};

struct PreparedRun {
    std::u16string journalPath;
    std::string typeText;
    UINT typeTextCodePage = CP_ACP;       // CP_ACP (the system's ANSI code page) or CP_UTF8
    FileFingerprint settingsFingerprint;  // the settings file as it was read
};

// Loads a file into `lines`. A line its encoding cannot read throws EUnreadableText with the
// encoding's message, a line break and `whichLine`, one of our texts with "%s" for the line's
// number ("journal.txt の %s 行目です。").
void loadTextFile(TStringList& lines, const std::u16string& path, std::string_view whichLine);

// Tests the preconditions in their order and loads the settings file. When a precondition fails
// it shows its message (owned by `owner`, MB_OK, caption "エラー") and returns nothing. A file that
// exists but cannot be opened throws EFOpenError.
std::optional<PreparedRun> prepareRun(HWND owner, const RecordedPositions& positions);
