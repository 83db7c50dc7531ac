// The pace of a run and its looks before every step: every wait of the run ends by a monotonic
// clock, so that the pauses it is made of never add their overshoots up; Esc held down stops the
// run, seen before every send and at least every lookIntervalMs within a wait; a key that would
// turn the run's keys into others (Shift, Ctrl, Alt, a Windows key) held down within a wait stops
// it too; every send and clipboard step goes out only where the target guard allows, and a send
// that the system does not take in full stops the run.
#pragma once

#include <cstdint>
#include <string_view>

#include "input/Uicontroller.h"
#include "platform/clipboard.h"
#include "platform/win_types.h"
#include "run/target_guard.h"

// Why a run stopped before its end.
enum class StopCause {
    userStop,        // Esc held down
    targetChanged,   // another window in front, or the target gone
    targetMissing,   // the window under a position is not the recorded program's
    targetHidden,    // the window under a position is Zorvel's own
    fieldMissing,    // the control under a click's point is not the one noted there
    inputRefused,    // the system took fewer input records than a batch holds
    targetElevated,  // the target runs at a higher integrity level than Zorvel
    keyHeld,         // Shift, Ctrl, Alt or a Windows key held down by the user
};

// Thrown where the run must stop: nothing more is sent, the clipboard stays as it is.
// Not an Exception: it is no failure, and the run catches it itself.
struct ERunStop {
    StopCause cause;
};

class TRunPace {
public:
    explicit TRunPace(TTargetGuard& guard) : guard_(guard) {}

    // Blocks for `milliseconds` from now, looking at the keys at the start, after every pause
    // and at the deadline. Throws ERunStop when Esc is down, or a modifier key is down from
    // modifierSettleMs into the wait on.
    void wait(DWORD milliseconds);
    // Looks at Esc, lets the guard look, then sends the batch. Throws ERunStop, sending nothing,
    // when either forbids it, and after the send when the system did not take all of it.
    void send(TUIController& batch);
    // Puts a text of a paste, in code page `codePage`, on the clipboard, after the guard's look.
    // Throws ERunStop, touching nothing, when it forbids it.
    void put(TClipboard& clipboard, std::string_view text, UINT codePage);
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

private:
    TTargetGuard& guard_;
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
