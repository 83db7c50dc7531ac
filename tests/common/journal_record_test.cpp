// Cutting a journal line into its five fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/exception.h"
#include "run/journal_record.h"
#include "tests/common/expected_text.h"
#include "text/message_text.h"
#include "text/string_list.h"

namespace {

TEST(CutField, YieldsFieldsThenTheRestThenEmptyTexts) {
    std::string line = "a\t\tb c\t";
    std::vector<std::string> fields;
    std::vector<std::string> rests;
    for (int i = 0; i < 5; ++i) {
        fields.push_back(cutField(line));
        rests.push_back(line);
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"a", "", "b c", "", ""}));
    EXPECT_EQ(rests, (std::vector<std::string>{"\tb c\t", "b c\t", "", "", ""}));
}

TEST(CutField, TakesALineWithoutTabWhole) {
    std::string line = " x y ";
    EXPECT_EQ(cutField(line), " x y ");
    EXPECT_EQ(line, "");
}

// The TABs are looked for sixteen bytes at a time, then one at a time: a TAB must be found at
// every offset of both steps (41 bytes reach both), among bytes one bit away from it (0x08, 0x0B,
// 0x89) and Shift-JIS bytes.
TEST(CutField, FindsTheTabAtEveryOffsetAmongNeighbouringBytes) {
    const std::string pattern =
        "\x08\x0b\x89\x88\x8b\x0d\x0a\x01\x29\x49\xff\x80\x95\x5c\x08\x89\x0b";
    const std::string filler = (pattern + pattern + pattern).substr(0, 41);
    for (std::size_t at = 0; at <= filler.size(); ++at) {
        std::string line = filler.substr(0, at) + "\t" + filler.substr(at) + "\t";
        EXPECT_EQ(cutField(line), filler.substr(0, at)) << "offset " << at;
        EXPECT_EQ(line, filler.substr(at) + "\t") << "offset " << at;
    }
}

struct RecordCase {
    const char* name;
    std::string line;
    std::int32_t firstDownCount, secondDownCount;
    std::string firstText, secondText, thirdText;
};

TEST(ReadJournalRecord, CutsFiveFields) {
    const RecordCase cases[] = {
        {"five fields", "3\t1\tA\tB\tC", 3, 1, "A", "B", "C"},
        {"six fields: the sixth is dropped", "3\t1\tA\tB\tC\tD", 3, 1, "A", "B", "C"},
        {"tab after the fifth field", "3\t1\tA\tB\tC\t", 3, 1, "A", "B", "C"},
        {"three fields", "0\t-2\tA", 0, -2, "A", "", ""},
        {"tab right after the fourth field", "3\t1\tA\tB\t", 3, 1, "A", "B", ""},
        {"two tabs among the texts", "3\t1\t\tB\tC", 3, 1, "", "B", "C"},
        {"blanks and Shift-JIS stay", " +5\t007\t A \t\x8e\x64\x90\xd8\t ", 5, 7, " A ",
         "\x8e\x64\x90\xd8", " "},
        {"many fields in one block of the scan", "1\t2\tA\tB\tC\tD\tE\tF\tG\tH", 1, 2, "A", "B",
         "C"},
        {"fields across blocks of the scan",
         "10\t20\t" + std::string(20, 'x') + "\tb\t" + std::string(30, 'y') + "\tz", 10, 20,
         std::string(20, 'x'), "b", std::string(30, 'y')},
    };
    for (const RecordCase& c : cases) {
        const JournalRecord record = readJournalRecord(c.line);
        EXPECT_EQ(record.firstDownCount, c.firstDownCount) << c.name;
        EXPECT_EQ(record.secondDownCount, c.secondDownCount) << c.name;
        EXPECT_EQ(record.firstText, c.firstText) << c.name;
        EXPECT_EQ(record.secondText, c.secondText) << c.name;
        EXPECT_EQ(record.thirdText, c.thirdText) << c.name;
        // The texts are the line's own bytes, not copies of them.
        if (!record.thirdText.empty()) {
            EXPECT_GE(record.thirdText.data(), c.line.data()) << c.name;
            EXPECT_LE(record.thirdText.data() + record.thirdText.size(),
                      c.line.data() + c.line.size())
                << c.name;
        }
    }
}

// A journal is read whole before anything of it is entered: every line once, or the first line
// that fails, named by its number in the file after the conversion's own message.
TEST(ReadJournal, EveryLineOrTheFirstBadOneByItsNumber) {
    struct Case {
        const char* name;
        std::string text;
        std::string badField;  // of the first bad line
        std::size_t badLine;   // counted from 1; 0 when every line converts
    };
    const Case cases[] = {
        {"all good", "3\t1\tA\r\n0\t2\tB\tC\r\n-1\t0\r\n", "", 0},
        {"the first line", "3x\t1\tA\r\n0\t2\tB\r\n", "3x", 1},
        {"a middle line", "3\t1\tA\r\n0\ty\tB\r\n1\tz\r\n", "y", 2},
        {"the last line", "3\t1\tA\r\n0\t2\tB\r\n1 \t2", "1 ", 3},
        {"an empty line", "3\t1\tA\r\n\r\n0\t2\tB\r\n", "", 2},
        {"an empty journal", "", "", 0},
    };
    for (const Case& c : cases) {
        TStringList lines;
        lines.SetText(c.text);
        try {
            const std::vector<JournalRecord> records = readJournal(lines);
            EXPECT_EQ(c.badLine, 0u) << c.name << ": read";
            ASSERT_EQ(records.size(), lines.Count()) << c.name;
            for (std::size_t i = 0; i < records.size(); ++i) {
                const JournalRecord one = readJournalRecord(lines.Strings(i));
                EXPECT_EQ(records[i].firstDownCount, one.firstDownCount) << c.name;
                EXPECT_EQ(records[i].thirdText, one.thirdText) << c.name;
            }
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(),
                      expected::message(texts_utf16::notAnInteger, expected::ascii(c.badField)) +
                          u"\n" +
                          expected::message(texts_utf16::journalLine,
                                            expected::ascii(std::to_string(c.badLine))))
                << c.name;
        }
    }
}

struct BadNumberCase {
    const char* name;
    std::string line;
    std::string namedField;
};

TEST(ReadJournalRecord, NamesTheFirstBadNumber) {
    const BadNumberCase cases[] = {
        {"empty line", "", ""},
        {"line starting with a tab", "\t1\tA\tB\tC", ""},
        {"two tabs after the first field", "3\t\tA\tB\tC", ""},
        {"both numbers bad names field 1", "x\ty\tA\tB\tC", "x"},
        {"trailing space after field 2", "3\t1 \tA", "1 "},
        {"byte-order mark before field 1",
         "\xEF\xBB\xBF"
         "3\t1\tA",
         "\xEF\xBB\xBF"
         "3"},
    };
    for (const BadNumberCase& c : cases) {
        try {
            readJournalRecord(c.line);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const EConvertError& error) {
            const std::u16string named = u"'" + fromAnsi(c.namedField) + u"' ";
            EXPECT_EQ(error.Message().substr(0, named.size()), named) << c.name;
        }
    }
}

}  // namespace
