// What our messages need of the system's code pages, the same in the simulation and on Windows:
// UTF-16 in a code page with no look-alike substitutes, and which bytes start a double-byte
// character.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/system.h"

namespace {

using namespace std::string_view_literals;

struct FromUtf16 {
    const char* name;
    UINT codePage;
    std::u16string_view text;
    std::string_view bytes;
};

TEST(CodePages, ConvertFromUtf16WithoutLookAlikes) {
    const FromUtf16 table[] = {
        {"empty", 932, u""sv, ""sv},
        {"partition", 932, u"\u4ed5\u5207"sv, "\x8e\x64\x90\xd8"sv},
        {"0x5C as a trail byte", 932, u"C:\\\u8868"sv, "C:\\\x95\x5c"sv},
        {"Latin that 932 has", 932, u"\u00a7\u00b1\u00d7"sv, "\x81\x98\x81\x7d\x81\x7e"sv},
        // Best fit would make it "e": a letter that was never there.
        {"Latin that 932 lacks", 932, u"caf\u00e9"sv, "caf?"sv},
        {"Latin", 1252, u"caf\u00e9 \u20ac"sv, "caf\xe9 \x80"sv},
        {"Japanese in 1252", 1252, u"\u4ed5"sv, "?"sv},
        {"UTF-8", 65001, u"\u4ed5\u00e9"sv, "\xe4\xbb\x95\xc3\xa9"sv},
    };
    for (const FromUtf16& c : table) {
        EXPECT_EQ(sys::fromUtf16(c.codePage, c.text), c.bytes) << c.name;
    }
}

// Code page 932 leads with 0x81 to 0x9F and 0xE0 to 0xFC; 1252 and UTF-8 never. CP_ACP is 932
// here: Wine's Japanese locale, and the simulation's default.
TEST(CodePages, LeadBytes) {
    for (unsigned value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        const bool lead932 = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        EXPECT_EQ(sys::isLeadByte(932, byte), lead932) << value;
        EXPECT_EQ(sys::isLeadByte(CP_ACP, byte), lead932) << value;
        EXPECT_FALSE(sys::isLeadByte(1252, byte)) << value;
        EXPECT_FALSE(sys::isLeadByte(CP_UTF8, byte)) << value;
    }
}

}  // namespace
