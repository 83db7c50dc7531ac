// The clipboard object of the stand-in class library (TClipboard): ANSI text in CF_TEXT, with
// its Unicode text and locale, marked to be kept out of clipboard history and clipboard monitors;
// stored at once, or promised and given to the first program that reads it, which tells who read
// it. The window that owns the clipboard passes the clipboard's messages to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "system/win_types.h"

class TClipboard {
public:
    // Makes no system call, so that the application can own one from its start, before its
    // windows: the system is read by Prepare. `owner` is the window named when the clipboard is
    // opened, whose procedure passes the clipboard's messages to OwnerMessage.
    explicit TClipboard(HWND owner = nullptr) noexcept : owner_(owner) {}
    TClipboard(const TClipboard&) = delete;
    TClipboard& operator=(const TClipboard&) = delete;

    void SetOwner(HWND owner) noexcept { owner_ = owner; }
    // Reads the system's ANSI code page and locale and registers the marking formats. The first
    // store does it when nothing has; a run does it again at its start, forgetting a refused render
    // that CheckRenders has not raised. Throws EOSError when the system refuses a registration.
    void Prepare();
    // Called before each pause between two tries to open the clipboard, and may throw to give up
    // at once; null for none.
    void SetBetweenTries(void (*betweenTries)()) noexcept { betweenTries_ = betweenTries; }

    // Opens and empties the clipboard; stores the three marks; closes it.
    void Clear();
    // Opens and empties the clipboard; stores, all while it is open: the three marks, the text's
    // bytes and one NUL in CF_TEXT, the same text as Unicode in CF_UNICODETEXT and the system's
    // locale in CF_LOCALE; closes it. `text` is in the system's ANSI code page.
    void SetTextBuf(std::string_view text);
    // The same for a text in code page `codePage` (CP_ACP: the system's ANSI code page). CF_TEXT
    // takes its bytes as they are, but for UTF-8 on a system whose ANSI code page is another:
    // Windows then makes CF_TEXT from the Unicode text and the locale, for a reader asking for it.
    void SetTextBuf(std::string_view text, UINT codePage);
    // The same content, but the text is only promised: its formats get their data when a program
    // first reads them (WM_RENDERFORMAT), so that the reading tells who took the text, and when.
    // The marks and the locale are stored at once.
    void PromiseText(std::string_view text, UINT codePage);
    // Whether a window of that process had the clipboard open when it was given the text last
    // promised; false for a text stored or promised since, or emptied away by another program.
    bool TakenBy(DWORD processId) const;
    // Whether a window of that thread read the text last promised, as TakenBy; `focus` is then the
    // window that had the keyboard focus in that thread as it read (where its paste goes).
    bool TakenByThread(DWORD threadId, HWND& focus) const;
    // The text last promised, as Unicode; false when it had no Unicode form.
    bool PromisedText(std::u16string& text) const;
    // Forgets who read the text so far: from now on TakenBy tells only of later reads.
    void ForgetReaders();
    // Throws EOSError "クリップボードにテキストを設定することができません" with the system's error
    // code when the system refused a format that a reader asked for since the last look; each store
    // looks first, so that a text that never reached its reader does not pass unnoticed.
    void CheckRenders();

    // What the owner window does with the clipboard's messages to it: WM_RENDERFORMAT gives the
    // format asked for (wParam) to the program reading it, which holds the clipboard open
    // meanwhile; WM_RENDERALLFORMATS gives every format still promised for good, as the owner
    // goes, so that the clipboard never ends up empty; WM_DESTROYCLIPBOARD forgets content
    // emptied away. False for any other message. No exception leaves it.
    bool OwnerMessage(UINT message, WPARAM wParam) noexcept;

    // OpenClipboard is tried this often, with this pause between two tries, before the
    // clipboard counts as held by another program.
    static constexpr int openTries = 10;
    static constexpr unsigned retryPauseMs = 25;

private:
    // Throws Exception "クリップボードを開くことができません" when every try fails.
    void open();
    // Prepares unless prepared, and raises a refused render.
    void beforeStore();
    // Stores the three marks in the open clipboard.
    void storeMarks();
    // The text's bytes for CF_TEXT (when it has ANSI bytes) and CF_UNICODETEXT (when it has a
    // conversion), each with its NUL; and the locale for CF_LOCALE.
    struct TextFormats {
        bool hasAnsi = false;
        std::string ansi;
        bool hasUnicode = false;
        std::string unicode;
        std::string locale;
    };
    TextFormats formatsOf(std::string_view text, UINT codePage) const;
    void renderFormat(UINT format);
    void renderAllFormats();
    // Gives the format's data, once, if it is still only promised; false when the system refused
    // it.
    bool giveFormat(UINT format);
    void forgetPromise() noexcept;

    HWND owner_ = nullptr;
    void (*betweenTries_)() = nullptr;
    bool prepared_ = false;
    UINT ansiCodePage_ = 0;
    LCID locale_ = 0;
    // "ExcludeClipboardContentFromMonitorProcessing", "CanIncludeInClipboardHistory" and
    // "CanUploadToCloudClipboard", in this order.
    UINT marks_[3] = {};

    // The text last promised: kept here, for a program may read it after the run that put it there
    // has ended, as long as the owner window lives.
    std::string promisedAnsi_;
    std::string promisedUnicode_;
    bool ansiPromised_ = false;
    bool unicodePromised_ = false;
    // Who held the clipboard open when given the text: the window's process and thread (0 for a
    // reader that named no window), and the window with the keyboard focus in that thread then.
    struct Reader {
        DWORD process = 0;
        DWORD thread = 0;
        HWND focus = nullptr;
    };
    std::vector<Reader> readers_;
    // A render the system refused, and its error, until CheckRenders raises it.
    bool renderRefused_ = false;
    DWORD renderError_ = 0;
};
