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

// How far the run got when the user stopped it: the records entered in full, and whether the
// next one had begun (its click on the type field sent), with its line number.
void showStopNotice(HWND owner, std::size_t recordsEntered, bool recordBegun) {
    std::u16string text = fromCp932(texts::userStopped);
    text += u"\n" + formatMessage(texts::userStoppedEntered, number(recordsEntered));
    if (recordBegun) {
        text += u"\n" + formatMessage(texts::userStoppedPartLine, number(recordsEntered + 1));
    }
    // With Zorvel's own window in front (the initial wait), the Esc press that stopped the run
    // waits in this thread's queue, and the notice would take it as its own Esc and close at once.
    sys::removeQueuedKeyMessages(VK_ESCAPE);
    sys::messageBox(owner, text, fromCp932(texts::noticeCaption), MB_OK);
}

}  // namespace

void runEntry(HWND owner, const RecordedPositions& positions) {
    const std::optional<PreparedRun> run = prepareRun(owner, positions);
    if (!run) return;

    // Built before the journal is read; owned here, so they go however the run ends.
    EntryBatches batches = buildEntryBatches(positions);

    TStringList journalLines;
    journalLines.LoadFromFile(run->journalPath);

    TRunPace pace;
    std::size_t entered = 0;
    std::uint64_t sendsBeforeRecord = 0;
    try {
        // Fine only while the run paces itself; the message box that ends it may stay open long.
        const TFineTimer fineTimer;
        pace.wait(initialWaitMs);
        TClipboard clipboard(owner);
        JournalRecord record;
        for (; entered < journalLines.Count(); ++entered) {
            // Every field is cut and converted before anything of the record is sent.
            readJournalRecord(journalLines.Strings(entered), record);
            sendsBeforeRecord = pace.sends();
            enterRecord(batches, pace, clipboard, run->typeText, record);
        }
    } catch (const EUserStop&) {
        // A record begins with its click on the type field: any send of it means it has begun.
        showStopNotice(owner, entered, pace.sends() > sendsBeforeRecord);
        return;
    }

    sys::messageBox(owner, fromCp932(texts::completion), fromCp932(texts::noticeCaption), MB_OK);
}
