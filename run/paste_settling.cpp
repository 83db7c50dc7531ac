#include "run/paste_settling.h"

#include "system/system.h"

namespace {

constexpr std::uint64_t microsecondsPerMs = 1000;

}  // namespace

void TPasteSettling::pasteSent(TClipboard& clipboard, HWND target) {
    // A read before the keys go out is no paste's: a part of the target that watches the
    // clipboard and reads every text as it lands. The paste then reads the text given already,
    // unseen, and settles by the target going past it.
    clipboard.ForgetReaders();
    // Read before the keys go out: the target cannot have handled them yet.
    focusAtPaste_ = sys::focusedWindow(target);
    focusSince_ = nullptr;
    clipboard_ = &clipboard;
    seen_ = false;
}

PasteAnswer TPasteSettling::settled(PasteState state, DWORD reader, bool askedTarget) {
    clipboard_ = nullptr;
    return {state, reader, askedTarget};
}

PasteAnswer TPasteSettling::readSoFar(DWORD targetProcess) {
    if (clipboard_->TakenBy(targetProcess)) return settled(PasteState::taken, targetProcess, false);
    return {};
}

PasteAnswer TPasteSettling::look(std::uint64_t nowUs, HWND target, DWORD targetProcess) {
    if (clipboard_->TakenBy(targetProcess)) return settled(PasteState::taken, targetProcess, false);
    // A target that keeps up reads the text within a few ms of the paste, which the first look
    // after it follows closely: not worth asking the target before.
    if (!seen_) {
        seen_ = true;
        seenUs_ = nowUs;
    }
    if (nowUs - seenUs_ < firstLookMs * microsecondsPerMs) return {};
    // This thread handles the messages sent to it meanwhile: the target's reading among them.
    const bool answered = sys::threadAnswers(target, answerTimeoutMs);
    if (clipboard_->TakenBy(targetProcess)) return settled(PasteState::taken, targetProcess, true);
    if (focusMovedOn(answered, target, nowUs)) return settled(PasteState::gonePast, 0, true);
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
