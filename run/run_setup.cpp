#include "run/run_setup.h"

#include <string_view>

#include "base/exception.h"
#include "system/system.h"
#include "text/file_paths.h"
#include "text/message_text.h"
#include "text/string_list.h"
#include "texts_cp932.h"

namespace {

bool isRecorded(std::int32_t x, std::int32_t y) { return x != 0 || y != 0; }

// The folder is joined as it is: at the root of a drive it already ends in its backslash, and
// the path then holds two in a row.
std::u16string besideExecutable(std::u16string_view fileName) {
    return ExtractFileDir(ExecutablePath()) + u"\\" + std::u16string(fileName);
}

void showError(HWND owner, std::string_view text) {
    sys::messageBox(owner, fromCp932(text), fromCp932(texts::errorCaption), MB_OK);
}

}  // namespace

void loadTextFile(TStringList& lines, const std::u16string& path, std::string_view whichLine) {
    try {
        lines.LoadFromFile(path);
    } catch (const EUnreadableText& error) {
        throw EUnreadableText(
            error.Message() + u"\n" + formatMessage(whichLine, decimal(error.Line())),
            error.Line());
    }
}

std::optional<PreparedRun> prepareRun(HWND owner, const RecordedPositions& positions) {
    if (!isRecorded(positions.firstPosX, positions.firstPosY)) {
        showError(owner, texts::stepOneNotDone);
        return std::nullopt;
    }
    if (!isRecorded(positions.nextPosX, positions.nextPosY)) {
        showError(owner, texts::stepTwoNotDone);
        return std::nullopt;
    }

    PreparedRun run;
    run.journalPath = besideExecutable(u"journal.txt");
    if (!FileExists(run.journalPath)) {
        showError(owner, texts::journalMissing);
        return std::nullopt;
    }

    const std::u16string settingsPath = besideExecutable(u"conf.txt");
    if (!FileExists(settingsPath)) {
        showError(owner, texts::settingsMissing);
        return std::nullopt;
    }
    TStringList settingsLines;
    loadTextFile(settingsLines, settingsPath, texts::settingsLine);
    if (settingsLines.Count() == 0) {
        showError(owner, texts::settingsInvalid);
        return std::nullopt;
    }
    run.typeText = std::string(settingsLines.Strings(0));
    run.typeTextCodePage = settingsLines.CodePage();
    run.settingsFingerprint = settingsLines.Fingerprint();
    return run;
}
