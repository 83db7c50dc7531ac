// The number form of the journal's count fields.
#include <gtest/gtest.h>

#include <string>

#include "base/exception.h"
#include "tests/common/expected_text.h"
#include "text/str_to_int.h"

namespace {

struct Accepted {
    const char* text;
    std::int32_t value;
};

TEST(StrToInt, AcceptsDecimalWithLeadingSpacesSignAndZeros) {
    const Accepted cases[] = {
        {"0", 0},
        {"3", 3},
        {"-7", -7},
        {"+12", 12},
        {"   42", 42},
        {"  -0", 0},
        {"007", 7},
        {"000000000000000000002147483647", 2147483647},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"1000", 1000},
    };
    for (const Accepted& c : cases) {
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    }
}

TEST(StrToInt, RefusesEverythingElseNamingTheText) {
    const char* const cases[] = {
        "",
        "   ",
        "-",
        "+",
        "+-1",
        "--1",
        "1 ",
        " 1 ",
        "\t1",
        "1\t",
        "1a",
        "1.0",
        "1,000",
        "0x10",
        "$10",
        "- 1",
        "2147483648",
        "-2147483649",
        "21474836470",   // in range but for one more digit
        "-21474836480",  // the lowest value and one more digit
        "99999999999999999999999999",
        "-99999999999999999999999999",
    };
    for (const char* text : cases) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted: '" << text << "'";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(),
                      expected::message(texts_utf16::notAnInteger, expected::ascii(text)))
                << text;
        }
    }
}

// A text of the system's code page (932 here) is shown as the characters it holds.
TEST(StrToInt, NamesATextOfTheCodePageByItsCharacters) {
    try {
        StrToInt("\x82\x50");  // a full-width digit
        ADD_FAILURE() << "accepted a full-width digit";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), expected::message(texts_utf16::notAnInteger, u"\uff11"));
    }
}

}  // namespace
