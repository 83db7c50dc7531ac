#include "run/run_pace.h"

#include <algorithm>

#include "platform/system.h"

namespace {

constexpr std::uint64_t microsecondsPerMs = 1000;

// Only the high bit, the key held now: the low bit also tells of presses made before the run.
bool heldDown(int virtualKey) {
    constexpr auto high = static_cast<std::uint16_t>(0x8000);
    return (static_cast<std::uint16_t>(sys::asyncKeyState(virtualKey)) & high) != 0;
}

// Keys that, held by the user, would turn every key the run sends into another one.
constexpr int modifierKeys[] = {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LWIN, VK_RWIN};

void lookAtModifierKeys() {
    for (int key : modifierKeys) {
        if (heldDown(key)) throw ERunStop{StopCause::keyHeld};
    }
}

}  // namespace

void TRunPace::lookAtStopKey() {
    if (heldDown(VK_ESCAPE)) throw ERunStop{StopCause::userStop};
}

void TRunPace::wait(DWORD milliseconds) {
    const std::uint64_t start = sys::monotonicMicroseconds();
    const std::uint64_t deadline = start + milliseconds * microsecondsPerMs;
    for (std::uint64_t now = start;; now = sys::monotonicMicroseconds()) {
        lookAtStopKey();
        const bool due = now >= deadline;
        if (due || now - start >= modifierSettleMs * microsecondsPerMs) lookAtModifierKeys();
        if (due) return;
        // Rounded up, so that the last pause reaches the deadline rather than stopping a fraction
        // of a millisecond short of it and leaving a pause of 0.
        const std::uint64_t leftMs = (deadline - now + microsecondsPerMs - 1) / microsecondsPerMs;
        sys::sleep(static_cast<DWORD>(std::min<std::uint64_t>(leftMs, lookIntervalMs)));
    }
}

void TRunPace::send(TUIController& batch) {
    lookAtStopKey();
    guard_.beforeSend(batch);
    const UINT taken = batch.send();
    // A record has begun once any of its input has gone out.
    if (taken > 0) ++sends_;
    // Fewer records taken than sent: the input went nowhere (a locked session, a secure desktop).
    if (taken < batch.count()) throw ERunStop{StopCause::inputRefused};
}

void TRunPace::put(TClipboard& clipboard, std::string_view text, UINT codePage) {
    guard_.beforeClipboard();
    clipboard.SetTextBuf(text, codePage);
}

TFineTimer::TFineTimer() : granted_(sys::beginTimerPeriod(periodMs)) {}

TFineTimer::~TFineTimer() {
    if (granted_) sys::endTimerPeriod(periodMs);
}
