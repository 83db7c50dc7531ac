// The real Win32 side of the system seam, run under Wine in the Japanese locale.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "run/run_pace.h"
#include "run/run_stop.h"
#include "system/system.h"
#include "tests/windows/wide_path.h"

namespace {

// A fresh folder under the user's temporary folder, removed with everything made in it.
class TempFolder {
public:
    TempFolder() {
        char base[MAX_PATH + 1];
        DWORD length = GetTempPathA(sizeof base, base);
        EXPECT_GT(length, 0u);
        EXPECT_LT(length, sizeof base);
        path_ = std::string(base, length) + "zorvel-test-" + std::to_string(GetCurrentProcessId()) +
                "-" + std::to_string(GetTickCount64());
        EXPECT_TRUE(CreateDirectoryA(path_.c_str(), nullptr)) << path_;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
            if (!DeleteFileA(it->c_str())) RemoveDirectoryA(it->c_str());
        }
        RemoveDirectoryA(path_.c_str());
    }

    std::string file(const std::string& name, const std::string& content) {
        std::string full = path_ + "\\" + name;
        HANDLE handle = CreateFileA(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(handle, INVALID_HANDLE_VALUE) << full;
        made_.push_back(full);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(handle, content.data(), static_cast<DWORD>(content.size()), &written,
                              nullptr));
        EXPECT_EQ(written, content.size());
        CloseHandle(handle);
        return full;
    }

    std::string folder(const std::string& name) {
        std::string full = path_ + "\\" + name;
        EXPECT_TRUE(CreateDirectoryA(full.c_str(), nullptr)) << full;
        made_.push_back(full);
        return full;
    }

    std::string missing(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
    std::vector<std::string> made_;
};

// Bytes a journal can hold: CR, LF, a lone CR, NUL, and Shift-JIS with 0x5C as a trail byte.
std::string awkwardBytes() {
    using namespace std::string_literals;
    return "a\tb\r\n"s + "\x8e\x64\x90\xd8" + "\x95\x5c" + "\n" + "c\rd" + '\0' + "e\r\n\xff";
}

TEST(Win32Locale, AnsiCodePageIsShiftJis) { EXPECT_EQ(GetACP(), 932u); }

TEST(Win32Files, FileExistsOnlyForFiles) {
    TempFolder temp;
    struct Case {
        std::string path;
        bool exists;
    } cases[] = {
        {temp.file("conf.txt", "x"), true},
        {temp.file("empty.txt", ""), true},
        {temp.folder("journal.txt"), false},
        {temp.missing("absent.txt"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(sys::fileExists(widePath(c.path)), c.exists) << c.path;
}

TEST(Win32Files, ReadsEveryByte) {
    TempFolder temp;
    // The large file spans several read chunks and ends in a partial one.
    std::string large;
    while (large.size() < 300000) large += awkwardBytes();
    for (const std::string& bytes : {awkwardBytes(), std::string(), large}) {
        std::string path = temp.file("journal-" + std::to_string(bytes.size()) + ".txt", bytes);
        std::string content = "stale";
        ASSERT_TRUE(sys::readFileDenyingWriters(widePath(path), content)) << path;
        EXPECT_EQ(content, bytes) << path;
    }
}

TEST(Win32Files, RefusesAFileHeldOpenForWritingUntilReleased) {
    TempFolder temp;
    std::string path = temp.file("journal.txt", awkwardBytes());
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);

    std::string content = "untouched";
    EXPECT_FALSE(sys::readFileDenyingWriters(widePath(path), content));
    EXPECT_EQ(sys::lastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(content, "untouched");

    CloseHandle(writer);
    ASSERT_TRUE(sys::readFileDenyingWriters(widePath(path), content));
    EXPECT_EQ(content, awkwardBytes());
}

TEST(Win32Files, CannotReadAFolderOrAMissingFile) {
    TempFolder temp;
    std::string content = "untouched";
    EXPECT_FALSE(sys::readFileDenyingWriters(widePath(temp.folder("journal.txt")), content));
    EXPECT_FALSE(sys::readFileDenyingWriters(widePath(temp.missing("conf.txt")), content));
    EXPECT_EQ(sys::lastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(content, "untouched");
}

TEST(Win32Process, ModuleFileNameIsThisExecutable) {
    const std::u16string path = sys::moduleFileName();
    const std::u16string name = u"\\zorvel_windows_tests.exe";
    ASSERT_GT(path.size(), name.size());
    EXPECT_EQ(path.substr(path.size() - name.size()), name);
    EXPECT_TRUE(sys::fileExists(path));
}

// The system's own text, as FormatMessageW gives it, without its line break.
TEST(Win32Errors, ErrorTextIsTheSystemsOwn) {
    for (DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_SHARING_VIOLATION, ERROR_ACCESS_DENIED}) {
        wchar_t* buffer = nullptr;
        const DWORD length =
            FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
        ASSERT_GT(length, 0u) << code;
        std::u16string text(reinterpret_cast<const char16_t*>(buffer), length);
        LocalFree(buffer);
        while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n')) text.pop_back();
        EXPECT_EQ(sys::errorText(code), text) << code;
    }
}

TEST(Win32Errors, ErrorTextHasNoTrailingLineBreak) {
    const std::u16string text = sys::errorText(ERROR_FILE_NOT_FOUND);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), u'\n');
    EXPECT_NE(text.back(), u'\r');
}

}  // namespace

// The run's waits on the real clock. That a wait ends at its deadline however its pauses run is
// shown on the simulated clock; here the real one gives figures only, since a busy machine may
// stretch any pause: how long after its deadline each wait ended, and how soon Esc held down
// (injected here as a user's press) ended one. What must hold on any machine: no wait ends early,
// and Esc ends a wait with the user's stop.
TEST(Win32Waits, WaitsEndAtTheirDeadlineAndEscEndsThemEarly) {
    using Clock = std::chrono::steady_clock;
    const TFineTimer fineTimer;
    TTargetGuard guard({});
    TRunPace pace(guard);
    for (DWORD ms : {1000u, 37u}) {
        const auto start = Clock::now();
        pace.wait(ms);
        const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        EXPECT_GE(took, ms) << ms;
        std::printf("a wait of %lu ms ended %.2f ms after its deadline\n",
                    static_cast<unsigned long>(ms), took - ms);
    }

    auto escape = [](DWORD flags) {
        INPUT key{};
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = VK_ESCAPE;
        key.ki.dwFlags = flags;
        SendInput(1, &key, sizeof key);
    };
    escape(0);
    const auto start = Clock::now();
    try {
        pace.wait(2000);
        ADD_FAILURE() << "Esc held down did not stop the wait";
    } catch (const ERunStop& stop) {
        EXPECT_EQ(stop.cause, StopCause::userStop);
    }
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    escape(KEYEVENTF_KEYUP);
    std::printf("Esc held down ended a wait of 2000 ms after %.2f ms\n", took);
    EXPECT_EQ(sys::asyncKeyState(VK_ESCAPE) & 0x8000, 0);
}
