// The pace of a run and its looks before every step: every wait of the run ends by a monotonic
// clock, so that the pauses it is made of never add their overshoots up; Esc held down stops the
// run, seen before every send and at least every lookIntervalMs within a wait; a key that would
// turn the run's keys into others (Shift, Ctrl, Alt, a Windows key) held down within a wait stops
// it too; every send and clipboard step goes out only where the target guard allows, and a send
// that the system does not take in full stops the run. The clipboard changes only once the target
// is done with the last paste (TPasteSettling); the run waits beyond its fixed waits for that
// alone, and stops when the target takes more than unsettledLimitMs.
#pragma once

#include <cstdint>
#include <string_view>

#include "forms/clipboard.h"
#include "input/Uicontroller.h"
#include "input/followed_click.h"
#include "run/field_check.h"
#include "run/paste_settling.h"
#include "run/run_stop.h"
#include "run/target_guard.h"
#include "system/win_types.h"

// Told when the run begins to wait for the target beyond its fixed waits, and when that wait is
// over; each with `context`. Either may be null.
struct TargetWaitNotice {
    void (*begins)(void* context) = nullptr;
    void (*over)(void* context) = nullptr;
    void* context = nullptr;
};

class TRunPace {
public:
    // `notice` is told when the run waits for the target beyond its fixed waits.
    explicit TRunPace(TTargetGuard& guard, TargetWaitNotice notice = {})
        : guard_(guard), notice_(notice) {}

    // Blocks for `milliseconds` from now, looking at the keys at the start, after every pause
    // and at the deadline. Throws ERunStop when Esc is down, or a modifier key is down from
    // modifierSettleMs into the wait on. Meanwhile it looks whether the target is done with the
    // last paste.
    void wait(DWORD milliseconds);
    // Looks at Esc, lets the guard look, then sends the keys. Throws ERunStop, sending nothing,
    // when either forbids it, and after the send when the system did not take all of it.
    void send(TUIController& keys);
    // The same for the click on the first position and on the next one: each goes where its form
    // stands now, the guard looks there, and the click is aimed anew where that point is another
    // than before. A point off the desktop stops the run too, its batch untouched.
    void clickFirst(TFollowedClick& click);
    void clickNext(TFollowedClick& click);
    // Puts a text of a paste, in code page `codePage`, on the clipboard (promised, so that the
    // target's reading of it is seen), once the last paste is settled and after the guard's look.
    // Throws ERunStop, touching nothing, when either forbids it.
    void put(TClipboard& clipboard, std::string_view text, UINT codePage);
    // Sends the paste's keys into Tab stop `stop` after the looks of send(), noting where the
    // target's focus was, so that its going past them can be told, and what that field held;
    // reads of the text before them do not count. A program still reading the text (holding the
    // clipboard open until this thread gives it) is let finish first, for the form's paste would
    // find the clipboard taken. Once the paste is settled its field is read back (TFieldCheck),
    // and a field holding another text stops the run, at whichever look settles it.
    void paste(TUIController& pasteKeys, TClipboard& clipboard, int stop);
    // A record begins: its fields are read back anew.
    void recordBegins() { fields_.recordBegins(); }
    // Right before `presses` Down presses into Tab stop `stop`: the list there is read
    // (TFieldCheck).
    void beforeDownPresses(int stop, int presses);
    // Before the click that saves the record: the last paste settled, and every field and list of
    // the record read back. Throws ERunStop where one does not hold what was entered.
    void beforeSave();
    // Tab stops that got input the run could not read back, at least once.
    int uncheckedFields() const { return fields_.uncheckedFields(); }
    // Blocks until the target is done with the last paste, looking at the keys as a wait does;
    // returns at once when it is. `notice` is told when it begins to wait and when the wait is
    // over. Throws ERunStop(targetUnresponsive) after unsettledLimitMs, leaving the
    // clipboard as it is: a target that wakes later still reads the text meant for that paste.
    void settle() { settle(false); }
    // Batches sent so far through this pace, of which the system took at least a part.
    std::uint64_t sends() const { return sends_; }

    // Throws ERunStop when Esc is held down; for the clipboard's pauses between its tries too.
    static void lookAtStopKey();

    // Longest pause between two looks at the keys within a wait; below 20 ms with room for the
    // pause to run a little long.
    static constexpr DWORD lookIntervalMs = 15;
    // SendInput only queues the run's keys: until the system has taken them (after any low-level
    // hooks), its own Ctrl of a paste can read as held down. Modifier keys are looked at only
    // from this far into a wait on, and always at its deadline, right before the next sends.
    static constexpr DWORD modifierSettleMs = 50;
    // How long the run waits, beyond its fixed waits, for a target to be done with a paste.
    static constexpr DWORD unsettledLimitMs = 30000;
    // How long a paste waits at most for a program that holds the clipboard open to read the text,
    // in pauses of readerPauseMs.
    static constexpr DWORD readersWaitMs = 100;
    static constexpr DWORD readerPauseMs = 1;

private:
    // A click on the first position or on the next one: the guard looks where it goes now, and
    // it is aimed there; throws ERunStop, sending nothing, when the point lies off the desktop.
    void sendClick(TFollowedClick& click, bool onFirstPosition);
    // settle(), where `byField` lets a readable field holding the text settle the paste too.
    void settle(bool byField);
    // Sends the batch the guard allowed; throws ERunStop when the system did not take all of it.
    void deliver(TUIController& batch);
    // Looks at the last paste, as the target guard found the target.
    PasteAnswer lookAtPaste(std::uint64_t nowUs);
    // Reads back the field of a paste just settled; the answer then counts as having asked the
    // target.
    PasteAnswer readBack(PasteAnswer answer);
    // Handles the messages sent to this thread while another program holds the clipboard open,
    // for at most readersWaitMs.
    static void letClipboardReadersFinish();

    TTargetGuard& guard_;
    TargetWaitNotice notice_;
    TPasteSettling settling_;
    TFieldCheck fields_;
    std::u16string sent_;  // the text of the paste going out, kept for its room
    std::uint64_t sends_ = 0;
};

// The system timer ticks every millisecond while this object lives, so that a pause of the run
// ends within about 1 ms of its length instead of up to a 15.6 ms tick late. Released however
// the run ends; a refused request changes nothing and is not released.
class TFineTimer {
public:
    TFineTimer();
    ~TFineTimer();
    TFineTimer(const TFineTimer&) = delete;
    TFineTimer& operator=(const TFineTimer&) = delete;

    static constexpr UINT periodMs = 1;

private:
    bool granted_;
};
