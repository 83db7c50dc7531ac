// A file's bytes read into lines: the text is what glibc's iconv makes of the bytes after a
// UTF-16 or UTF-8 mark, or the bytes themselves without one; a mark's encoding that iconv cannot
// read, or a NUL character, is refused; no line holds CR or LF; and the lines joined with the
// line ends they had give back that text.
#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/exception.h"
#include "text/string_list.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// `bytes` in encoding `from` as encoding `to`, by glibc; nothing when it cannot read them all.
std::optional<std::string> iconvConverted(const char* from, const char* to,
                                          std::string_view bytes) {
    iconv_t conversion = iconv_open(to, from);
    require(conversion != reinterpret_cast<iconv_t>(-1));
    std::string out(bytes.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* next = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(conversion, &in, &inLeft, &next, &outLeft);
    iconv_close(conversion);
    if (done == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// glibc reads UTF-8 up to 0x7FFFFFFF; UTF-16 takes only what Unicode has, to U+10FFFF.
std::optional<std::string> checkedUtf8(std::string_view text) {
    if (!iconvConverted("UTF-8", "UTF-16LE", text)) return std::nullopt;
    return std::string(text);
}

bool isUtf8BeyondAscii(std::string_view text) {
    bool beyondAscii = false;
    for (char c : text) beyondAscii = beyondAscii || static_cast<unsigned char>(c) >= 0x80;
    return beyondAscii && checkedUtf8(text).has_value();
}

struct Expected {
    std::optional<std::string> text;  // nothing: a line cannot be read
    UINT codePage;
};

Expected withoutNul(Expected expected) {
    if (expected.text && expected.text->find('\0') != std::string::npos) expected.text.reset();
    return expected;
}

Expected expectedText(std::string_view bytes) {
    const bool littleEndian = bytes.substr(0, 2) == "\xFF\xFE";
    if (littleEndian || bytes.substr(0, 2) == "\xFE\xFF") {
        return withoutNul(
            {iconvConverted(littleEndian ? "UTF-16LE" : "UTF-16BE", "UTF-8", bytes.substr(2)),
             CP_UTF8});
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return withoutNul({checkedUtf8(bytes.substr(3)), CP_UTF8});
    return withoutNul({std::string(bytes), isUtf8BeyondAscii(bytes) ? CP_UTF8 : CP_ACP});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Expected expected = expectedText(bytes);
    TStringList lines;
    try {
        lines.SetText(bytes);
    } catch (const EUnreadableText& error) {
        require(!expected.text && error.Line() >= 1 && lines.Count() == 0);
        return 0;
    }
    require(expected.text.has_value() && lines.CodePage() == expected.codePage);
    require(lines.Fingerprint() == fingerprintOf(bytes));

    const std::string_view readable = *expected.text;
    std::size_t at = 0;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        const std::string_view line = lines.Strings(i);
        require(line.find_first_of("\r\n") == std::string_view::npos);
        require(readable.substr(at, line.size()) == line);
        at += line.size();
        // Each line but a last one cut short by the end is followed by its line end.
        if (at < readable.size()) {
            require(readable[at] == '\r' || readable[at] == '\n');
            at += readable.compare(at, 2, "\r\n") == 0 ? 2 : 1;
        }
    }
    require(at == readable.size());
    return 0;
}
