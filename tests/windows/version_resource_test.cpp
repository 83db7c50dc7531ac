// Zorvel.exe's version information, read back the way Explorer's file properties, Task Manager
// and virus scanners read it: Japanese, a Unicode string table, and the build's version.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Zorvel.exe lies in the root of the build folder, one level above this test program.
std::wstring zorvelExe() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), MAX_PATH);
    path.resize(length);
    for (int level = 0; level < 2; ++level) path.resize(path.find_last_of(L"\\/"));
    return path + L"\\Zorvel.exe";
}

std::wstring widened(const char* ascii) { return std::wstring(ascii, ascii + std::strlen(ascii)); }

class VersionResource : public testing::Test {
protected:
    void SetUp() override {
        const std::wstring exe = zorvelExe();
        DWORD ignored = 0;
        DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
        ASSERT_GT(size, 0u) << "no version information in Zorvel.exe, error " << GetLastError();
        block_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, block_.data()));
    }

    // The value at `path` inside the block, or nullptr; `length` is what VerQueryValueW reports.
    const void* value(const std::wstring& path, UINT& length) {
        void* found = nullptr;
        length = 0;
        if (!VerQueryValueW(block_.data(), path.c_str(), &found, &length)) return nullptr;
        return found;
    }

    std::wstring text(const wchar_t* name) {
        UINT length = 0;
        const void* found = value(std::wstring(L"\\StringFileInfo\\041104B0\\") + name, length);
        if (found == nullptr) return L"(missing)";
        std::wstring result(static_cast<const wchar_t*>(found));
        return result;
    }

private:
    std::vector<unsigned char> block_;
};

TEST_F(VersionResource, TheNumbersAreTheBuildsVersionOfAnApplication) {
    UINT length = 0;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value(L"\\", length));
    ASSERT_NE(fixed, nullptr);
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const DWORD high = MAKELONG(ZORVEL_VERSION_MINOR, ZORVEL_VERSION_MAJOR);
    const DWORD low = MAKELONG(0, ZORVEL_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "a debug or pre-release build";
}

TEST_F(VersionResource, JapaneseInUnicode) {
    // The resource itself is Japanese, not only the table that it holds.
    HMODULE exe = LoadLibraryExW(zorvelExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    EXPECT_NE(FindResourceExW(exe, MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(1),
                              MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT)),
              nullptr);
    FreeLibrary(exe);

    UINT length = 0;
    const auto* translation =
        static_cast<const WORD*>(value(L"\\VarFileInfo\\Translation", length));
    ASSERT_NE(translation, nullptr);
    ASSERT_EQ(length, 2 * sizeof(WORD));
    EXPECT_EQ(translation[0], 0x0411);
    EXPECT_EQ(translation[1], 1200);
}

TEST_F(VersionResource, TheStringTableNamesTheProgramAndItsVersion) {
    const std::wstring version = widened(ZORVEL_VERSION);
    struct Row {
        const wchar_t* name;
        std::wstring expected;
    };
    const Row rows[] = {
        {L"FileVersion", version},
        {L"ProductVersion", version},
        {L"ProductName", L"Zorvel"},
        {L"OriginalFilename", L"Zorvel.exe"},
        {L"InternalName", L"Zorvel.exe"},
        // Stored as UTF-16 from the UTF-8 script: a wrong code page would garble it.
        {L"FileDescription", L"取引履歴を入力フォームへ自動入力するツール"},
    };
    for (const Row& row : rows) EXPECT_EQ(text(row.name), row.expected) << row.name;
    EXPECT_EQ(text(L"LegalCopyright").rfind(L"Copyright (C) ", 0), 0u) << "LegalCopyright";
}

}  // namespace
