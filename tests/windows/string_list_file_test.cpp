// Loading a line list from a real file, and finding the files beside the running executable,
// through the Win32 side of the system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/exception.h"
#include "system/win_types.h"
#include "tests/common/expected_text.h"
#include "tests/windows/wide_path.h"
#include "text/file_paths.h"
#include "text/string_list.h"

namespace {

using namespace std::string_literals;

class StringListFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("zorvel-lines-" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string write(const std::string& name, const std::string& content) {
        const std::filesystem::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    std::filesystem::path folder_;
};

TEST_F(StringListFile, LoadsTheBytesAsTheyStandAndSplitsThem) {
    const std::string path = write("journal.txt", "3\t1\r\n\x8e\x64\x90\xd8\n\r\nlast");
    TStringList list;
    list.LoadFromFile(widePath(path));
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.Strings(0), "3\t1");
    EXPECT_EQ(list.Strings(1), "\x8e\x64\x90\xd8");
    EXPECT_EQ(list.Strings(2), "");
    EXPECT_EQ(list.Strings(3), "last");
    EXPECT_EQ(list.CodePage(), UINT{CP_ACP});
}

// The whole file is read: a NUL is named with its line, not taken for the text's end.
TEST_F(StringListFile, ANulCharacterIsNamedWithItsLine) {
    const std::string path = write("journal.txt", "3\t1\r\nlast\0after"s);
    TStringList list;
    try {
        list.LoadFromFile(widePath(path));
        ADD_FAILURE() << "read without an error";
    } catch (const EUnreadableText& error) {
        EXPECT_EQ(error.Message(), texts_utf16::nulCharacter);
        EXPECT_EQ(error.Line(), 2u);
    }
}

// A file saved as Unicode by Notepad or a spreadsheet: UTF-16 LE after its mark, read as UTF-8.
TEST_F(StringListFile, ReadsUtf16AfterItsMarkAsUtf8) {
    const std::string path = write("conf.txt", "\xFF\xFE\xD5\x4E\x07\x52\r\0\n\0x\0"s);
    TStringList list;
    list.LoadFromFile(widePath(path));
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Strings(0), "\xe4\xbb\x95\xe5\x88\x87");
    EXPECT_EQ(list.Strings(1), "x");
    EXPECT_EQ(list.CodePage(), UINT{CP_UTF8});
}

TEST_F(StringListFile, FileHeldOpenForWritingCannotBeOpened) {
    const std::string path = write("conf.txt", "type\r\n");
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    TStringList list;
    try {
        list.LoadFromFile(widePath(path));
        ADD_FAILURE() << "opened while another handle writes";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), expected::message(texts_utf16::cannotOpenFile, widePath(path)));
    }
    CloseHandle(writer);
    list.LoadFromFile(widePath(path));
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Strings(0), "type");
}

TEST(ExecutableFolder, IsWhereTheRunningExecutableLies) {
    const std::u16string executable = ExecutablePath();
    const std::u16string folder = ExtractFileDir(executable);
    ASSERT_FALSE(folder.empty());
    const std::u16string name = u"zorvel_windows_tests.exe";
    EXPECT_EQ(folder + u"\\" + name, executable);
    EXPECT_TRUE(FileExists(folder + u"\\" + name));
    EXPECT_FALSE(FileExists(folder));
}

// A file in a folder whose name no code page holds (𠮷 is a surrogate pair; Hangul is not in
// code page 932) is found, read, and named exactly when it cannot be opened.
TEST_F(StringListFile, FolderOutsideTheCodePageIsReachable) {
    const std::wstring inner = folder_.wstring() + L"\\\U00020BB7\u7530 \ud55c\uad6d";
    ASSERT_TRUE(CreateDirectoryW(inner.c_str(), nullptr));
    const std::u16string path = std::u16string(inner.begin(), inner.end()) + u"\\journal.txt";
    const auto* widePathName = reinterpret_cast<const wchar_t*>(path.c_str());
    HANDLE file = CreateFileW(widePathName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "3\t1\r\n", 5, &written, nullptr);
    CloseHandle(file);

    EXPECT_TRUE(FileExists(path));
    TStringList list;
    list.LoadFromFile(path);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Strings(0), "3\t1");

    HANDLE writer = CreateFileW(widePathName, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    try {
        list.LoadFromFile(path);
        ADD_FAILURE() << "opened while another handle writes";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), expected::message(texts_utf16::cannotOpenFile, path));
    }
    CloseHandle(writer);
}

}  // namespace
