// The clipboard object of the stand-in class library (TClipboard): ANSI text in CF_TEXT, with
// its Unicode text and locale, marked to be kept out of clipboard history and clipboard monitors.
#pragma once

#include <string_view>

#include "platform/win_types.h"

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

    // OpenClipboard is tried this often, with this pause between two tries, before the
    // clipboard counts as held by another program.
    static constexpr int openTries = 10;
    static constexpr unsigned retryPauseMs = 25;

private:
    // Throws Exception "クリップボードを開くことができません" when every try fails.
    void open();
    // Stores the three marks in the open clipboard.
    void storeMarks();

    HWND owner_;
    void (*betweenTries_)();
    UINT ansiCodePage_;
    LCID locale_;
    // "ExcludeClipboardContentFromMonitorProcessing", "CanIncludeInClipboardHistory" and
    // "CanUploadToCloudClipboard", in this order.
    UINT marks_[3];
};
