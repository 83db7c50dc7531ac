#include "run/run_pace.h"

#include <algorithm>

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
        if (settling_.pending() && lookAtPaste(now).askedTarget) {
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

void TRunPace::send(TUIController& keys) {
    lookAtStopKey();
    guard_.beforeKeys();
    deliver(keys);
}

void TRunPace::clickFirst(TFollowedClick& click) { sendClick(click, true); }

void TRunPace::clickNext(TFollowedClick& click) { sendClick(click, false); }

void TRunPace::sendClick(TFollowedClick& click, bool onFirstPosition) {
    lookAtStopKey();
    const POINT point = click.pointNow();
    if (onFirstPosition) {
        guard_.beforeFirstClick(point, click.noted());
    } else {
        guard_.beforeNextClick(point, click.noted());
    }
    if (!click.aimAt(point)) throw ERunStop{StopCause::positionOffDesktop};
    deliver(click.batch());
}

void TRunPace::paste(TUIController& pasteKeys, TClipboard& clipboard, int stop) {
    lookAtStopKey();
    settling_.pasteSent(clipboard, guard_.target());
    const bool sentKnown = clipboard.PromisedText(sent_);
    fields_.beforePaste(stop, settling_.focusAtPaste(), sent_, sentKnown);
    letClipboardReadersFinish();
    // After the reads, which take time: right before the keys.
    guard_.beforeKeys();
    deliver(pasteKeys);
}

void TRunPace::letClipboardReadersFinish() {
    for (DWORD waited = 0; waited < readersWaitMs && sys::clipboardOpenWindow() != nullptr;
         waited += readerPauseMs) {
        lookAtStopKey();
        sys::retryPause(readerPauseMs);
    }
}

void TRunPace::beforeDownPresses(int stop, int presses) {
    // A paste not settled yet: the form is behind, its focus not yet where the presses go.
    const bool formBehind = settling_.pending();
    fields_.beforeDownPresses(stop, formBehind ? nullptr : sys::focusedWindow(guard_.target()),
                              presses, formBehind);
}

void TRunPace::beforeSave() {
    // The record's last paste has no Tab after it, so the focus never tells that the target went
    // past it; its field does. One that cannot be read is settled before the next put, as ever.
    if (settling_.pending() && fields_.pendingReadable()) settle(true);
    fields_.beforeSave();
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

void TRunPace::settle(bool byField) {
    if (!settling_.pending()) return;
    if (readBack(settling_.readSoFar()).state != PasteState::notYet) return;
    const std::uint64_t start = sys::monotonicMicroseconds();
    bool shown = false;
    for (std::uint64_t now = start;; now = sys::monotonicMicroseconds()) {
        lookAtStopKey();
        if (now - start >= modifierSettleMs * microsecondsPerMs) lookAtModifierKeys();
        settling_.raiseRefusedRender();
        if (byField && fields_.pendingShownDone()) {
            settling_.heldByItsField();
            fields_.pasteSettled(nullptr);
            break;
        }
        if (lookAtPaste(now).state != PasteState::notYet) break;
        if (now - start >= unsettledLimitMs * microsecondsPerMs) {
            throw ERunStop{StopCause::targetUnresponsive};
        }
        if (!shown && notice_.begins != nullptr) notice_.begins(notice_.context);
        shown = true;
        sys::sleep(lookIntervalMs);
    }
    if (shown && notice_.over != nullptr) notice_.over(notice_.context);
    // The keys that go out next were not looked at since the last fixed wait.
    lookAtModifierKeys();
}

PasteAnswer TRunPace::lookAtPaste(std::uint64_t nowUs) {
    return readBack(settling_.look(nowUs, guard_.target()));
}

PasteAnswer TRunPace::readBack(PasteAnswer answer) {
    if (answer.state == PasteState::notYet) return answer;
    fields_.pasteSettled(answer.readInto);
    answer.askedTarget = true;
    return answer;
}

TFineTimer::TFineTimer() : granted_(sys::beginTimerPeriod(periodMs)) {}

TFineTimer::~TFineTimer() {
    if (granted_) sys::endTimerPeriod(periodMs);
}
