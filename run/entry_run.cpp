#include "run/entry_run.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/exception.h"
#include "forms/clipboard.h"
#include "run/entry_sequence.h"
#include "run/field_rules.h"
#include "run/journal_record.h"
#include "run/run_pace.h"
#include "run/run_progress.h"
#include "run/run_stop.h"
#include "system/system.h"
#include "text/message_text.h"
#include "text/string_list.h"
#include "texts_cp932.h"

namespace {

// Time for the user to bring the target form to the front after pressing the start button,
// counted down in whole seconds.
constexpr DWORD initialWaitMs = 2000;

// The notice's first line: why the run stopped.
std::string_view stopReason(StopCause cause) {
    switch (cause) {
    case StopCause::userStop:
        return texts::userStopped;
    case StopCause::targetChanged:
        return texts::stopTargetChanged;
    case StopCause::targetMissing:
        return texts::stopTargetMissing;
    case StopCause::targetHidden:
        return texts::stopTargetHidden;
    case StopCause::fieldMissing:
        return texts::stopFieldMissing;
    case StopCause::inputRefused:
        return texts::stopInputRefused;
    case StopCause::targetElevated:
        return texts::stopTargetElevated;
    case StopCause::keyHeld:
        return texts::stopKeyHeld;
    case StopCause::targetUnresponsive:
        return texts::stopTargetUnresponsive;
    case StopCause::positionOffDesktop:
        return texts::stopPositionOffDesktop;
    case StopCause::fieldDiffers:
        return texts::stopFieldDiffers;
    case StopCause::listDiffers:
        return texts::stopListDiffers;
    }
    return texts::userStopped;
}

// Why the run stopped and how far it got: the records this run entered in full, and, when the
// next one had begun (its click on the type field sent), its line in the file, counted from 1.
// The user's own stop is a plain notice; a stop of the guard's carries the warning icon.
// A stop of the read-back tells what was sent and what the form holds.
std::u16string readBackLines(const ERunStop& stop) {
    const auto line = [](std::string_view pattern, const std::u16string& text) {
        std::u16string lineText(1, u'\n');
        lineText += formatMessage(pattern, shortenedForNotice(text));
        return lineText;
    };
    switch (stop.cause) {
    case StopCause::fieldDiffers:
        return line(texts::fieldSentText, stop.sent) + line(texts::fieldFoundText, stop.found);
    case StopCause::listDiffers:
        return line(texts::listDownPresses, stop.sent) + line(texts::listSelectedItem, stop.found);
    default:
        return {};
    }
}

void showStopNotice(HWND owner, const ERunStop& stop, std::size_t recordsEntered,
                    std::optional<std::size_t> partLine) {
    const StopCause cause = stop.cause;
    std::u16string text = fromCp932(stopReason(cause)) + readBackLines(stop);
    text += u"\n" + formatMessage(texts::userStoppedEntered, decimal(recordsEntered));
    if (partLine) text += u"\n" + formatMessage(texts::userStoppedPartLine, decimal(*partLine));
    UINT style = MB_OK;
    if (cause == StopCause::userStop) {
        // With Zorvel's own window in front (the initial wait), the Esc press that stopped the run
        // waits in this thread's queue, and the notice would take it as its own Esc and close.
        sys::removeQueuedKeyMessages(VK_ESCAPE);
    } else {
        style |= MB_ICONWARNING;
    }
    sys::messageBox(owner, text, fromCp932(texts::noticeCaption), style);
}

// Asks whether to go on from the line where the last run stopped. The answer: the line to begin
// with (counted from 0), or nothing when the user cancels.
std::optional<std::size_t> askWhereToBegin(HWND owner, std::size_t stoppedAtLine) {
    const std::u16string line = decimal(stoppedAtLine);
    const std::u16string question = formatMessage(texts::resumeQuestion, {line, line}) + u"\n" +
                                    fromCp932(texts::resumeDiscardFirst) + u"\n" +
                                    fromCp932(texts::resumeNoFromStart);
    switch (sys::messageBox(owner, question, fromCp932(texts::resumeCaption),
                            MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return stoppedAtLine - 1;
    case IDNO:
        return 0;
    default:
        return std::nullopt;
    }
}

// The caption tells while the run waits for the target beyond its fixed waits.
TargetWaitNotice waitShownBy(TRunProgress& progress) {
    return {[](void* context) { static_cast<TRunProgress*>(context)->waitingForTarget(); },
            [](void* context) { static_cast<TRunProgress*>(context)->waitOver(); }, &progress};
}

// Writes how the run ended into the memory when it goes, however it goes, once it has sent
// anything: a run that sent nothing (stopped in the initial wait, or before its first click)
// leaves the memory of the one before as it was.
class TEndOfRun {
public:
    TEndOfRun(TRunMemory& memory, const TRunPace& pace, const FileFingerprint& journal,
              const FileFingerprint& settings)
        : memory_(memory), pace_(pace), journal_(journal), settings_(settings) {}
    ~TEndOfRun() {
        if (pace_.sends() == 0) return;
        memory_.stoppedEarly = !completed;
        memory_.firstLineNotEntered = firstLineNotEntered;
        memory_.journal = journal_;
        memory_.settings = settings_;
    }
    TEndOfRun(const TEndOfRun&) = delete;
    TEndOfRun& operator=(const TEndOfRun&) = delete;

    bool completed = false;
    std::size_t firstLineNotEntered = 0;  // counted from 1

private:
    TRunMemory& memory_;
    const TRunPace& pace_;
    FileFingerprint journal_;
    FileFingerprint settings_;
};

// The run's use of the program's clipboard: the system read anew, and Esc looked at between two
// tries to open it while the run lasts, and not after.
class TRunClipboard {
public:
    explicit TRunClipboard(TClipboard& clipboard) : clipboard_(clipboard) {
        clipboard_.Prepare();
        clipboard_.SetBetweenTries(&TRunPace::lookAtStopKey);
    }
    ~TRunClipboard() { clipboard_.SetBetweenTries(nullptr); }
    TRunClipboard(const TRunClipboard&) = delete;
    TRunClipboard& operator=(const TRunClipboard&) = delete;

private:
    TClipboard& clipboard_;
};

}  // namespace

void runEntry(HWND owner, const RecordedPositions& positions, const NotedPlaces& noted,
              TRunMemory& memory, TClipboard& clipboard) {
    const std::optional<PreparedRun> run = prepareRun(owner, positions);
    if (!run) return;

    // Built before the journal is read; owned here, so they go however the run ends.
    EntryBatches batches = buildEntryBatches(positions, noted);

    TStringList journalLines;
    loadTextFile(journalLines, run->journalPath, texts::journalLine);
    // Every line cut and converted now: a bad line ends the run before anything is sent.
    const std::vector<JournalRecord> records = readJournal(journalLines);

    std::size_t firstLine = 0;
    if (memory.canResume(journalLines.Fingerprint(), run->settingsFingerprint)) {
        const std::optional<std::size_t> chosen =
            askWhereToBegin(owner, memory.firstLineNotEntered);
        if (!chosen) return;
        firstLine = *chosen;
    }

    TTargetGuard guard(noted.first.program);
    TRunProgress progress(owner, records.size(), firstLine);
    TRunPace pace(guard, waitShownBy(progress));
    TEndOfRun end(memory, pace, journalLines.Fingerprint(), run->settingsFingerprint);
    std::size_t line = firstLine;
    std::uint64_t sendsBeforeRecord = 0;
    try {
        // Fine only while the run paces itself; the message box that ends it may stay open long.
        const TFineTimer fineTimer;
        for (DWORD secondsLeft = initialWaitMs / 1000; secondsLeft > 0; --secondsLeft) {
            progress.countdown(secondsLeft);
            pace.wait(1000);
        }
        const TRunClipboard runClipboard(clipboard);
        for (; line < records.size(); ++line) {
            end.firstLineNotEntered = line + 1;
            progress.recordBegins(line);
            sendsBeforeRecord = pace.sends();
            enterRecord(batches, pace, clipboard, run->typeText, run->typeTextCodePage,
                        records[line], journalLines.CodePage());
            // The last record is entered once the target is done with its last paste too, and
            // has been given its text.
            if (line + 1 == records.size()) {
                pace.settle();
                clipboard.CheckRenders();
            }
        }
    } catch (const ERunStop& stop) {
        progress.end();
        // A record begins with its click on the type field: any send of it means it has begun.
        const bool begun = pace.sends() > sendsBeforeRecord;
        showStopNotice(owner, stop, line - firstLine,
                       begun ? std::optional<std::size_t>(line + 1) : std::nullopt);
        return;
    }

    end.completed = true;
    progress.end();
    std::u16string completion = fromCp932(texts::completion);
    if (pace.uncheckedFields() > 0) {
        completion += u'\n';
        completion += formatMessage(texts::uncheckedFields,
                                    decimal(static_cast<std::uint64_t>(pace.uncheckedFields())));
    }
    sys::messageBox(owner, completion, fromCp932(texts::noticeCaption), MB_OK);
}
