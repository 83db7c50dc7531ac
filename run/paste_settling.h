// Whether the target is done with the last paste the run sent: it has read the text (the
// clipboard tells which thread read it: only the thread the keys went to counts, not another part
// of the target's program that watches the clipboard), or gone past that Ctrl+V without reading it
// (a field that takes no paste), or not yet. The clipboard may change only once it is done.
#pragma once

#include <cstdint>

#include "forms/clipboard.h"
#include "system/win_types.h"

enum class PasteState {
    taken,     // the target's thread, the one its keys go to, read the text
    gonePast,  // the target handled the keys after the paste without reading it
    notYet,
};

// What a look at the last paste found. A look that asked the target itself (`askedTarget`) took
// time of its own, up to answerTimeoutMs.
struct PasteAnswer {
    PasteState state = PasteState::notYet;
    HWND readInto =
        nullptr;  // the focus of the target's thread as it read the text; null unless taken
    bool askedTarget = false;
};

class TPasteSettling {
public:
    // The paste's keys go out right after this, to `target`: reads of the text before them do not
    // count, and where the target's focus is now tells later that the target has gone past them.
    void pasteSent(TClipboard& clipboard, HWND target);
    // Whether a paste is sent and not settled yet; the looks below are for such a paste only.
    bool pending() const { return clipboard_ != nullptr; }
    // Whether the target's thread has read the text, by the clipboard alone: taken or not yet.
    PasteAnswer readSoFar();
    // Looks at the paste at `nowUs` (the run's monotonic clock): by the clipboard, and from
    // firstLookMs after the first of these looks on, by asking the target's thread and reading
    // where its focus is. A paste found taken or gone past is settled: no longer pending.
    PasteAnswer look(std::uint64_t nowUs, HWND target);
    // The paste is settled by what its field shows: it holds the text.
    void heldByItsField() { clipboard_ = nullptr; }
    // Throws EOSError when the system refused the text to a reader since the last look
    // (TClipboard::CheckRenders): that reader got nothing, and its paste never counts as taken.
    void raiseRefusedRender() { clipboard_->CheckRenders(); }
    // The window that had the target's keyboard focus as the last paste was sent.
    HWND focusAtPaste() const { return focusAtPaste_; }

    // How long the target's thread gets to answer one look.
    static constexpr DWORD answerTimeoutMs = 10;
    // A target that answers and whose focus has stayed this long on a window other than the one
    // it had when the paste was sent has gone past the paste: its queued keys, the paste's
    // among them, would have moved the focus on.
    static constexpr DWORD focusStableMs = 100;
    // The target is looked at only from this long after the first look of a wait after a paste.
    static constexpr DWORD firstLookMs = 50;

private:
    PasteAnswer settled(PasteState state, HWND readInto, bool askedTarget);
    // Whether the target's thread read the text, and with its focus where.
    bool taken(HWND& readInto) const;
    // Whether the target's focus, read after its thread answered or not, tells that it has gone
    // past the paste.
    bool focusMovedOn(bool answered, HWND target, std::uint64_t nowUs);

    // The clipboard the last paste reads, the target's focus when it was sent, and the window the
    // focus has since stayed on, from when.
    TClipboard* clipboard_ = nullptr;
    DWORD targetThread_ = 0;
    HWND focusAtPaste_ = nullptr;
    HWND focusSince_ = nullptr;
    std::uint64_t focusSinceUs_ = 0;
    bool seen_ = false;  // by a look after it, at seenUs_
    std::uint64_t seenUs_ = 0;
};
