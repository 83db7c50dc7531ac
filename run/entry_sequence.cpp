#include "run/entry_sequence.h"

#include "texts_cp932.h"

namespace {

constexpr std::uint16_t vkTab = 9;
constexpr std::uint16_t vkControl = 17;
constexpr std::uint16_t vkDown = 40;
constexpr std::uint16_t vkV = 86;
constexpr std::int32_t press = 1;
constexpr std::int32_t release = 0;

// The target form gets this long to react to what came before; nothing else paces the two.
constexpr DWORD settleMs = 500;
constexpr DWORD shortSettleMs = 200;
static_assert(9 * settleMs + 2 * shortSettleMs == recordWaitsMs);

// Our own texts are code page 932 bytes whatever the system's code page.
constexpr UINT ownTextsCodePage = 932;

std::unique_ptr<TUIController> keyStroke(std::uint16_t virtualKey) {
    auto batch = std::make_unique<TUIController>();
    batch->addKey(virtualKey, press);
    batch->addKey(virtualKey, release);
    return batch;
}

std::unique_ptr<TUIController> clickAt(std::int32_t x, std::int32_t y) {
    auto batch = std::make_unique<TUIController>();
    fillClick(*batch, x, y);
    return batch;
}

std::unique_ptr<TUIController> pasteKeys() {
    auto batch = std::make_unique<TUIController>();
    batch->addKey(vkControl, press);
    batch->addKey(vkV, press);
    batch->addKey(vkControl, release);
    batch->addKey(vkV, release);
    return batch;
}

void pressDown(TRunPace& pace, TUIController& downKey, std::int32_t times) {
    for (std::int32_t i = 0; i < times; ++i) pace.send(downKey);
}

}  // namespace

EntryBatches buildEntryBatches(const RecordedPositions& positions) {
    EntryBatches batches;
    batches.pasteKeys = pasteKeys();
    batches.tabKey = keyStroke(vkTab);
    batches.downKey = keyStroke(vkDown);
    batches.clickFirst = clickAt(positions.firstPosX, positions.firstPosY);
    batches.clickNext = clickAt(positions.nextPosX, positions.nextPosY);
    return batches;
}

// Each text goes to the clipboard only once the target is done with the paste before (TRunPace);
// keys and clicks wait in the target's queue and need no such care.
// Every text is put on the clipboard in one open that empties it and stores the marked text: an
// empty clipboard in an open of its own, right before, would be one more change for clipboard
// listeners to hear of, and one that a listener deciding on it a moment late would find emptied
// again, unmarked, in the middle of the next open.
void enterRecord(EntryBatches& batches, TRunPace& pace, TClipboard& clipboard,
                 std::string_view typeText, UINT typeTextCodePage, const JournalRecord& record,
                 UINT journalCodePage) {
    TUIController& paste = *batches.pasteKeys;
    TUIController& tab = *batches.tabKey;

    // Tab stop 0, the type input field.
    pace.wait(settleMs);
    pace.send(*batches.clickFirst);
    pace.wait(settleMs);
    pace.put(clipboard, typeText, typeTextCodePage);
    pace.paste(paste, clipboard);
    pace.send(tab);

    // Tab stops 1 and 2, the two choice lists.
    pace.wait(settleMs);
    pressDown(pace, *batches.downKey, record.firstDownCount);
    pace.send(tab);
    pace.wait(settleMs);
    pressDown(pace, *batches.downKey, record.secondDownCount);
    pace.send(tab);

    // Tab stops 3 to 5.
    pace.wait(settleMs);
    pace.put(clipboard, record.firstText, journalCodePage);
    pace.paste(paste, clipboard);
    pace.send(tab);
    pace.wait(settleMs);
    pace.put(clipboard, texts::partition, ownTextsCodePage);
    pace.paste(paste, clipboard);
    pace.send(tab);
    pace.wait(settleMs);
    pace.put(clipboard, record.secondText, journalCodePage);
    pace.paste(paste, clipboard);
    pace.send(tab);

    // Tab stops 6 and 7 stay as they are; tab stop 8 takes the third text.
    pace.wait(shortSettleMs);
    pace.send(tab);
    pace.wait(shortSettleMs);
    pace.send(tab);
    pace.wait(settleMs);
    pace.put(clipboard, record.thirdText, journalCodePage);
    pace.paste(paste, clipboard);

    pace.wait(settleMs);
    pace.send(*batches.clickNext);
}
