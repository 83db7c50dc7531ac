// The clipboard object of the stand-in class library (TClipboard): ANSI text in CF_TEXT, with
// its Unicode text and locale, marked to be kept out of clipboard history and clipboard monitors;
// stored at once, or promised and given to the first program that reads it, which tells who read
// it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "system/win_types.h"

class TClipboard {
public:
    // Reads the system's ANSI code page and locale and registers the marking formats, once for
    // the object's life. Throws EOSError when the system refuses a registration. `betweenTries`,
    // when given, is called before each pause between two tries to open the clipboard, and may
    // throw to give up at once.
    explicit TClipboard(HWND owner = nullptr, void (*betweenTries)() = nullptr);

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
    // first reads them (RenderFormat), so that the reading tells who took the text, and when.
    // The marks and the locale are stored at once.
    void PromiseText(std::string_view text, UINT codePage);
    // Whether a window of that process had the clipboard open when it read the text last
    // promised; false for a text stored or promised since, or emptied away by another program.
    bool TakenBy(DWORD processId) const;
    // Forgets who read the text so far: from now on TakenBy tells only of later reads.
    void ForgetReaders();

    // What the owner window does when the system asks (WM_RENDERFORMAT, WM_RENDERALLFORMATS,
    // WM_DESTROYCLIPBOARD); no exception leaves them. A format is given to the program reading
    // it, which holds the clipboard open meanwhile; at the owner's end every format still
    // promised is given for good, so that the clipboard never ends up empty; content emptied away
    // is forgotten.
    static void RenderFormat(UINT format) noexcept;
    static void RenderAllFormats(HWND owner) noexcept;
    static void ContentDestroyed() noexcept;

    // OpenClipboard is tried this often, with this pause between two tries, before the
    // clipboard counts as held by another program.
    static constexpr int openTries = 10;
    static constexpr unsigned retryPauseMs = 25;

private:
    // Throws Exception "クリップボードを開くことができません" when every try fails.
    void open();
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

    HWND owner_;
    void (*betweenTries_)();
    UINT ansiCodePage_;
    LCID locale_;
    // "ExcludeClipboardContentFromMonitorProcessing", "CanIncludeInClipboardHistory" and
    // "CanUploadToCloudClipboard", in this order.
    UINT marks_[3];
};
