#include "forms/clipboard.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/exception.h"
#include "system/system.h"
#include "text/message_text.h"
#include "texts_cp932.h"

namespace {

// Clipboard history (Win+V), the cloud clipboard and clipboard managers that honour these skip
// the content: the first by its presence (any data), the other two by a DWORD 0.
constexpr std::u16string_view markNames[] = {
    u"ExcludeClipboardContentFromMonitorProcessing",
    u"CanIncludeInClipboardHistory",
    u"CanUploadToCloudClipboard",
};
constexpr std::string_view dwordZero("\0\0\0\0", sizeof(DWORD));

// Closes the clipboard on every way out, so that a failure after opening never leaves it held.
class ClipboardClose {
public:
    ClipboardClose() = default;
    ClipboardClose(const ClipboardClose&) = delete;
    ClipboardClose& operator=(const ClipboardClose&) = delete;
    ~ClipboardClose() { sys::closeClipboard(); }
};

void emptyOpenClipboard() {
    if (!sys::emptyClipboard()) {
        throw EOSError(fromCp932(texts::clipboardCannotEmpty), sys::lastError());
    }
}

void setOpenClipboard(UINT format, std::string_view bytes) {
    if (!sys::setClipboardData(format, bytes)) {
        throw EOSError(fromCp932(texts::clipboardCannotSetText), sys::lastError());
    }
}

void promiseOpenClipboard(UINT format) {
    if (!sys::promiseClipboardData(format)) {
        throw EOSError(fromCp932(texts::clipboardCannotSetText), sys::lastError());
    }
}

// The text this program last promised on the clipboard, process-wide like the clipboard itself:
// a program may read it after the run that put it there has ended, as long as Zorvel runs.
struct Promise {
    std::string ansi;
    std::string unicode;
    bool ansiPromised = false;
    bool unicodePromised = false;
    // The processes whose windows held the clipboard open when it read the text; 0 for a reader
    // that named no window.
    std::vector<DWORD> readers;
};

Promise& promised() {
    static Promise promise;
    return promise;
}

// Gives the format's data, once, if it is still only promised.
void giveFormat(Promise& promise, UINT format) {
    if (format == CF_TEXT && promise.ansiPromised) {
        promise.ansiPromised = false;
        sys::setClipboardData(CF_TEXT, promise.ansi);
    } else if (format == CF_UNICODETEXT && promise.unicodePromised) {
        promise.unicodePromised = false;
        sys::setClipboardData(CF_UNICODETEXT, promise.unicode);
    }
}

std::string dwordBytes(DWORD value) {
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

}  // namespace

TClipboard::TClipboard(HWND owner, void (*betweenTries)())
    : owner_(owner),
      betweenTries_(betweenTries),
      ansiCodePage_(sys::ansiCodePage()),
      locale_(sys::systemDefaultLocale()),
      marks_{} {
    sys::setClipboardRenderer(&TClipboard::RenderFormat);
    for (std::size_t i = 0; i < std::size(markNames); ++i) {
        marks_[i] = sys::registerClipboardFormat(markNames[i]);
        if (marks_[i] == 0) {
            throw EOSError(fromCp932(texts::clipboardCannotSetText), sys::lastError());
        }
    }
}

// Another program (a clipboard viewer, the target reading a paste) usually holds the clipboard
// for a few milliseconds only. Ten tries over 225 ms ride that out and still fail promptly,
// well inside one of the run's 500 ms waits, when a program keeps it open.
void TClipboard::open() {
    for (int tried = 1;; ++tried) {
        if (sys::openClipboard(owner_)) return;
        if (tried == openTries) break;
        if (betweenTries_ != nullptr) betweenTries_();
        sys::retryPause(retryPauseMs);
    }
    throw Exception(fromCp932(texts::clipboardCannotOpen));
}

// The emptied clipboard is a change that listeners hear of like any other: it carries the marks
// too, or a listener deciding on it would take the clipboard just as the text of the paste that
// follows lands there.
void TClipboard::Clear() {
    open();
    ClipboardClose close;
    emptyOpenClipboard();
    ContentDestroyed();
    storeMarks();
}

void TClipboard::storeMarks() {
    for (UINT mark : marks_) setOpenClipboard(mark, dwordZero);
}

void TClipboard::SetTextBuf(std::string_view text) { SetTextBuf(text, ansiCodePage_); }

TClipboard::TextFormats TClipboard::formatsOf(std::string_view text, UINT codePage) const {
    if (codePage == CP_ACP) codePage = ansiCodePage_;
    TextFormats formats;
    // UTF-8 bytes are no ANSI text, and a program reading CF_TEXT would show them as mojibake.
    formats.hasAnsi = codePage != CP_UTF8 || ansiCodePage_ == CP_UTF8;
    if (formats.hasAnsi) {
        formats.ansi.reserve(text.size() + 1);
        formats.ansi.append(text);
        formats.ansi.push_back('\0');
    }
    // Stored by us, so that Windows does not make it when the clipboard closes, from the code
    // page of whatever keyboard layout is active then.
    // A code page the system cannot convert from leaves that to Windows, as before.
    std::u16string unicode = sys::toUtf16(codePage, text);
    formats.hasUnicode = text.empty() || !unicode.empty();
    unicode.push_back(u'\0');
    formats.unicode.assign(reinterpret_cast<const char*>(unicode.data()),
                           unicode.size() * sizeof(char16_t));
    formats.locale = dwordBytes(locale_);
    return formats;
}

void TClipboard::SetTextBuf(std::string_view text, UINT codePage) {
    // Built before opening, so the clipboard is held only for the system calls.
    const TextFormats formats = formatsOf(text, codePage);
    open();
    ClipboardClose close;
    emptyOpenClipboard();
    ContentDestroyed();
    // The marks go first: should a later store fail, no text is left on the clipboard unmarked.
    storeMarks();
    if (formats.hasAnsi) setOpenClipboard(CF_TEXT, formats.ansi);
    if (formats.hasUnicode) setOpenClipboard(CF_UNICODETEXT, formats.unicode);
    setOpenClipboard(CF_LOCALE, formats.locale);
}

void TClipboard::PromiseText(std::string_view text, UINT codePage) {
    TextFormats formats = formatsOf(text, codePage);
    open();
    ClipboardClose close;
    // Emptying tells this owner that its last content is gone (ContentDestroyed), so the new
    // promise is kept only after it.
    emptyOpenClipboard();
    storeMarks();
    Promise& promise = promised();
    // Kept, not made anew: a run promises five texts a record.
    promise.readers.clear();
    promise.ansi = std::move(formats.ansi);
    promise.unicode = std::move(formats.unicode);
    if (formats.hasAnsi) promiseOpenClipboard(CF_TEXT);
    promise.ansiPromised = formats.hasAnsi;
    if (formats.hasUnicode) promiseOpenClipboard(CF_UNICODETEXT);
    promise.unicodePromised = formats.hasUnicode;
    setOpenClipboard(CF_LOCALE, formats.locale);
}

bool TClipboard::TakenBy(DWORD processId) const {
    const std::vector<DWORD>& readers = promised().readers;
    return std::find(readers.begin(), readers.end(), processId) != readers.end();
}

void TClipboard::ForgetReaders() { promised().readers.clear(); }

void TClipboard::RenderFormat(UINT format) noexcept {
    Promise& promise = promised();
    // The reader holds the clipboard open: its window names its program. A reader that named no
    // window is nobody's in particular.
    const HWND reader = sys::clipboardOpenWindow();
    const DWORD readerProcess = reader == nullptr ? 0 : sys::windowProcessId(reader);
    try {
        if (std::find(promise.readers.begin(), promise.readers.end(), readerProcess) ==
            promise.readers.end()) {
            promise.readers.push_back(readerProcess);
        }
    } catch (...) {
        // No room to note the reader: the paste then settles by the target going past it.
    }
    giveFormat(promise, format);
}

void TClipboard::RenderAllFormats(HWND owner) noexcept {
    Promise& promise = promised();
    if (!promise.ansiPromised && !promise.unicodePromised) return;
    // The owner is going away: a try or two more than a paste waits, since nobody else will give
    // the text afterwards.
    for (int tried = 1; !sys::openClipboard(owner); ++tried) {
        if (tried == openTries) return;
        sys::retryPause(retryPauseMs);
    }
    // Another program may have emptied it and put its own content there meanwhile.
    if (sys::clipboardOwner() == owner) {
        giveFormat(promise, CF_TEXT);
        giveFormat(promise, CF_UNICODETEXT);
    }
    sys::closeClipboard();
}

void TClipboard::ContentDestroyed() noexcept {
    Promise& promise = promised();
    promise.ansiPromised = promise.unicodePromised = false;
    promise.readers.clear();
}
