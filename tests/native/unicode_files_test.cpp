// Runs on the simulated system with the two files in UTF-8 or UTF-16: every text reaches the
// clipboard exactly as Unicode, characters outside code page 932 included; a line the file's
// encoding cannot read, a NUL character in any encoding, and a bad number in such a file, end the
// run before anything is sent.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/exception.h"
#include "main_window_clipboard.h"
#include "run/entry_run.h"
#include "simulated/simulated_system.h"
#include "tests/common/expected_text.h"
#include "texts_utf16.h"
#include "trace_steps.h"

namespace {

using namespace trace_steps;
using namespace std::string_literals;

const std::string journal = "C:\\Zorvel\\journal.txt";
const std::string conf = "C:\\Zorvel\\conf.txt";
const std::string utf8Mark = "\xEF\xBB\xBF";

std::string utf16LittleEndian(std::u16string_view units) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Every text the run put on the clipboard as Unicode, in order.
std::vector<std::u16string> unicodePuts() {
    std::vector<std::u16string> puts;
    for (const sim::Event& event : sim::trace()) {
        if (event.op != sim::Op::setClipboardData || event.value != CF_UNICODETEXT) continue;
        std::u16string text(event.text.size() / sizeof(char16_t), u'\0');
        std::memcpy(text.data(), event.text.data(), text.size() * sizeof(char16_t));
        puts.push_back(text.substr(0, text.find(u'\0')));
    }
    return puts;
}

// The message the run ended with before sending anything, or an empty text.
std::u16string runEndingWithAnError() {
    try {
        runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
    } catch (const Exception& error) {
        return error.Message();
    }
    return {};
}

class UnicodeFiles : public ::testing::Test {
protected:
    void SetUp() override {
        sim::reset();
        sim::setClipboardText("before the run");
    }

    // Nothing sent, no clipboard call, the clipboard as it was, no wait, no box.
    static void expectNothingDone(const std::string& name) {
        for (const sim::Event& event : sim::trace()) {
            EXPECT_TRUE(event.op != sim::Op::sendInput && event.op != sim::Op::openClipboard &&
                        event.op != sim::Op::sleep && event.op != sim::Op::messageBox)
                << name << ": " << event.describe();
        }
        EXPECT_EQ(sim::clipboardText(), "before the run") << name;
    }
};

TEST_F(UnicodeFiles, EveryTextReachesTheClipboardExactly) {
    // A UTF-16 settings file and a UTF-8 journal without a mark, every text with characters that
    // code page 932 lacks: one beyond the BMP (a surrogate pair), Hangul, the euro sign.
    sim::addFile(conf, utf16LittleEndian(u"Überweisung 𠮷\r\nignored\r\n"));
    sim::addFile(journal, "2\t1\t𠮷野家\t한국어 €\tﾃｽﾄ ✓ 𩸽\r\n");
    runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));

    const JournalRecord record{2, 1, "𠮷野家", "한국어 €", "ﾃｽﾄ ✓ 𩸽"};
    EXPECT_TRUE(
        sameSteps(runSteps(), concat({initialWait,
                                      recordSteps("Überweisung 𠮷", record, CP_UTF8, CP_UTF8),
                                      {"completion message"}})));
    const std::vector<std::u16string> expected = {u"Überweisung 𠮷", u"𠮷野家", u"仕切",
                                                  u"한국어 €", u"ﾃｽﾄ ✓ 𩸽"};
    EXPECT_EQ(unicodePuts(), expected);
    EXPECT_EQ(sim::clipboardUnicodeText(), u"ﾃｽﾄ ✓ 𩸽");
}

TEST_F(UnicodeFiles, AnUnreadableLineEndsTheRunBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        std::string settings;
        std::string journal;
        std::u16string message;
    };
    const std::u16string utf8(texts_utf16::unreadableUtf8);
    const std::u16string utf16(texts_utf16::unreadableUtf16);
    const auto journalLine = [](const char* n) {
        return u"\n" + expected::message(texts_utf16::journalLine, expected::ascii(n));
    };
    const auto settingsLine = [](const char* n) {
        return u"\n" + expected::message(texts_utf16::settingsLine, expected::ascii(n));
    };
    const Case cases[] = {
        {"Shift-JIS in line 3 of a UTF-8 journal with a mark", "T\r\n",
         utf8Mark + "1\t1\tA\tB\tC\r\n1\t1\tD\tE\tF\r\n1\t1\t\x90\x55\x91\xD6\tG\tH\r\n",
         utf8 + journalLine("3")},
        {"an odd byte count in a UTF-16 journal", "T\r\n",
         utf16LittleEndian(u"1\t1\tA\tB\tC\r\n1\t1\tD\tE\tF") + "x", utf16 + journalLine("2")},
        {"an unpaired surrogate in line 2 of a UTF-16 settings file",
         utf16LittleEndian(u"T\r\n\xD842x\r\n"), "1\t1\tA\tB\tC\r\n", utf16 + settingsLine("2")},
        {"invalid UTF-8 in a settings file with a mark", "\xEF\xBB\xBF\x8E\x64\r\n",
         "1\t1\tA\tB\tC\r\n", utf8 + settingsLine("1")},
    };
    for (const Case& c : cases) {
        SetUp();
        sim::addFile(conf, c.settings);
        sim::addFile(journal, c.journal);
        EXPECT_EQ(runEndingWithAnError(), c.message) << c.name;
        expectNothingDone(c.name);
    }
}

