#include "text/text_decoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view utf8Mark("\xEF\xBB\xBF");
constexpr std::string_view utf16LittleEndianMark("\xFF\xFE");
constexpr std::string_view utf16BigEndianMark("\xFE\xFF");

// A lead byte's continuation bytes lie in 80..BF, but for the second byte after E0 (no overlong
// form), ED (no surrogate), F0 (no overlong form) and F4 (nothing beyond U+10FFFF).
struct SecondByteRange {
    unsigned char low;
    unsigned char high;
};

SecondByteRange secondByteRange(unsigned char lead) {
    switch (lead) {
    case 0xE0:
        return {0xA0, 0xBF};
    case 0xED:
        return {0x80, 0x9F};
    case 0xF0:
        return {0x90, 0xBF};
    case 0xF4:
        return {0x80, 0x8F};
    default:
        return {0x80, 0xBF};
    }
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Where the first byte of `text` lies that begins no valid UTF-8 sequence, or the text's size.
// `beyondAscii` tells whether a sequence of more than one byte came before it.
std::size_t firstInvalidUtf8(std::string_view text, bool& beyondAscii) {
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    constexpr std::uint64_t highBits = 0x8080808080808080u;
    std::size_t at = 0;
    while (at < size) {
        // Runs of ASCII (digits, TABs, line ends) eight bytes a step.
        if (at + sizeof(std::uint64_t) <= size) {
            std::uint64_t word;
            std::memcpy(&word, bytes + at, sizeof word);
            if ((word & highBits) == 0) {
                at += sizeof word;
                continue;
            }
        }
        const unsigned char lead = bytes[at];
        if (lead < 0x80) {
            ++at;
            continue;
        }
        std::size_t length;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
        } else {
            return at;
        }
        if (size - at < length) return at;
        const SecondByteRange second = secondByteRange(lead);
        if (bytes[at + 1] < second.low || bytes[at + 1] > second.high) return at;
        for (std::size_t i = 2; i < length; ++i) {
            if (!isContinuation(bytes[at + i])) return at;
        }
        beyondAscii = true;
        at += length;
    }
    return size;
}

// The line, counted from 1, that the unit at `end` lies on: one more than the line ends before it,
// where CR LF is one line end, and a lone CR or LF one each. `unitAt(i)` gives unit i.
template <typename UnitAt>
std::size_t lineAt(std::size_t end, UnitAt unitAt) {
    std::size_t lineEnds = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const unsigned unit = unitAt(i);
        if (unit == '\r' || (unit == '\n' && (i == 0 || unitAt(i - 1) != '\r'))) ++lineEnds;
    }
    return lineEnds + 1;
}

bool startsWith(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

DecodedText readable(UINT codePage) {
    DecodedText decoded;
    decoded.codePage = codePage;
    return decoded;
}

DecodedText unreadable(std::string& bytes, std::size_t line, Unreadable why) {
    bytes.clear();
    return {CP_UTF8, line, why};
}

// UTF-16 after its mark, made UTF-8: one pass to check every unit and measure the UTF-8, one to
// write it, so that the decoded text takes no more memory than it needs.
DecodedText decodeUtf16(std::string& bytes, bool bigEndian) {
    const std::size_t byteCount = bytes.size() - utf16LittleEndianMark.size();
    const std::size_t unitCount = byteCount / 2;
    const auto* source =
        reinterpret_cast<const unsigned char*>(bytes.data()) + utf16LittleEndianMark.size();
    const auto unitAt = [source, bigEndian](std::size_t i) -> unsigned {
        const unsigned first = source[2 * i];
        const unsigned second = source[2 * i + 1];
        return bigEndian ? first << 8 | second : second << 8 | first;
    };
    const auto isLowSurrogate = [](unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };

    std::size_t utf8Size = 0;
    for (std::size_t at = 0; at < unitCount; ++at) {
        const unsigned unit = unitAt(at);
        if (unit == 0) {
            return unreadable(bytes, lineAt(at, unitAt), Unreadable::nul);
        } else if (unit < 0x80) {
            utf8Size += 1;
        } else if (unit < 0x800) {
            utf8Size += 2;
        } else if (unit < 0xD800 || unit > 0xDFFF) {
            utf8Size += 3;
        } else if (unit <= 0xDBFF && at + 1 < unitCount && isLowSurrogate(unitAt(at + 1))) {
            utf8Size += 4;
            ++at;
        } else {
            return unreadable(bytes, lineAt(at, unitAt), Unreadable::notUtf16);
        }
    }
    // A byte left over belongs to no character.
    if (byteCount % 2 != 0) {
        return unreadable(bytes, lineAt(unitCount, unitAt), Unreadable::notUtf16);
    }

    std::string text(utf8Size, '\0');
    std::size_t out = 0;
    const auto put = [&text, &out](unsigned value) { text[out++] = static_cast<char>(value); };
    for (std::size_t i = 0; i < unitCount; ++i) {
        unsigned code = unitAt(i);
        if (code >= 0xD800 && code <= 0xDBFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00);
            ++i;
        }
        if (code < 0x80) {
            put(code);
        } else if (code < 0x800) {
            put(0xC0 | code >> 6);
            put(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            put(0xE0 | code >> 12);
            put(0x80 | (code >> 6 & 0x3F));
            put(0x80 | (code & 0x3F));
        } else {
            put(0xF0 | code >> 18);
            put(0x80 | (code >> 12 & 0x3F));
            put(0x80 | (code >> 6 & 0x3F));
            put(0x80 | (code & 0x3F));
        }
    }
    bytes = std::move(text);
    return readable(CP_UTF8);
}

}  // namespace

DecodedText decodeFileText(std::string& bytes) {
    if (startsWith(bytes, utf16LittleEndianMark)) return decodeUtf16(bytes, false);
    if (startsWith(bytes, utf16BigEndianMark)) return decodeUtf16(bytes, true);

    const bool marked = startsWith(bytes, utf8Mark);
    if (marked) bytes.erase(0, utf8Mark.size());
    const auto byteAt = [&bytes](std::size_t i) -> unsigned {
        return static_cast<unsigned char>(bytes[i]);
    };
    // The first fault in the file is named: bytes UTF-8 cannot read before a NUL, or the NUL.
    const std::size_t nul = std::min(bytes.find('\0'), bytes.size());
    bool beyondAscii = false;
    const std::size_t invalid =
        firstInvalidUtf8(std::string_view(bytes).substr(0, nul), beyondAscii);
    if (marked && invalid < nul) {
        return unreadable(bytes, lineAt(invalid, byteAt), Unreadable::notUtf8);
    }
    if (nul < bytes.size()) return unreadable(bytes, lineAt(nul, byteAt), Unreadable::nul);
    if (marked) return readable(CP_UTF8);
    // Shift-JIS text is valid UTF-8 only by rare accident: kana and most kanji make it invalid.
    const bool utf8 = invalid == bytes.size() && beyondAscii;
    return readable(utf8 ? CP_UTF8 : CP_ACP);
}
