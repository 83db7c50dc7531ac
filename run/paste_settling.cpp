#include "run/paste_settling.h"

#include "system/system.h"

namespace {

constexpr std::uint64_t microsecondsPerMs = 1000;

}  // namespace

void TPasteSettling::pasteSent(TClipboard& clipboard, HWND target) {
    // A read before the keys go out is no paste's: a part of the target that watches the
    // clipboard and reads every text as it lands. The paste then reads the text given already,
    // unseen, and settles by the target going past it. So does a paste after such a part of the
    // target, in another thread, had the text given: only the keys' thread counts.
    clipboard.ForgetReaders();
    targetThread_ = sys::windowThreadId(target);
    // Read before the keys go out: the target cannot have handled them yet.
    focusAtPaste_ = sys::focusedWindow(target);
    focusSince_ = nullptr;
    clipboard_ = &clipboard;
    seen_ = false;
}

PasteAnswer TPasteSettling::settled(PasteState state, HWND readInto, bool askedTarget) {
    clipboard_ = nullptr;
    return {state, readInto, askedTarget};
}

bool TPasteSettling::taken(HWND& readInto) const {
    return targetThread_ != 0 && clipboard_->TakenByThread(targetThread_, readInto);
}

PasteAnswer TPasteSettling::readSoFar() {
    HWND readInto = nullptr;
    if (taken(readInto)) return settled(PasteState::taken, readInto, false);
    return {};
}

PasteAnswer TPasteSettling::look(std::uint64_t nowUs, HWND target) {
    HWND readInto = nullptr;
    if (taken(readInto)) return settled(PasteState::taken, readInto, false);
    // A target that keeps up reads the text within a few ms of the paste, which the first look
    // after it follows closely: not worth asking the target before.
    if (!seen_) {
        seen_ = true;
        seenUs_ = nowUs;
    }
    if (nowUs - seenUs_ < firstLookMs * microsecondsPerMs) return {};
    // This thread handles the messages sent to it meanwhile: the target's reading among them.
    const bool answered = sys::threadAnswers(target, answerTimeoutMs);
    if (taken(readInto)) return settled(PasteState::taken, readInto, true);
    if (focusMovedOn(answered, target, nowUs)) return settled(PasteState::gonePast, nullptr, true);
    return {PasteState::notYet, 0, true};
}

// The answer alone proves little: a thread answers sent messages before it handles its queued
// keys. A focus that has moved on from where the paste was sent, and stays, tells that the keys
// after the paste were handled, and the paste with them.
bool TPasteSettling::focusMovedOn(bool answered, HWND target, std::uint64_t nowUs) {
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
    return nowUs - focusSinceUs_ >= focusStableMs * microsecondsPerMs;
}
