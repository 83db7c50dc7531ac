// The driver's side of zorvel_e2e_holder.exe: another program that holds a file or the clipboard
// open while Zorvel runs, presses keys as the user, or shows a window of its own at a moment of
// the run; started in the scenario's bench and released when the scenario says.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "bench.h"

namespace e2e {

// What the holder measured of a clipboard hold, in milliseconds: from the text's appearance to
// holding the clipboard, of the hold itself, and from its end to the next change of the clipboard
// (-1 when none came).
struct ClipboardHold {
    long long openMs = 0;
    long long heldMs = 0;
    long long changeMs = -1;
};

// What the clipboard listener saw: the changes it was told of, those it skipped as marked, those
// it held the clipboard for, and those it found the clipboard open elsewhere.
struct ClipboardListening {
    int changes = 0;
    int skipped = 0;
    int held = 0;
    int busy = 0;
};

// What the window that came to the front reported: the milliseconds from the text's appearance
// to being in front, and what its edit box held at the end (UTF-8).
struct FrontWindowReport {
    long long frontMs = 0;
    std::string editText;
};

// What the top-most window over the button reported: the mouse button presses it received, and
// whether it was ever the active window.
struct CoverReport {
    int clicks = 0;
    bool activated = false;
};

class Holder {
public:
    Holder(Bench& bench, const std::wstring& holderExe);
    ~Holder();
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    // Opens the file for writing in the holder; true once the holder has it open.
    bool holdFile(const std::wstring& path);
    // Starts the holder watching the edit box: it opens the clipboard when the box shows the
    // partition text for the `occurrence`-th time and keeps it open until `untilMs` after that.
    void holdClipboard(HWND field, int occurrence, DWORD untilMs);
    // Starts the holder as a clipboard listener that holds the clipboard for `holdMs` after every
    // change not marked to be excluded; true once it listens. It looks at the marks again once it
    // has opened the clipboard, as a listener that reads the content does.
    bool listenToClipboard(DWORD holdMs);
    // The same, but deciding from the marks when it is told of a change, before it opens the
    // clipboard; it then waits for the clipboard while another program has it, and holds whatever
    // is there by then without looking again.
    bool listenToClipboardEagerly(DWORD holdMs);
    // Starts the holder watching the edit box like holdClipboard; it presses Esc when the box
    // shows the partition text for the `occurrence`-th time, and lets it go `holdMs` later.
    void pressEscape(HWND field, int occurrence, DWORD holdMs);
    // The same with Shift.
    void pressShift(HWND field, int occurrence, DWORD holdMs);
    // Starts the holder watching the edit box like holdClipboard; when it shows the partition
    // text for the `occurrence`-th time, it opens a window of its own with an edit box beside the
    // form and brings it to the front, the focus in the edit box. held() is true once it is in
    // front; the window stays until the release.
    void comeToFront(HWND field, int occurrence);
    // The same, but it shows a top-most window that never takes activation over `button`, and
    // counts the mouse clicks it receives until the release.
    void coverButton(HWND field, int occurrence, HWND button);
    // True when the holder has opened what it holds (or pressed its key, or shown its window),
    // within the time.
    bool held(DWORD timeoutMs) const;
    // Lets go of a held file, and waits for the holder to end; true when it ended with code 0.
    bool release(DWORD timeoutMs = 10000);
    // After the release of a clipboard hold: what the holder measured.
    std::optional<ClipboardHold> clipboardHold() const;
    // After the release of a clipboard listener: what it saw.
    std::optional<ClipboardListening> clipboardListening() const;
    // After pressEscape or pressShift: the milliseconds from the text's appearance to the press.
    std::optional<long long> keyPressMs() const;
    // After the release of comeToFront and coverButton: what the window saw.
    std::optional<FrontWindowReport> frontWindowReport() const;
    std::optional<CoverReport> coverReport() const;

private:
    // Starts the holder with `arguments` (ASCII) and the path that ends its command line.
    void start(const std::string& arguments, const std::wstring& path);

    Bench& bench_;
    std::wstring holderExe_;
    std::string events_;
    std::wstring reportPath_;
    HANDLE ready_ = nullptr;
    HANDLE release_ = nullptr;
    PROCESS_INFORMATION process_{};
};

}  // namespace e2e
