// The pace of a run and the user's emergency stop. Every wait of the run ends by a monotonic
// clock, so that the pauses it is made of never add their overshoots up; Esc held down stops the
// run, seen before every send and at least every lookIntervalMs within a wait.
#pragma once

#include <cstdint>

#include "input/Uicontroller.h"
#include "platform/win_types.h"

// Thrown once Esc has been seen down: nothing more is sent, the clipboard stays as it is.
// Not an Exception: it is no failure, and the run catches it itself.
struct EUserStop {};

class TRunPace {
public:
    // Blocks for `milliseconds` from now, looking at Esc at the start, after every pause, and at
    // the deadline. Throws EUserStop when the key is down.
    void wait(DWORD milliseconds);
    // Looks at Esc, then sends the batch. Throws EUserStop, sending nothing, when the key is down.
    void send(TUIController& batch);
    // Batches sent so far through this pace.
    std::uint64_t sends() const { return sends_; }

    // Longest pause between two looks at the key within a wait; below 20 ms with room for the
    // pause to run a little long.
    static constexpr DWORD lookIntervalMs = 15;

private:
    static void lookAtStopKey();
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
