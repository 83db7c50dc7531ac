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

std::string dwordBytes(DWORD value) {
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

}  // namespace

void TClipboard::Prepare() {
    // A fresh start: a render refused before, after the run that promised it, is none of this
    // one's.
    renderRefused_ = false;
    ansiCodePage_ = sys::ansiCodePage();
    locale_ = sys::systemDefaultLocale();
    for (std::size_t i = 0; i < std::size(markNames); ++i) {
        marks_[i] = sys::registerClipboardFormat(markNames[i]);
        if (marks_[i] == 0) {
            prepared_ = false;
            throw EOSError(fromCp932(texts::clipboardCannotSetText), sys::lastError());
        }
    }
    prepared_ = true;
}

void TClipboard::beforeStore() {
    CheckRenders();
    if (!prepared_) Prepare();
}

void TClipboard::CheckRenders() {
    if (!renderRefused_) return;
    renderRefused_ = false;
    throw EOSError(fromCp932(texts::clipboardCannotSetText), renderError_);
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
    beforeStore();
    open();
    ClipboardClose close;
    emptyOpenClipboard();
    forgetPromise();
    storeMarks();
}

void TClipboard::storeMarks() {
    for (UINT mark : marks_) setOpenClipboard(mark, dwordZero);
}

void TClipboard::SetTextBuf(std::string_view text) { SetTextBuf(text, CP_ACP); }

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
    beforeStore();
    // Built before opening, so the clipboard is held only for the system calls.
    const TextFormats formats = formatsOf(text, codePage);
    open();
    ClipboardClose close;
    emptyOpenClipboard();
    forgetPromise();
    // The marks go first: should a later store fail, no text is left on the clipboard unmarked.
    storeMarks();
    if (formats.hasAnsi) setOpenClipboard(CF_TEXT, formats.ansi);
    if (formats.hasUnicode) setOpenClipboard(CF_UNICODETEXT, formats.unicode);
    setOpenClipboard(CF_LOCALE, formats.locale);
}

void TClipboard::PromiseText(std::string_view text, UINT codePage) {
    beforeStore();
    TextFormats formats = formatsOf(text, codePage);
    open();
    ClipboardClose close;
    // Emptying tells the owner that its last content is gone (WM_DESTROYCLIPBOARD); forgotten here
    // too, for an owner that is no window of ours.
    emptyOpenClipboard();
    forgetPromise();
    storeMarks();
    // Kept, not made anew: a run promises five texts a record.
    promisedAnsi_ = std::move(formats.ansi);
    promisedUnicode_ = std::move(formats.unicode);
    if (formats.hasAnsi) promiseOpenClipboard(CF_TEXT);
    ansiPromised_ = formats.hasAnsi;
    if (formats.hasUnicode) promiseOpenClipboard(CF_UNICODETEXT);
    unicodePromised_ = formats.hasUnicode;
    setOpenClipboard(CF_LOCALE, formats.locale);
}

bool TClipboard::TakenBy(DWORD processId) const {
    return std::any_of(readers_.begin(), readers_.end(),
                       [processId](const Reader& reader) { return reader.process == processId; });
}

bool TClipboard::TakenByThread(DWORD threadId, HWND& focus) const {
    for (const Reader& reader : readers_) {
        if (reader.thread != 0 && reader.thread == threadId) {
            focus = reader.focus;
            return true;
        }
    }
    return false;
}

bool TClipboard::PromisedText(std::u16string& text) const {
    text.clear();
    if (promisedUnicode_.size() < 2) return false;
    for (std::size_t i = 0; i + 1 < promisedUnicode_.size(); i += 2) {
        const auto unit =
            static_cast<char16_t>(static_cast<unsigned char>(promisedUnicode_[i]) |
                                  static_cast<unsigned char>(promisedUnicode_[i + 1]) << 8);
        if (unit == u'\0') break;
        text += unit;
    }
    return true;
}

void TClipboard::ForgetReaders() { readers_.clear(); }

bool TClipboard::OwnerMessage(UINT message, WPARAM wParam) noexcept {
    switch (message) {
    case WM_RENDERFORMAT:
        renderFormat(static_cast<UINT>(wParam));
        return true;
    case WM_RENDERALLFORMATS:
        renderAllFormats();
        return true;
    case WM_DESTROYCLIPBOARD:
        forgetPromise();
        return true;
    default:
        return false;
    }
}

bool TClipboard::giveFormat(UINT format) {
    bool* promised = nullptr;
    const std::string* data = nullptr;
    if (format == CF_TEXT) {
        promised = &ansiPromised_;
        data = &promisedAnsi_;
    } else if (format == CF_UNICODETEXT) {
        promised = &unicodePromised_;
        data = &promisedUnicode_;
    }
    if (promised == nullptr || !*promised) return true;
    *promised = false;
    if (sys::setClipboardData(format, *data)) return true;
    // The reader gets nothing: the next store raises it, as a store of its own that failed.
    renderRefused_ = true;
    renderError_ = sys::lastError();
    return false;
}

void TClipboard::renderFormat(UINT format) {
    // The reader holds the clipboard open: its window names its program. A reader that named no
    // window is nobody's in particular.
    const HWND window = sys::clipboardOpenWindow();
    Reader reader;
    if (window != nullptr) {
        reader.process = sys::windowProcessId(window);
        reader.thread = sys::windowThreadId(window);
        // The reading thread is inside its paste: its focus is the field the text goes to.
        reader.focus = sys::focusedWindow(window);
    }
    // A reader given nothing took no text: its paste must not count as taken.
    if (!giveFormat(format)) return;
    try {
        readers_.push_back(reader);
    } catch (...) {
        // No room to note the reader: the paste then settles by the target going past it.
    }
}

void TClipboard::renderAllFormats() {
    if (!ansiPromised_ && !unicodePromised_) return;
    // The owner is going away: a try or two more than a paste waits, since nobody else will give
    // the text afterwards.
    for (int tried = 1; !sys::openClipboard(owner_); ++tried) {
        if (tried == openTries) return;
        sys::retryPause(retryPauseMs);
    }
    // Another program may have emptied it and put its own content there meanwhile.
    if (sys::clipboardOwner() == owner_) {
        giveFormat(CF_TEXT);
        giveFormat(CF_UNICODETEXT);
    }
    sys::closeClipboard();
}

void TClipboard::forgetPromise() noexcept {
    ansiPromised_ = unicodePromised_ = false;
    readers_.clear();
}
