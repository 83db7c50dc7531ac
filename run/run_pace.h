// The pace of a run and its looks before every step: every wait of the run ends by a monotonic
// clock, so that the pauses it is made of never add their overshoots up; Esc held down stops the
// run, seen before every send and at least every lookIntervalMs within a wait; a key that would
// turn the run's keys into others (Shift, Ctrl, Alt, a Windows key) held down within a wait stops
// it too; every send and clipboard step goes out only where the target guard allows, and a send
// that the system does not take in full stops the run. The clipboard changes only once the target
// is done with the last paste: it has read the text, or gone past that Ctrl+V without reading it
// (a field that takes no paste); the run waits beyond its fixed waits for that alone, and stops
// when the target takes more than unsettledLimitMs.
#pragma once

#include <cstdint>
#include <string_view>

#include "forms/clipboard.h"
#include "input/Uicontroller.h"
#include "run/target_guard.h"
#include "system/win_types.h"

// Why a run stopped before its end.
enum class StopCause {
    userStop,            // Esc held down
    targetChanged,       // another window in front, or the target gone
    targetMissing,       // the window under a position is not the recorded program's
    targetHidden,        // the window under a position is Zorvel's own
    fieldMissing,        // the control under a click's point is not the one noted there
    inputRefused,        // the system took fewer input records than a batch holds
    targetElevated,      // the target runs at a higher integrity level than Zorvel
    keyHeld,             // Shift, Ctrl, Alt or a Windows key held down by the user
    targetUnresponsive,  // the target not done with a paste within unsettledLimitMs
};

class TRunProgress;

// Thrown where the run must stop: nothing more is sent, the clipboard stays as it is.
// Not an Exception: it is no failure, and the run catches it itself.
struct ERunStop {
    StopCause cause;
};

class TRunPace {
public:
    // `progress`, when given, shows that the run waits for the target beyond its fixed waits.
    explicit TRunPace(TTargetGuard& guard, TRunProgress* progress = nullptr)
        : guard_(guard), progress_(progress) {}

    // Blocks for `milliseconds` from now, looking at the keys at the start, after every pause
    // and at the deadline. Throws ERunStop when Esc is down, or a modifier key is down from
    // modifierSettleMs into the wait on. Meanwhile it looks whether the target is done with the
    // last paste.
    void wait(DWORD milliseconds);
    // Looks at Esc, lets the guard look, then sends the batch. Throws ERunStop, sending nothing,
    // when either forbids it, and after the send when the system did not take all of it.
    void send(TUIController& batch);
    // Puts a text of a paste, in code page `codePage`, on the clipboard (promised, so that the
    // target's reading of it is seen), once the last paste is settled and after the guard's look.
    // Throws ERunStop, touching nothing, when either forbids it.
    void put(TClipboard& clipboard, std::string_view text, UINT codePage);
    // Sends the paste's keys after the looks of send(), noting where the target's focus was, so
    // that its going past them can be told; reads of the text before them do not count.
    void paste(TUIController& pasteKeys, TClipboard& clipboard);
    // Blocks until the target is done with the last paste, looking at the keys as a wait does;
    // returns at once when it is. While it waits, the caption tells that the run waits for the
    // target. Throws ERunStop(targetUnresponsive) after unsettledLimitMs, leaving the clipboard as
    // it is: a target that wakes later still reads the text meant for that paste.
    void settle();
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
    // How long the target's thread gets to answer one look.
    static constexpr DWORD answerTimeoutMs = 10;
    // A target that answers and whose focus has stayed this long on a window other than the one
    // it had when the paste was sent has gone past the paste: its queued keys, the paste's
    // among them, would have moved the focus on.
    static constexpr DWORD focusStableMs = 100;
    // The target is looked at only from this long after the first look of a wait after a paste.
    static constexpr DWORD firstLookMs = 50;

private:
    // Whether the last paste is settled now; looks at the target only while it is not.
    bool pasteSettled(std::uint64_t nowUs);
    // Sends the batch the guard allowed; throws ERunStop when the system did not take all of it.
    void deliver(TUIController& batch);

    TTargetGuard& guard_;
    TRunProgress* progress_;
    std::uint64_t sends_ = 0;
    // The last paste sent and not yet settled: the clipboard it reads, the target's focus when it
    // was sent, and the window the focus has since stayed on, from when.
    TClipboard* pasteClipboard_ = nullptr;
    HWND focusAtPaste_ = nullptr;
    HWND focusSince_ = nullptr;
    std::uint64_t focusSinceUs_ = 0;
    bool pasteSeen_ = false;  // by a look of a wait after it, at pasteSeenUs_
    std::uint64_t pasteSeenUs_ = 0;
    bool looked_ = false;  // the last pasteSettled() looked at the target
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
