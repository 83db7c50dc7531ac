#include "platform/clipboard.h"

#include <cstring>
#include <string>

#include "platform/exception.h"
#include "platform/message_text.h"
#include "platform/system.h"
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
    storeMarks();
}

void TClipboard::storeMarks() {
    for (UINT mark : marks_) setOpenClipboard(mark, dwordZero);
}

void TClipboard::SetTextBuf(std::string_view text) { SetTextBuf(text, ansiCodePage_); }

void TClipboard::SetTextBuf(std::string_view text, UINT codePage) {
    if (codePage == CP_ACP) codePage = ansiCodePage_;
    // UTF-8 bytes are no ANSI text, and a program reading CF_TEXT would show them as mojibake.
    const bool ansiBytes = codePage != CP_UTF8 || ansiCodePage_ == CP_UTF8;
    // Built before opening, so the clipboard is held only for the system calls.
    std::string bytes;
    bytes.reserve(text.size() + 1);
    bytes.append(text);
    bytes.push_back('\0');
    // Stored by us, so that Windows does not make it when the clipboard closes, from the code
    // page of whatever keyboard layout is active then.
    // A code page the system cannot convert from leaves that to Windows, as before.
    std::u16string unicode = sys::toUtf16(codePage, text);
    const bool hasUnicode = text.empty() || !unicode.empty();
    unicode.push_back(u'\0');
    const std::string_view unicodeBytes(reinterpret_cast<const char*>(unicode.data()),
                                        unicode.size() * sizeof(char16_t));
    const std::string locale = dwordBytes(locale_);

    open();
    ClipboardClose close;
    emptyOpenClipboard();
    // The marks go first: should a later store fail, no text is left on the clipboard unmarked.
    storeMarks();
    if (ansiBytes) setOpenClipboard(CF_TEXT, bytes);
    if (hasUnicode) setOpenClipboard(CF_UNICODETEXT, unicodeBytes);
    setOpenClipboard(CF_LOCALE, locale);
}
