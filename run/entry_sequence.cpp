#include "run/entry_sequence.h"

#include <iterator>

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

std::unique_ptr<TUIController> pasteKeys() {
    auto batch = std::make_unique<TUIController>();
    batch->addKey(vkControl, press);
    batch->addKey(vkV, press);
    batch->addKey(vkControl, release);
    batch->addKey(vkV, release);
    return batch;
}

// What one Tab stop of the form gets, after the form's pause before it: a text pasted from the
// clipboard, Down presses in its choice list, or nothing (the form's own value stays).
struct TabStop {
    enum class Fill { paste, downPresses, keep };
    DWORD waitMs;
    Fill fill;
    std::string_view text;  // pasted, in code page `codePage`
    UINT codePage;
    std::int32_t downPresses;
};

}  // namespace

EntryBatches buildEntryBatches(const RecordedPositions& positions, const NotedPlaces& noted) {
    // Braced, so built in the order written.
    return {pasteKeys(), keyStroke(vkTab), keyStroke(vkDown),
            TFollowedClick({positions.firstPosX, positions.firstPosY}, noted.first),
            TFollowedClick({positions.nextPosX, positions.nextPosY}, noted.next)};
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
    using Fill = TabStop::Fill;
    // From the type input field, where the record's click goes, Tab by Tab to the third text.
    const TabStop tabStops[] = {
        {settleMs, Fill::paste, typeText, typeTextCodePage, 0},       // the type input field
        {settleMs, Fill::downPresses, {}, 0, record.firstDownCount},  // the two choice lists
        {settleMs, Fill::downPresses, {}, 0, record.secondDownCount},
        {settleMs, Fill::paste, record.firstText, journalCodePage, 0},
        {settleMs, Fill::paste, texts::partition, ownTextsCodePage, 0},
        {settleMs, Fill::paste, record.secondText, journalCodePage, 0},
        {shortSettleMs, Fill::keep, {}, 0, 0},
        {shortSettleMs, Fill::keep, {}, 0, 0},
        {settleMs, Fill::paste, record.thirdText, journalCodePage, 0},  // left by the click
    };

    pace.recordBegins();
    pace.wait(settleMs);
    pace.clickFirst(batches.clickFirst);
    for (int index = 0; index < static_cast<int>(std::size(tabStops)); ++index) {
        const TabStop& stop = tabStops[index];
        // Tab on from the stop before.
        if (index != 0) pace.send(*batches.tabKey);
        pace.wait(stop.waitMs);
        switch (stop.fill) {
        case Fill::paste:
            pace.put(clipboard, stop.text, stop.codePage);
            pace.paste(*batches.pasteKeys, clipboard, index);
            break;
        case Fill::downPresses:
            pace.beforeDownPresses(index, stop.downPresses);
            for (std::int32_t i = 0; i < stop.downPresses; ++i) pace.send(*batches.downKey);
            break;
        case Fill::keep:
            break;
        }
    }

    pace.wait(settleMs);
    // Nothing of a record whose fields do not hold what was entered is saved.
    pace.beforeSave();
    pace.clickNext(batches.clickNext);
}
