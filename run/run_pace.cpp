#include "run/run_pace.h"

#include <algorithm>

#include "run/run_progress.h"
#include "system/system.h"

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
    std::uint64_t now = start;
    for (;;) {
        lookAtStopKey();
        const bool due = now >= deadline;
        if (due || now - start >= modifierSettleMs * microsecondsPerMs) lookAtModifierKeys();
        if (due) return;
        looked_ = false;
        pasteSettled(now);
        if (looked_) {
            // The look at the target took time of its own.
            now = sys::monotonicMicroseconds();
            if (now >= deadline) continue;
        }
        // Rounded up, so that the last pause reaches the deadline rather than stopping a fraction
        // of a millisecond short of it and leaving a pause of 0.
        const std::uint64_t leftMs = (deadline - now + microsecondsPerMs - 1) / microsecondsPerMs;
        sys::sleep(static_cast<DWORD>(std::min<std::uint64_t>(leftMs, lookIntervalMs)));
        now = sys::monotonicMicroseconds();
    }
}

void TRunPace::send(TUIController& batch) {
    lookAtStopKey();
    guard_.beforeSend(batch);
    deliver(batch);
}

void TRunPace::paste(TUIController& pasteKeys, TClipboard& clipboard) {
    lookAtStopKey();
    guard_.beforeSend(pasteKeys);
    // A read before the keys go out is no paste's: a part of the target that watches the
    // clipboard and reads every text as it lands. The paste then reads the text given already,
    // unseen, and settles by the target going past it.
    clipboard.ForgetReaders();
    // Read before the keys go out: the target cannot have handled them yet.
    focusAtPaste_ = sys::focusedWindow(guard_.target());
    focusSince_ = nullptr;
    pasteClipboard_ = &clipboard;
    pasteSeen_ = false;
    deliver(pasteKeys);
}

void TRunPace::deliver(TUIController& batch) {
    const UINT taken = batch.send();
    // A record has begun once any of its input has gone out.
    if (taken > 0) ++sends_;
    // Fewer records taken than sent: the input went nowhere (a locked session, a secure desktop).
    if (taken < batch.count()) throw ERunStop{StopCause::inputRefused};
}

void TRunPace::put(TClipboard& clipboard, std::string_view text, UINT codePage) {
    settle();
    guard_.beforeClipboard();
    clipboard.PromiseText(text, codePage);
}

void TRunPace::settle() {
    if (pasteClipboard_ == nullptr) return;
    if (pasteClipboard_->TakenBy(guard_.targetProcess())) {
        pasteClipboard_ = nullptr;
        return;
    }
    const std::uint64_t start = sys::monotonicMicroseconds();
    bool shown = false;
    for (std::uint64_t now = start;; now = sys::monotonicMicroseconds()) {
        lookAtStopKey();
        if (now - start >= modifierSettleMs * microsecondsPerMs) lookAtModifierKeys();
        if (pasteSettled(now)) break;
        if (now - start >= unsettledLimitMs * microsecondsPerMs) {
            throw ERunStop{StopCause::targetUnresponsive};
        }
        if (!shown && progress_ != nullptr) progress_->waitingForTarget();
        shown = true;
        sys::sleep(lookIntervalMs);
    }
    if (shown && progress_ != nullptr) progress_->waitOver();
    // The keys that go out next were not looked at since the last fixed wait.
    lookAtModifierKeys();
}

bool TRunPace::pasteSettled(std::uint64_t nowUs) {
    if (pasteClipboard_ == nullptr) return true;
    const DWORD targetProcess = guard_.targetProcess();
    if (!pasteClipboard_->TakenBy(targetProcess)) {
        // A target that keeps up reads the text within a few ms of the paste, which the first
        // look of the wait after it follows closely: not worth a look at the target before.
        if (!pasteSeen_) {
            pasteSeen_ = true;
            pasteSeenUs_ = nowUs;
        }
        if (nowUs - pasteSeenUs_ < firstLookMs * microsecondsPerMs) return false;
        looked_ = true;
        const HWND target = guard_.target();
        // This thread handles the messages sent to it meanwhile: the target's reading among them.
        const bool answered = sys::threadAnswers(target, answerTimeoutMs);
        if (!pasteClipboard_->TakenBy(targetProcess)) {
            // The answer alone proves little: a thread answers sent messages before it handles
            // its queued keys. A focus that has moved on from where the paste was sent, and
            // stays, tells that the keys after the paste were handled, and the paste with them.
            const HWND focus = answered ? sys::focusedWindow(target) : nullptr;
            if (focus == nullptr || focus == focusAtPaste_) {
                focusSince_ = nullptr;
                return false;
            }
            if (focus != focusSince_) {
                focusSince_ = focus;
                focusSinceUs_ = nowUs;
                return false;
            }
            if (nowUs - focusSinceUs_ < focusStableMs * microsecondsPerMs) return false;
        }
    }
    pasteClipboard_ = nullptr;
    return true;
}

TFineTimer::TFineTimer() : granted_(sys::beginTimerPeriod(periodMs)) {}

TFineTimer::~TFineTimer() {
    if (granted_) sys::endTimerPeriod(periodMs);
}
