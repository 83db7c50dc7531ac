// What a field must hold after a paste or Down presses: the rules the read-back decides by.
#include <gtest/gtest.h>

#include <string>

#include "run/field_rules.h"

namespace {

TEST(FieldRules, WhetherAPasteArrived) {
    const FieldText empty{u"", 0, 0};
    const FieldText kept{u"\x58f2\x5374 ", 3, 3};            // 売却 , caret after it
    const FieldText keptAllSelected{u"\x58f2\x5374", 0, 2};  // selected as a dialog does
    const FieldText editor{u"A\tB", 2, 2};                   // caret between the Tab and B
    struct Case {
        const char* name;
        std::u16string sent;
        const FieldText* before;
        bool laterPaste;
        std::u16string after;
        Arrival arrival;
    };
    const Case cases[] = {
        {"as sent", u"abc", &empty, false, u"abc", Arrival::arrived},
        {"upper-cased by the form", u"abc", &empty, false, u"ABC", Arrival::arrived},
        {"half-width by the form", u"\xff21\xff11", &empty, false, u"A1", Arrival::arrived},
        {"cut by a limit", u"abcdef", &empty, false, u"abcd", Arrival::differs},
        {"appended to a kept text", u"X", &kept, false, u"\x58f2\x5374 X", Arrival::differs},
        {"replacing a selected kept text", u"X", &keptAllSelected, false, u"X", Arrival::arrived},
        {"not in yet", u"abc", &empty, false, u"", Arrival::untouched},
        {"into an editor at its caret", u"xy", &editor, true, u"A\txyB", Arrival::arrived},
        {"into an editor, the next Tab read too", u"xy", &editor, true, u"A\txy\tB",
         Arrival::arrived},
        {"a Tab elsewhere", u"xy", &editor, true, u"A\t\txyB", Arrival::differs},
        {"into an editor elsewhere", u"xy", &editor, true, u"xyA\tB", Arrival::differs},
        {"no earlier text known", u"abc", nullptr, false, u"abc", Arrival::arrived},
        {"no earlier text known, other text", u"abc", nullptr, false, u"old abc", Arrival::differs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(arrivalOf(c.sent, c.before, c.laterPaste, c.after), c.arrival) << c.name;
    }
}

TEST(FieldRules, WhereDownPressesLeaveAList) {
    struct Case {
        int before, presses, count, after;
    };
    const Case cases[] = {
        {0, 0, 16, 0},  {0, 3, 16, 3},   {2, 3, 16, 5},   {-1, 1, 16, 0}, {-1, 0, 16, -1},
        {-1, 4, 16, 3}, {14, 5, 16, 15}, {15, 1, 16, 15}, {0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(selectionAfterPresses(c.before, c.presses, c.count), c.after)
            << c.before << " " << c.presses << " " << c.count;
    }
}

TEST(FieldRules, NoticeTextsAreShortenedPast60Characters) {
    EXPECT_EQ(shortenedForNotice(std::u16string(60, u'a')), std::u16string(60, u'a'));
    EXPECT_EQ(shortenedForNotice(std::u16string(61, u'a')), std::u16string(60, u'a') + u"\u2026");
    // A character outside the basic plane is not cut in half.
    const std::u16string pairs = std::u16string(59, u'a') + u"\U00020BB7\U00020BB7";
    EXPECT_EQ(shortenedForNotice(pairs), std::u16string(59, u'a') + u"\u2026");
}

}  // namespace