// Every byte of both files is read: a NUL character, in any encoding and on any line, is named
// with its line, and nothing is sent; before, the text ended at the NUL and the run completed.
TEST_F(UnicodeFiles, ANulCharacterEndsTheRunBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        std::string settings;
        std::string journal;
        std::u16string message;
    };
    const std::u16string nul(texts_utf16::nulCharacter);
    const auto journalLine = [](const char* n) {
        return u"\n" + expected::message(texts_utf16::journalLine, expected::ascii(n));
    };
    const auto settingsLine = [](const char* n) {
        return u"\n" + expected::message(texts_utf16::settingsLine, expected::ascii(n));
    };
    const std::string record = "1\t1\tA\tB\tC\r\n";
    const Case cases[] = {
        {"journal in UTF-8, line 2", "T\r\n", record + "1\t1\t振替\0\tB\tC\r\n"s + record,
         nul + journalLine("2")},
        {"journal in Shift-JIS, line 2", "T\r\n", record + "1\t1\t\x90\x55\0\x91\xD6\tB\tC\r\n"s,
         nul + journalLine("2")},
        {"journal in UTF-16, line 2", "T\r\n",
         utf16LittleEndian(u"1\t1\tA\tB\tC\r\n1\t1\t仕\0切\tB\tC\r\n"s), nul + journalLine("2")},
        {"journal's last line, no line end after it", "T\r\n", record + record + "1\t1\tA\tB\tC\0"s,
         nul + journalLine("3")},
        {"journal in UTF-16 LE without a mark", "T\r\n",
         utf16LittleEndian(u"1\t1\tA\tB\tC\r\n").substr(2), nul + journalLine("1")},
        {"settings in UTF-8, line 1", "振\0替\r\n"s, record, nul + settingsLine("1")},
        {"settings starting with NUL", "\0type\r\n"s, record, nul + settingsLine("1")},
        {"settings' unused line 2", "T\r\n\0\r\n"s, record, nul + settingsLine("2")},
        {"settings in UTF-16", utf16LittleEndian(u"T\0ype\r\n"s), record, nul + settingsLine("1")},
        {"settings in UTF-16 LE without a mark", utf16LittleEndian(u"Type\r\n").substr(2), record,
         nul + settingsLine("1")},
        {"settings in UTF-16 BE without a mark", "\0T\0y\0p\0e\0\r\0\n"s, record,
         nul + settingsLine("1")},
    };
    for (const Case& c : cases) {
        SetUp();
        sim::addFile(conf, c.settings);
        sim::addFile(journal, c.journal);
        EXPECT_EQ(runEndingWithAnError(), c.message) << c.name;
        expectNothingDone(c.name);
    }
}

// The field is shown as the characters the file holds, not as its bytes in code page 932.
TEST_F(UnicodeFiles, ABadNumberShowsItsFieldExactly) {
    struct Case {
        const char* name;
        std::string journal;
        std::u16string field;
        std::u16string line;
    };
    const Case cases[] = {
        {"UTF-8 without a mark", "1\t1\tA\tB\tC\r\n𠮷3\t1\tA\tB\tC\r\n", u"𠮷3", u"2"},
        {"UTF-8 with a mark, full-width digits", utf8Mark + "1\t１\tA\r\n", u"１", u"1"},
        {"UTF-16", utf16LittleEndian(u"1\t1\tA\r\n1\t1\tB\r\n한\t1\tC\r\n"), u"한", u"3"},
    };
    for (const Case& c : cases) {
        SetUp();
        sim::addFile(conf, "T\r\n");
        sim::addFile(journal, c.journal);
        EXPECT_EQ(runEndingWithAnError(), expected::message(texts_utf16::notAnInteger, c.field) +
                                              u"\n" +
                                              expected::message(texts_utf16::journalLine, c.line))
            << c.name;
        expectNothingDone(c.name);
    }
}

}  // namespace
