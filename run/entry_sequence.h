// The entering of journal records: the five input batches a run builds once, the two of them that
// click following the form they were recorded on, and the fixed sequence of clicks, keys, pastes
// and waits that enters one record into the target form.
#pragma once

#include <memory>
#include <string_view>

#include "forms/clipboard.h"
#include "input/Uicontroller.h"
#include "input/followed_click.h"
#include "input/place_note.h"
#include "run/journal_record.h"
#include "run/run_pace.h"
#include "run/run_setup.h"

struct EntryBatches {
    std::unique_ptr<TUIController> pasteKeys;  // Ctrl down, V down, Ctrl up, V up
    std::unique_ptr<TUIController> tabKey;
    std::unique_ptr<TUIController> downKey;
    TFollowedClick clickFirst;  // to the type input field, and a left click
    TFollowedClick clickNext;   // to the button for one more record, and a click
};

// The fixed waits of one record, in all: nine of 500 ms and two of 200 ms.
inline constexpr DWORD recordWaitsMs = 4900;

// Builds the batches in the order of their members; the positions and the screen size are fixed
// into the two click batches now, and each click follows the window `noted` under its position.
// Throws Exception when the screen size is reported as 0, or a position lies off the desktop.
EntryBatches buildEntryBatches(const RecordedPositions& positions, const NotedPlaces& noted = {});

// Enters one record. Blocks for the sequence's fixed waits (4900 ms), and before each text it puts
// on the clipboard, and before the click that saves the record, until the target is done with the
// paste before, however long that takes it. A clipboard that stays held throws, leaving the record
// entered up to there; so do Esc and every look of `pace` and its target guard, and a field or list
// read back holding something else than what was entered, before the save's click (ERunStop). Each
// file's texts go to the clipboard from its own code page (CP_ACP, the system's ANSI code page, or
// CP_UTF8).
void enterRecord(EntryBatches& batches, TRunPace& pace, TClipboard& clipboard,
                 std::string_view typeText, UINT typeTextCodePage, const JournalRecord& record,
                 UINT journalCodePage);
