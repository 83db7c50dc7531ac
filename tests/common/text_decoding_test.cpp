// Which encoding a text file is read in, each file on its own: byte-order marks, UTF-8 without
// one, and everything else as the ANSI bytes it always was; and the lines a mark's encoding
// cannot read, or that hold a NUL character, named by their number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/exception.h"
#include "text/string_list.h"
#include "text/text_decoding.h"
#include "texts_utf16.h"

namespace {

using namespace std::string_literals;

// UTF-16 units as the file's bytes, the low byte first or the high byte first.
std::string utf16Bytes(std::u16string_view units, bool lowByteFirst) {
    std::string bytes;
    for (char16_t unit : units) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += lowByteFirst ? low : high;
        bytes += lowByteFirst ? high : low;
    }
    return bytes;
}
const std::string utf8Mark = "\xEF\xBB\xBF";

std::string le(std::u16string_view units) { return "\xFF\xFE"s + utf16Bytes(units, true); }
std::string be(std::u16string_view units) { return "\xFE\xFF"s + utf16Bytes(units, false); }

struct DecisionCase {
    const char* name;
    std::string bytes;
    UINT codePage;
    std::vector<std::string> lines;  // as UTF-8, or the ANSI bytes as they stand
};

TEST(TextDecoding, TheMarkOrTheBytesDecideTheEncoding) {
    const DecisionCase cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF仕切\r\nx", CP_UTF8, {"仕切", "x"}},
        {"UTF-16 LE mark", le(u"仕切\r\nx"), CP_UTF8, {"仕切", "x"}},
        {"UTF-16 BE mark", be(u"仕切\r\nx"), CP_UTF8, {"仕切", "x"}},
        {"UTF-8 without a mark", "3\t1\t振替\t€\r\n", CP_UTF8, {"3\t1\t振替\t€"}},
        {"a character beyond the BMP, UTF-8", "𠮷\n", CP_UTF8, {"𠮷"}},
        {"a character beyond the BMP, UTF-16", le(u"a𠮷b"), CP_UTF8, {"a𠮷b"}},
        {"invalid UTF-8 without a mark: ANSI bytes",
         "caf\xE9\r\nna\xEFve",
         CP_ACP,
         {"caf\xE9", "na\xEFve"}},
        {"ASCII only: ANSI", "3\t1\tA\tB\tC\r\n", CP_ACP, {"3\t1\tA\tB\tC"}},
        // ﾌﾘｶｴ and 振替 in Shift-JIS.
        {"Shift-JIS half-width katakana",
         "\xCC\xD8\xB6\xB4\t\xCC\xD8",
         CP_ACP,
         {"\xCC\xD8\xB6\xB4\t\xCC\xD8"}},
        {"Shift-JIS kanji", "3\t1\t\x90\x55\x91\xD6\r\n", CP_ACP, {"3\t1\t\x90\x55\x91\xD6"}},
        {"an overlong form (C0 80): ANSI", "a\xC0\x80", CP_ACP, {"a\xC0\x80"}},
        {"a surrogate in UTF-8 (ED A0 80): ANSI", "a\xED\xA0\x80", CP_ACP, {"a\xED\xA0\x80"}},
        {"an overlong four-byte form (F0 8F BF BF): ANSI",
         "a\xF0\x8F\xBF\xBF",
         CP_ACP,
         {"a\xF0\x8F\xBF\xBF"}},
        {"beyond U+10FFFF (F4 90 80 80): ANSI", "a\xF4\x90\x80\x80", CP_ACP, {"a\xF4\x90\x80\x80"}},
        {"U+10FFFF (F4 8F BF BF): UTF-8", "a\xF4\x8F\xBF\xBF", CP_UTF8, {"a\xF4\x8F\xBF\xBF"}},
        {"a sequence cut short at the end: ANSI", "ab\xE4\xBB", CP_ACP, {"ab\xE4\xBB"}},
        {"every line end in UTF-16 LE",
         le(u"a\r\nb\nc\rd\n\re\r\n"),
         CP_UTF8,
         {"a", "b", "c", "d", "", "e"}},
        {"every line end in UTF-16 BE",
         be(u"a\r\nb\nc\rd\n\re\r\n"),
         CP_UTF8,
         {"a", "b", "c", "d", "", "e"}},
        {"only the UTF-8 mark", "\xEF\xBB\xBF", CP_UTF8, {}},
        {"only the UTF-16 LE mark", "\xFF\xFE", CP_UTF8, {}},
        {"only the UTF-16 BE mark", "\xFE\xFF", CP_UTF8, {}},
        {"the mark only at the start", "a\xEF\xBB\xBF", CP_UTF8, {"a\xEF\xBB\xBF"}},
    };
    for (const DecisionCase& c : cases) {
        TStringList list;
        list.SetText(c.bytes);
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < list.Count(); ++i) lines.emplace_back(list.Strings(i));
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(list.CodePage(), c.codePage) << c.name;
    }
}

