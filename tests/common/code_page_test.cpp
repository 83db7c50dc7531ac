// Text in the system's code pages as UTF-16, the same in the simulation (glibc's tables) and on
// Windows (the system's own): the clipboard's Unicode text depends on it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "system/system.h"

namespace {

using namespace std::string_view_literals;

struct Conversion {
    const char* name;
    UINT codePage;
    std::string_view bytes;
    std::u16string_view text;
};

TEST(CodePages, ConvertToUtf16AsWindowsDoes) {
    const Conversion table[] = {
        {"empty", 932, ""sv, u""sv},
        {"partition", 932, "\x8e\x64\x90\xd8"sv, u"\u4ed5\u5207"sv},
        // 0x5C is a backslash in code page 932, also as the trail byte of a double-byte character.
        {"backslash", 932, "C:\\\x95\x5c\\"sv, u"C:\\\u8868\\"sv},
        {"half-width katakana", 932, "\xb1\xdd"sv, u"\uff71\uff9d"sv},
        // Where Microsoft's 932 differs from JIS X 0208 Shift-JIS: wave dash, minus, NEC and IBM
        // extensions.
        {"Microsoft mappings", 932, "\x81\x60\x81\x7c\x87\x40\xfa\x40"sv,
         u"\uff5e\uff0d\u2460\u2170"sv},
        {"NUL inside, none added", 932, "a\0b"sv, u"a\0b"sv},
        {"Latin", 1252, "caf\xe9 \x80\x9c"sv, u"caf\u00e9 \u20ac\u0153"sv},
        {"UTF-8", 65001, "\xe4\xbb\x95\xe5\x88\x87 \xc3\xa9"sv, u"\u4ed5\u5207 \u00e9"sv},
    };
    for (const Conversion& c : table) {
        EXPECT_EQ(sys::toUtf16(c.codePage, c.bytes), c.text) << c.name;
    }
}

}  // namespace
