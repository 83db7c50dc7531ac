// The tool's texts as the system shows them, in UTF-16, the same natively (glibc's tables) and on
// Windows (the system's own): our own words from code page 932, and what a message embeds as it
// came.
#include <gtest/gtest.h>

#include <string>

#include "tests/common/expected_text.h"
#include "text/message_text.h"
#include "texts_utf16.h"

namespace {

// Every text of ours reads as the build's own conversion of it: the system agrees with iconv on
// each character (no JIS look-alike where Microsoft's code page 932 maps another).
TEST(MessageText, EveryTextOfOursReadsAsWritten) {
    for (const texts_utf16::Text& text : texts_utf16::all) {
        EXPECT_EQ(fromCp932(text.cp932), text.utf16) << text.name;
    }
}

// Bytes that code page 932 does not define are no error: the text is shown with the system's
// replacement character in their place, and the rest as written.
TEST(MessageText, BytesCodePage932LacksBecomeAReplacementCharacter) {
    for (const char* bytes : {"\x81", "a\x85\x40z", "\xfd"}) {
        const std::u16string text = fromCp932(bytes);
        ASSERT_FALSE(text.empty()) << bytes;
        EXPECT_NE(text.find_first_not_of(u"az"), std::u16string::npos) << bytes;
        EXPECT_EQ(text.front() == u'a', bytes[0] == 'a') << bytes;
    }
}

TEST(MessageText, AnInsertGoesInAsItCame) {
    // A path with characters outside code page 932 (𠮷, Hangul) and an ANSI text (here 932).
    const std::u16string path = u"C:\\\U00020BB7\u7530 \ud55c\uad6d\\conf.txt";
    EXPECT_EQ(formatMessage(texts::cannotOpenFile, path),
              expected::message(texts_utf16::cannotOpenFile, path));
    EXPECT_EQ(formatMessage(texts::notAnInteger, fromAnsi("\x82\x50x")),
              expected::message(texts_utf16::notAnInteger, u"\uff11x"));
    EXPECT_EQ(formatMessage(texts::notAnInteger, u""),
              expected::message(texts_utf16::notAnInteger, u""));
}

}  // namespace
