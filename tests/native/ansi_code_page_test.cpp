// The system's ANSI code page on the simulated system, where it is not 932: the executable's
// folder is found with that code page's own lead bytes, and a text of that code page put into one
// of our messages is converted to code page 932 first.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/exception.h"
#include "platform/file_paths.h"
#include "platform/simulated_system.h"
#include "platform/str_to_int.h"
#include "run/entry_run.h"
#include "run/run_setup.h"
#include "texts_cp932.h"

namespace {

const HWND owner = reinterpret_cast<HWND>(std::uintptr_t{0x5a0});
constexpr RecordedPositions bothRecorded{100, 200, 300, 400};

// ツ in UTF-8: its last byte, 0x84, would start a character in code page 932.
const std::string tsuUtf8 = "\xe3\x83\x84";

std::string message(std::string_view pattern, std::string_view cp932Insert) {
    std::string text(pattern);
    text.replace(text.find("%s"), 2, cp932Insert);
    return text;
}

class AnsiCodePage : public ::testing::Test {
protected:
    void SetUp() override { sim::reset(); }
    void TearDown() override { sim::reset(); }
};

struct FolderCase {
    UINT codePage;
    std::string path;
    std::string folder;
};

TEST_F(AnsiCodePage, FolderIsCutWithTheCodePagesOwnLeadBytes) {
    const FolderCase cases[] = {
        // Neither code page has lead bytes: every 0x5C is a separator, after any byte.
        {65001, "C:\\" + tsuUtf8 + "\\Zorvel.exe", "C:\\" + tsuUtf8},
        {65001, "C:\\Tools\\Zorvel" + tsuUtf8 + "\\x.exe", "C:\\Tools\\Zorvel" + tsuUtf8},
        {65001, "C:\\" + tsuUtf8 + "\\", "C:\\" + tsuUtf8},
        {1252, "C:\\Caf\xe9\\Zorvel.exe", "C:\\Caf\xe9"},
        {1252, "C:\\a\x81\\b\x9f\\Zorvel.exe", "C:\\a\x81\\b\x9f"},
        {1252, "C:\\a\xfc\\Zorvel\xe0\\x.exe", "C:\\a\xfc\\Zorvel\xe0"},
        // The same bytes in code page 932: the 0x5C after a lead byte belongs to its character.
        {932, "C:\\" + tsuUtf8 + "\\Zorvel.exe", "C:\\"},
        {932, "C:\\Caf\xe9\\Zorvel.exe", "C:\\"},
    };
    for (const FolderCase& c : cases) {
        sim::setAnsiCodePage(c.codePage);
        EXPECT_EQ(ExtractFileDir(c.path), c.folder) << c.codePage << " " << c.path;
    }
}

// The run itself, with Zorvel in C:\ツ under UTF-8, finds both files in C:\ツ.
TEST_F(AnsiCodePage, RunFindsItsFilesBesideAnExecutableInAUtf8Folder) {
    sim::setAnsiCodePage(65001);
    sim::setModuleFileName("C:\\" + tsuUtf8 + "\\Zorvel.exe");
    sim::addFile("C:\\" + tsuUtf8 + "\\journal.txt", "");
    sim::addFile("C:\\" + tsuUtf8 + "\\conf.txt", "type\r\n");
    const std::optional<PreparedRun> run = prepareRun(owner, bothRecorded);
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->journalPath, "C:\\" + tsuUtf8 + "\\journal.txt");
    EXPECT_EQ(run->typeText, "type");
}

struct InsertCase {
    const char* name;
    UINT codePage;
    std::string field;
    std::string shown;  // in code page 932
};

// A journal field that is not a number is shown in the message in code page 932: unchanged on a
// 932 system and for ASCII, converted elsewhere, with "?" for what code page 932 lacks.
TEST_F(AnsiCodePage, BadNumberIsShownInCodePage932) {
    const InsertCase cases[] = {
        {"932, a 0x5C trail byte", 932, "\x95\x5c", "\x95\x5c"},
        {"932, bytes that are no character", 932, "\x81", "\x81"},
        {"ASCII", 1252, "12a", "12a"},
        {"1252, a letter 932 lacks", 1252, "9\xe9", "9?"},
        {"1252, letters 932 has", 1252, "\xa7\xb1\xd7", "\x81\x98\x81\x7d\x81\x7e"},  // §±×
        {"UTF-8, Japanese and a letter 932 lacks", 65001, "\xe4\xbb\x95\xc3\xa9",
         "\x8e\x64?"},  // 仕é
        {"UTF-8, a byte that is no character", 65001, "1\xff", "1?"},
    };
    for (const InsertCase& c : cases) {
        sim::setAnsiCodePage(c.codePage);
        try {
            StrToInt(c.field);
            ADD_FAILURE() << c.name << ": converted";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), message(texts::notAnInteger, c.shown)) << c.name;
        }
    }
}

// Whatever is ASCII needs no question to the system: the trace of a run stays as it was.
TEST_F(AnsiCodePage, AsciiTextNeedsNoConversion) {
    EXPECT_EQ(cp932FromAnsi("C:\\Zorvel\\conf.txt"), "C:\\Zorvel\\conf.txt");
    EXPECT_TRUE(sim::trace().empty());
    sim::setAnsiCodePage(1252);
    EXPECT_EQ(cp932FromAnsi("caf\xe9"), "caf?");
    EXPECT_EQ(sim::describedTrace(),
              (std::vector<std::string>{"ansiCodePage -> 1252", "toUtf16 1252 caf\\xe9",
                                        "fromUtf16 932 -> caf?"}));
}

TEST_F(AnsiCodePage, FileThatCannotBeOpenedIsShownWithItsPathInCodePage932) {
    sim::setAnsiCodePage(1252);
    sim::setModuleFileName("C:\\Caf\xe9\\Zorvel.exe");
    sim::addFile("C:\\Caf\xe9\\journal.txt", "");
    sim::addFile("C:\\Caf\xe9\\conf.txt", "type");
    sim::holdFileForWriting("C:\\Caf\xe9\\conf.txt", true);
    try {
        runEntry(owner, bothRecorded);
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), message(texts::cannotOpenFile, "C:\\Caf?\\conf.txt"));
    }
}

}  // namespace