struct UnreadableCase {
    const char* name;
    std::string bytes;
    std::u16string message;
    std::size_t line;
};

TEST(TextDecoding, ALineItsEncodingCannotReadIsNamed) {
    const std::u16string utf8(texts_utf16::unreadableUtf8);
    const std::u16string utf16(texts_utf16::unreadableUtf16);
    const std::u16string nul(texts_utf16::nulCharacter);
    const UnreadableCase cases[] = {
        {"Shift-JIS after the UTF-8 mark", utf8Mark + "a\r\n\x90\x55\x91\xD6", utf8, 2},
        {"a continuation byte alone, line 3 after CR LF, LF", utf8Mark + "a\r\nb\n\x80", utf8, 3},
        {"a sequence cut short at the end", utf8Mark + "a\r\xE4\xBB", utf8, 2},
        {"a surrogate in UTF-8", "\xEF\xBB\xBF\xED\xB0\x80", utf8, 1},
        {"an odd byte count", le(u"a\r\nb") + "x", utf16, 2},
        {"an odd byte count after a line end", be(u"a\r\n") + "x", utf16, 2},
        {"one byte after the mark", "\xFF\xFE"s + "a", utf16, 1},
        {"a high surrogate before a letter", le(u"ok\n\xD842x"), utf16, 2},
        {"a high surrogate at the end", be(u"a\r\r\xD842"), utf16, 3},
        {"a low surrogate alone", le(u"\xDFB7"), utf16, 1},
        {"two high surrogates", le(u"\xD842\xD842\xDFB7"), utf16, 1},
        // Every byte is read: a NUL is named, and the lines after it are not lost.
        {"NUL mid-line in ANSI text", "a\nb\0c\nd"s, nul, 2},
        {"NUL in UTF-8 without a mark", "振替\r\n仕\0切\r\n"s, nul, 2},
        {"NUL in Shift-JIS", "\x90\x55\x91\xD6\r\n\x90\x55\0\x91\xD6"s, nul, 2},
        {"NUL in the last line, UTF-8 mark", utf8Mark + "a\r\nb\r\nc\0"s, nul, 3},
        {"NUL first", "\0abc"s, nul, 1},
        {"NUL alone on a line", "a\n\0\nb\n"s, nul, 2},
        {"NUL right after CR is on the next line", "a\r\0\nb"s, nul, 2},
        {"NUL inside UTF-16 LE", le(u"a\r\nb\0c\r\nd"s), nul, 2},
        {"NUL inside UTF-16 BE", be(u"a\r\nb\r\nc\0"s), nul, 3},
        // Without a mark nothing tells UTF-16: its NUL high (or low) bytes name the line.
        {"UTF-16 LE without a mark", utf16Bytes(u"3\t1\tA\r\n", true), nul, 1},
        {"UTF-16 BE without a mark", utf16Bytes(u"3\t1\tA\r\n", false), nul, 1},
        // No NUL in the units of 振替: the first is the high byte of the CR, after its line end.
        {"UTF-16 LE without a mark, no ASCII in line 1", utf16Bytes(u"振替\r\nx", true), nul, 2},
        // The first fault in the file is named.
        {"invalid UTF-8 before a NUL", utf8Mark + "\xFF\r\n\0"s, utf8, 1},
        {"a NUL before invalid UTF-8", utf8Mark + "a\0\r\n\xFF"s, nul, 1},
        {"a NUL before an odd byte", le(u"a\0"s) + "x", nul, 1},
        {"a lone surrogate before a NUL", le(u"\xD842\r\n\0"s), utf16, 1},
    };
    for (const UnreadableCase& c : cases) {
        TStringList list;
        list.SetText("kept\r\n");
        try {
            list.SetText(c.bytes);
            ADD_FAILURE() << c.name << ": read without an error";
        } catch (const EUnreadableText& error) {
            EXPECT_EQ(error.Message(), c.message) << c.name;
            EXPECT_EQ(error.Line(), c.line) << c.name;
        }
        EXPECT_EQ(list.Count(), 0u) << c.name;
    }
}

// The run's memory tells a file by its bytes as they were, its mark included.
TEST(TextDecoding, TheFingerprintIsOfTheRawBytes) {
    TStringList marked;
    marked.SetText(utf8Mark + "a\r\n");
    TStringList unmarked;
    unmarked.SetText("a\r\n");
    EXPECT_NE(marked.Fingerprint(), unmarked.Fingerprint());
    EXPECT_EQ(marked.Fingerprint(), fingerprintOf(utf8Mark + "a\r\n"));
    TStringList utf16;
    utf16.SetText(le(u"a\r\nb"));
    EXPECT_EQ(utf16.Fingerprint(), fingerprintOf(le(u"a\r\nb")));
}

}  // namespace
