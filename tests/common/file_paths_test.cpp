// The folder part of a Windows path, as the run uses it to find its two files.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_paths.h"

namespace {

struct FolderCase {
    std::string path;
    std::string folder;
};

TEST(ExtractFileDir, CutsAtTheLastSeparator) {
    const FolderCase cases[] = {
        {"C:\\Tools\\Zorvel.exe", "C:\\Tools"},
        {"C:\\Zorvel.exe", "C:\\"},
        {"C:\\a\\b\\c\\Zorvel.exe", "C:\\a\\b\\c"},
        {"C:Zorvel.exe", "C:"},
        {"\\Zorvel.exe", "\\"},
        {"\\\\server\\share\\Zorvel.exe", "\\\\server\\share"},
        {"\\\\?\\C:\\Zorvel.exe", "\\\\?\\C:\\"},
        {"C:\\Tools\\\\Zorvel.exe", "C:\\Tools\\\\"},
        {"C:\\Tools\\", "C:\\Tools"},
        {"C:\\", "C:\\"},
        {"Zorvel.exe", ""},
        {"", ""},
        // Shift-JIS: 0x5C as the second byte of a character is no separator.
        {"C:\\\x83\x5c\x83\x74\x83\x67\\Zorvel.exe", "C:\\\x83\x5c\x83\x74\x83\x67"},
        {"C:\\Tools\\Zorvel\x83\x5c.exe", "C:\\Tools"},
        {"C:\\\x95\x5c\\Zorvel.exe", "C:\\\x95\x5c"},
    };
    for (const FolderCase& c : cases) {
        EXPECT_EQ(ExtractFileDir(c.path), c.folder) << c.path;
    }
}

// Paths are read in the ANSI code page, here 932 (Wine's Japanese locale, and the simulation's
// default). Its lead bytes are 0x81 to 0x9F and 0xE0 to 0xFC: a 0x5C after either end of either
// range is the second byte of a character, and after the bytes just outside them a separator.
TEST(ExtractFileDir, LeadBytesOfCodePage932AtTheEndsOfTheirRanges) {
    for (unsigned lead : {0x81u, 0x9Fu, 0xE0u, 0xFCu}) {
        const std::string character = {static_cast<char>(lead), '\x5c'};
        const FolderCase cases[] = {
            // In the folder: the character ends the folder's name, right before the separator.
            {"C:\\a" + character + "\\Zorvel.exe", "C:\\a" + character},
            // In the file name: its 0x5C must not be taken for the last separator.
            {"C:\\Tools\\Zorvel" + character + ".exe", "C:\\Tools"},
        };
        for (const FolderCase& c : cases) {
            EXPECT_EQ(ExtractFileDir(c.path), c.folder) << std::hex << "lead 0x" << lead;
        }
    }
    for (unsigned single : {0x80u, 0xA0u, 0xDFu, 0xFDu}) {
        const std::string folder = "C:\\a" + std::string(1, static_cast<char>(single));
        EXPECT_EQ(ExtractFileDir(folder + "\\Zorvel.exe"), folder)
            << std::hex << "byte 0x" << single;
    }
}

}  // namespace
