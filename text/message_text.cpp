#include "text/message_text.h"

#include <algorithm>

#include "system/system.h"

namespace {

constexpr UINT shiftJis = 932;

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Every code page a Windows system uses reads ASCII as ASCII (code page 932's 0x5C is the
// backslash): such a text needs no question to the system.
std::u16string widened(std::string_view text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        wide.push_back(byte < 0x80 ? static_cast<char16_t>(byte) : u'\uFFFD');
    }
    return wide;
}

// A text that is not all ASCII, by the system's conversion.
std::u16string converted(UINT codePage, std::string_view text) {
    std::u16string wide = sys::toUtf16(codePage, text);
    return wide.empty() ? widened(text) : wide;
}

}  // namespace

std::u16string fromCp932(std::string_view text) {
    return isAscii(text) ? widened(text) : converted(shiftJis, text);
}

// The code page is asked for only when it matters.
std::u16string fromAnsi(std::string_view text) {
    return isAscii(text) ? widened(text) : converted(sys::ansiCodePage(), text);
}

std::u16string fromCodePage(std::string_view text, unsigned codePage) {
    if (codePage == CP_ACP) return fromAnsi(text);
    return isAscii(text) ? widened(text) : converted(codePage, text);
}

std::u16string formatMessage(std::string_view pattern, std::u16string_view insert) {
    return formatMessage(pattern, {insert});
}

std::u16string formatMessage(std::string_view pattern,
                             std::initializer_list<std::u16string_view> inserts) {
    std::u16string message = fromCp932(pattern);
    std::size_t from = 0;
    for (std::u16string_view insert : inserts) {
        const std::size_t at = message.find(u"%s", from);
        if (at == std::u16string::npos) break;
        message.replace(at, 2, insert);
        from = at + insert.size();
    }
    return message;
}

std::u16string decimal(std::uint64_t value) { return widened(std::to_string(value)); }
