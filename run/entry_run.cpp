#include "run/entry_run.h"

#include <cstdint>
#include <string>

#include "platform/clipboard.h"
#include "platform/exception.h"
#include "platform/message_text.h"
#include "platform/string_list.h"
#include "platform/system.h"
#include "run/entry_sequence.h"
#include "run/journal_record.h"
#include "run/run_pace.h"
#include "texts_cp932.h"

namespace {

// Time for the user to bring the target form to the front after pressing the start button.
constexpr DWORD initialWaitMs = 2000;

std::u16string number(std::size_t value) { return fromAnsi(std::to_string(value)); }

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
    case StopCause::inputRefused:
        return texts::stopInputRefused;
    case StopCause::targetElevated:
        return texts::stopTargetElevated;
    case StopCause::keyHeld:
        return texts::stopKeyHeld;
    }
    return texts::userStopped;
}

// Why the run stopped and how far it got: the records entered in full, and whether the next one
// had begun (its click on the type field sent), with its line number. The user's own stop is a
// plain notice; a stop of the guard's carries the warning icon.
void showStopNotice(HWND owner, StopCause cause, std::size_t recordsEntered, bool recordBegun) {
    std::u16string text = fromCp932(stopReason(cause));
    text += u"\n" + formatMessage(texts::userStoppedEntered, number(recordsEntered));
    if (recordBegun) {
        text += u"\n" + formatMessage(texts::userStoppedPartLine, number(recordsEntered + 1));
    }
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

}  // namespace

void runEntry(HWND owner, const RecordedPositions& positions, const TargetProgram& target) {
    const std::optional<PreparedRun> run = prepareRun(owner, positions);
    if (!run) return;

    // Built before the journal is read; owned here, so they go however the run ends.
    EntryBatches batches = buildEntryBatches(positions);

    TStringList journalLines;
    journalLines.LoadFromFile(run->journalPath);

    TTargetGuard guard({positions.firstPosX, positions.firstPosY},
                       {positions.nextPosX, positions.nextPosY}, target, *batches.clickFirst,
                       *batches.clickNext);
    TRunPace pace(guard);
    std::size_t entered = 0;
    std::uint64_t sendsBeforeRecord = 0;
    try {
        // Fine only while the run paces itself; the message box that ends it may stay open long.
        const TFineTimer fineTimer;
        pace.wait(initialWaitMs);
        TClipboard clipboard(owner, &TRunPace::lookAtStopKey);
        JournalRecord record;
        for (; entered < journalLines.Count(); ++entered) {
            // Every field is cut and converted before anything of the record is sent.
            readJournalRecord(journalLines.Strings(entered), record);
            sendsBeforeRecord = pace.sends();
            enterRecord(batches, pace, clipboard, run->typeText, record);
        }
    } catch (const ERunStop& stop) {
        // A record begins with its click on the type field: any send of it means it has begun.
        showStopNotice(owner, stop.cause, entered, pace.sends() > sendsBeforeRecord);
        return;
    }

    sys::messageBox(owner, fromCp932(texts::completion), fromCp932(texts::noticeCaption), MB_OK);
}
