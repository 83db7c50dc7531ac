#include "run/run_pace.h"

#include <algorithm>

#include "platform/system.h"

namespace {

constexpr std::uint64_t microsecondsPerMs = 1000;

bool stopKeyDown() {
    // Only the high bit, the key held now: the low bit also tells of presses made before the run.
    constexpr auto heldDown = static_cast<std::uint16_t>(0x8000);
    return (static_cast<std::uint16_t>(sys::asyncKeyState(VK_ESCAPE)) & heldDown) != 0;
}

}  // namespace

void TRunPace::lookAtStopKey() {
    if (stopKeyDown()) throw EUserStop{};
}

void TRunPace::wait(DWORD milliseconds) {
    const std::uint64_t deadline = sys::monotonicMicroseconds() + milliseconds * microsecondsPerMs;
    for (;;) {
        lookAtStopKey();
        const std::uint64_t now = sys::monotonicMicroseconds();
        if (now >= deadline) return;
        // Rounded up, so that the last pause reaches the deadline rather than stopping a fraction
        // of a millisecond short of it and leaving a pause of 0.
        const std::uint64_t leftMs = (deadline - now + microsecondsPerMs - 1) / microsecondsPerMs;
        sys::sleep(static_cast<DWORD>(std::min<std::uint64_t>(leftMs, lookIntervalMs)));
    }
}

void TRunPace::send(TUIController& batch) {
    lookAtStopKey();
    batch.send();
    ++sends_;
}

TFineTimer::TFineTimer() : granted_(sys::beginTimerPeriod(periodMs)) {}

TFineTimer::~TFineTimer() {
    if (granted_) sys::endTimerPeriod(periodMs);
}
