// Zorvel on a system whose ANSI code page is not 932, or in a folder whose name no code page holds,
// on the simulated system: the files are found wherever the executable is, and a message shows
// what it embeds (a journal field, a path) as the characters it holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/exception.h"
#include "main_window_clipboard.h"
#include "run/entry_run.h"
#include "run/run_setup.h"
#include "simulated/simulated_system.h"
#include "tests/common/expected_text.h"
#include "text/message_text.h"
#include "text/str_to_int.h"
#include "trace_steps.h"

namespace {

const HWND owner = reinterpret_cast<HWND>(std::uintptr_t{0x5a0});
const RecordedPositions bothRecorded{100, 200, 300, 400};
using trace_steps::target;

// "𠮷田 한국": 𠮷 is a surrogate pair; neither it nor Hangul is in code page 932 or 1252.
const std::u16string folder = u"C:\\Users\\\U00020BB7\u7530 \ud55c\uad6d";

class AnsiCodePage : public ::testing::Test {
protected:
    void SetUp() override { sim::reset(); }
    void TearDown() override { sim::reset(); }
};

// Under every code page the run finds both files beside an executable in such a folder, and a
// missing settings file is reported as missing, not the journal.
TEST_F(AnsiCodePage, FolderOutsideEveryCodePageIsFound) {
    for (UINT codePage : {932u, 1252u, 65001u}) {
        sim::reset();
        sim::setAnsiCodePage(codePage);
        sim::setModuleFileName(folder + u"\\Zorvel.exe");
        sim::addFile(folder + u"\\journal.txt", "");
        runEntry(owner, bothRecorded, target, trace_steps::freshMemory(),
                 main_window::freshClipboard(owner));
        ASSERT_FALSE(sim::trace().empty());
        EXPECT_EQ(sim::trace().back().op, sim::Op::messageBox) << codePage;
        EXPECT_EQ(sim::trace().back().wideText, texts_utf16::settingsMissing) << codePage;

        sim::addFile(folder + u"\\conf.txt", "type\r\n");
        const std::optional<PreparedRun> run = prepareRun(owner, bothRecorded);
        ASSERT_TRUE(run.has_value()) << codePage;
        EXPECT_EQ(run->journalPath, folder + u"\\journal.txt") << codePage;
        EXPECT_EQ(run->typeText, "type") << codePage;
    }
}

struct InsertCase {
    const char* name;
    UINT codePage;
    std::string field;
    std::u16string shown;
};

// A journal field that is not a number is shown as the characters it holds in the system's code
// page, including those code page 932 lacks; bytes that are no character show as U+FFFD.
TEST_F(AnsiCodePage, BadNumberIsShownAsItsCharacters) {
    const InsertCase cases[] = {
        {"932, a 0x5C trail byte", 932, "\x95\x5c", u"\u8868"},
        {"932, a byte that is no character", 932, "1\x81", u"1\ufffd"},
        {"ASCII", 1252, "12a", u"12a"},
        {"1252, a letter 932 lacks", 1252, "9\xe9", u"9\u00e9"},
        {"1252, the euro sign", 1252, "\x80", u"\u20ac"},
        {"UTF-8, Japanese, a letter 932 lacks and 𠮷", 65001,
         "\xe4\xbb\x95\xc3\xa9\xf0\xa0\xae\xb7", u"\u4ed5\u00e9\U00020BB7"},
        {"UTF-8, a byte that is no character", 65001, "1\xff", u"1\ufffd"},
    };
    for (const InsertCase& c : cases) {
        sim::setAnsiCodePage(c.codePage);
        try {
            StrToInt(c.field);
            ADD_FAILURE() << c.name << ": converted";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), expected::message(texts_utf16::notAnInteger, c.shown))
                << c.name;
        }
    }
}

// Whatever is ASCII needs no question to the system: the trace of a run stays as it was.
TEST_F(AnsiCodePage, AsciiTextNeedsNoConversion) {
    sim::setAnsiCodePage(1252);
    EXPECT_EQ(fromAnsi("C:\\Zorvel\\12a"), u"C:\\Zorvel\\12a");
    EXPECT_TRUE(sim::trace().empty());
    EXPECT_EQ(fromAnsi("caf\xe9"), u"caf\u00e9");
    EXPECT_EQ(sim::describedTrace(),
              (std::vector<std::string>{"ansiCodePage -> 1252", "toUtf16 1252 caf\\xe9"}));
}

// The path goes into the message as the system gave it.
TEST_F(AnsiCodePage, FileThatCannotBeOpenedIsShownWithItsPathExactly) {
    for (const std::u16string& at : {folder, std::u16string(u"C:\\Caf\u00e9")}) {
        sim::reset();
        sim::setAnsiCodePage(1252);
        sim::setModuleFileName(at + u"\\Zorvel.exe");
        sim::addFile(at + u"\\journal.txt", "");
        sim::addFile(at + u"\\conf.txt", "type");
        sim::holdFileForWriting(at + u"\\conf.txt", true);
        try {
            runEntry(owner, bothRecorded, target, trace_steps::freshMemory(),
                     main_window::freshClipboard(owner));
            ADD_FAILURE() << "no error";
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.Message(),
                      expected::message(texts_utf16::cannotOpenFile, at + u"\\conf.txt"));
        }
    }
}

}  // namespace
