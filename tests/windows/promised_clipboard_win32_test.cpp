// A text promised on the clipboard by the main window, under Wine: other threads of this test stand
// in for the programs that read it, while the window's thread waits as a run does (sys::sleep).
// Also the run's waits themselves (sent messages only), the owner window's end, and what the run
// asks of another program's thread (whether it answers, where its focus is).
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "forms/clipboard.h"
#include "forms/forms_win32.h"
#include "shell/Core.h"
#include "shell/core_layout.h"
#include "system/system.h"
#include "tests/windows/main_window_fixture.h"

namespace {

using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

long long millisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Waits as the run does, in sys::sleep only, until `done` holds or `timeoutMs` has passed.
template <typename Condition>
bool sleepUntil(Condition done, int timeoutMs = 5000) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        sys::sleep(20);
    }
    return true;
}

// Waits for `done` while handling the messages other threads send to this one, without
// sys::sleep: a helper thread left waiting on this thread's window is let go even when the
// waits under test do not handle it.
template <typename Condition>
void drainUntil(Condition done) {
    while (!done()) {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        Sleep(5);
    }
}

HWND messageOnlyWindow() {
    return CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// Opens the clipboard, trying for a while: another thread of the test may have it for a moment.
bool openClipboardSoon(HWND window) {
    for (int tried = 0; tried < 200; ++tried) {
        if (OpenClipboard(window)) return true;
        Sleep(5);
    }
    return false;
}

// The bytes of one clipboard format; the block may be longer than what was stored.
struct Read {
    bool opened = false;
    bool present = false;
    std::string bytes;
    long long microseconds = 0;  // how long GetClipboardData took
};

Read readOpenClipboard(UINT format) {
    Read read;
    read.opened = true;
    const std::uint64_t start = sys::monotonicMicroseconds();
    HANDLE data = GetClipboardData(format);
    read.microseconds = static_cast<long long>(sys::monotonicMicroseconds() - start);
    if (data != nullptr) {
        read.present = true;
        if (const char* locked = static_cast<const char*>(GlobalLock(data))) {
            read.bytes.assign(locked, GlobalSize(data));
            GlobalUnlock(data);
        }
    }
    return read;
}

// A program reading one format, on a thread of its own: it opens the clipboard with a window of
// its own, or with none, as some programs do.
class ClipboardReader {
public:
    ClipboardReader(UINT format, bool withWindow)
        : thread_([this, format, withWindow] {
              HWND window = withWindow ? messageOnlyWindow() : nullptr;
              if ((!withWindow || window != nullptr) && openClipboardSoon(window)) {
                  read_ = readOpenClipboard(format);
                  CloseClipboard();
              }
              if (window != nullptr) DestroyWindow(window);
              done_ = true;
          }) {}
    ClipboardReader(const ClipboardReader&) = delete;
    ClipboardReader& operator=(const ClipboardReader&) = delete;
    ~ClipboardReader() { finish(); }

    bool done() const { return done_; }
    const Read& finish() {
        drainUntil([this] { return done(); });
        if (thread_.joinable()) thread_.join();
        return read_;
    }

private:
    std::atomic<bool> done_{false};
    Read read_;
    std::thread thread_;
};

// The UTF-16 text of a CF_UNICODETEXT block, up to its NUL.
std::wstring unicodeOf(const std::string& block) {
    std::wstring text(block.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), block.data(), text.size() * sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

// The ANSI bytes Windows makes of a Unicode text for a reader of CF_TEXT.
std::string ansiOf(const std::wstring& text) {
    std::string bytes(text.size() * 2, '\0');
    bytes.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                            static_cast<int>(bytes.size()), nullptr, nullptr)));
    return bytes;
}

// The main window, built as the program builds it, owns the clipboard: the application's object,
// which the window hands the clipboard's messages.
using PromisedClipboard = MainWindowTest;

// 表仕切 in Shift-JIS (a 0x5C trail byte), and 𠮷野家 in UTF-8 (beyond the BMP and code page 932).
const std::string shiftJis = "\x95\x5c\x8e\x64\x90\xd8"s;
const std::wstring shiftJisUnicode = L"\u8868\u4ed5\u5207";
const std::string utf8 = "\xf0\xa0\xae\xb7\xe9\x87\x8e\xe5\xae\xb6"s;
const std::wstring utf8Unicode = L"\U00020BB7\u91ce\u5bb6";

TEST_F(PromisedClipboard, AReaderGetsTheTextWhileTheOwnerSleepsAndIsNoted) {
    ASSERT_EQ(GetACP(), 932u);
    struct Case {
        const char* name;
        const std::string& text;
        UINT codePage;
        UINT format;
        bool readerWindow;
        std::string expected;  // the bytes up to the NUL, which must follow them
    };
    const std::wstring unicodeShiftJis = shiftJisUnicode + L'\0';
    const std::wstring unicodeUtf8 = utf8Unicode + L'\0';
    const auto bytesOf = [](const std::wstring& text) {
        return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    };
    const Case cases[] = {
        {"Shift-JIS as Unicode", shiftJis, 932, CF_UNICODETEXT, true, bytesOf(unicodeShiftJis)},
        {"Shift-JIS as ANSI", shiftJis, 932, CF_TEXT, true, shiftJis + '\0'},
        {"UTF-8 as Unicode", utf8, CP_UTF8, CF_UNICODETEXT, true, bytesOf(unicodeUtf8)},
        // Not promised as such: Windows makes it from the Unicode text, which it asks us for.
        {"UTF-8 as ANSI", utf8, CP_UTF8, CF_TEXT, true, ansiOf(utf8Unicode) + '\0'},
        {"a reader without a window", shiftJis, 932, CF_UNICODETEXT, false,
         bytesOf(unicodeShiftJis)},
    };
    const DWORD us = GetCurrentProcessId();
    TClipboard& clipboard = application.Clipboard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clipboard.PromiseText(c.text, c.codePage);
        EXPECT_EQ(GetClipboardOwner(), core->Handle());
        EXPECT_FALSE(clipboard.TakenBy(us));
        EXPECT_FALSE(clipboard.TakenBy(0));

        ClipboardReader reader(c.format, c.readerWindow);
        const auto start = Clock::now();
        EXPECT_TRUE(sleepUntil([&] { return reader.done(); }))
            << "the reader was not given the text while the owner slept";
        const long long waited = millisecondsSince(start);
        const Read& read = reader.finish();
        ASSERT_TRUE(read.opened);
        ASSERT_TRUE(read.present);
        ASSERT_GE(read.bytes.size(), c.expected.size());
        EXPECT_EQ(read.bytes.substr(0, c.expected.size()), c.expected);
        EXPECT_EQ(clipboard.TakenBy(us), c.readerWindow);
        EXPECT_EQ(clipboard.TakenBy(0), !c.readerWindow);
        std::printf("%s: read in %lld us, the owner slept %lld ms\n", c.name, read.microseconds,
                    waited);

        // Given for good: a second program reads it without the owner's thread doing anything.
        ClipboardReader again(c.format, true);
        const auto blockedSince = Clock::now();
        while (!again.done() && millisecondsSince(blockedSince) < 2000) Sleep(10);
        EXPECT_TRUE(again.done()) << "the second read waited for the owner";
        const Read& second = again.finish();
        EXPECT_EQ(second.bytes.substr(0, c.expected.size()), c.expected);
    }
}

// A window of this thread with an edit box, in front and focused, that counts what it handles.
class CountingWindow {
public:
    static constexpr UINT posted = WM_APP + 1;
    static constexpr UINT sent = WM_APP + 2;

    CountingWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &CountingWindow::procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ZorvelCountingWindow";
        RegisterClassW(&windowClass);  // fails harmlessly when registered before
        window = CreateWindowExW(0, windowClass.lpszClassName, L"counting",
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 120, nullptr,
                                 nullptr, windowClass.hInstance, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24,
                               window, nullptr, windowClass.hInstance, nullptr);
    }
    CountingWindow(const CountingWindow&) = delete;
    CountingWindow& operator=(const CountingWindow&) = delete;
    ~CountingWindow() { DestroyWindow(window); }

    HWND window = nullptr;
    HWND edit = nullptr;
    std::atomic<int> postedHandled{0};
    std::atomic<int> sentHandled{0};

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<CountingWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self != nullptr && message == posted) ++self->postedHandled;
        if (self != nullptr && message == sent) {
            ++self->sentHandled;
            return 7;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

// Handles this thread's messages as a message loop does, for `milliseconds`.
void pumpFor(int milliseconds) {
    const auto start = Clock::now();
    while (millisecondsSince(start) < milliseconds) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
}

// A run's wait answers what other threads send to its thread, and leaves what is posted to it and
// the user's input where they are, to be handled in order once the run is over.
TEST(Win32Sleep, HandlesSentMessagesOnlyAndLeavesPostedOnesAndInputQueued) {
    // The run's wait ends right after it answered, so that the run looks at once at what the
    // message changed; a pause between two tries of a call lasts its full length.
    struct Pause {
        const char* name;
        void (*pause)(DWORD);
        bool endsAfterAnswer;
    };
    for (const Pause& pause :
         {Pause{"sleep", &sys::sleep, true}, Pause{"retryPause", &sys::retryPause, false}}) {
        SCOPED_TRACE(pause.name);
        CountingWindow counting;
        ASSERT_NE(counting.window, nullptr);
        SetForegroundWindow(counting.window);
        SetFocus(counting.edit);
        pumpFor(200);
        ASSERT_EQ(GetFocus(), counting.edit);

        PostMessageW(counting.window, CountingWindow::posted, 0, 0);
        INPUT keys[2] = {};
        for (INPUT& key : keys) {
            key.type = INPUT_KEYBOARD;
            key.ki.wVk = 'Q';
        }
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ASSERT_EQ(SendInput(2, keys, sizeof keys[0]), 2u);

        std::atomic<LRESULT> answer{0};
        std::atomic<long long> answeredAfterMs{-1};
        std::atomic<bool> senderDone{false};
        std::thread other([&] {
            Sleep(100);
            PostMessageW(counting.window, CountingWindow::posted, 0, 0);
            const auto start = Clock::now();
            DWORD_PTR result = 0;
            if (SendMessageTimeoutW(counting.window, CountingWindow::sent, 0, 0, SMTO_NORMAL, 3000,
                                    &result)) {
                answer = static_cast<LRESULT>(result);
                answeredAfterMs = millisecondsSince(start);
            }
            senderDone = true;
        });
        const auto start = Clock::now();
        pause.pause(600);
        const long long slept = millisecondsSince(start);
        const int handledInTheWait = counting.sentHandled;
        drainUntil([&] { return senderDone.load(); });
        other.join();

        EXPECT_EQ(handledInTheWait, 1);
        EXPECT_EQ(counting.sentHandled, 1);
        EXPECT_EQ(answer, 7);
        EXPECT_EQ(counting.postedHandled, 0);
        char text[16] = {};
        GetWindowTextA(counting.edit, text, sizeof text);
        EXPECT_STREQ(text, "");
        MSG message;
        EXPECT_TRUE(
            PeekMessageW(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE | PM_QS_INPUT))
            << "the key was taken out of the queue";
        if (pause.endsAfterAnswer) {
            EXPECT_GE(slept, 90);
            EXPECT_LT(slept, 600);
        } else {
            EXPECT_GE(slept, 600);
        }
        std::printf(
            "a message sent during the wait was answered after %lld ms; the wait took %lld ms\n",
            answeredAfterMs.load(), slept);

        // Nothing was lost: a message loop handles both posted messages and the key afterwards.
        pumpFor(300);
        EXPECT_EQ(counting.postedHandled, 2);
        GetWindowTextA(counting.edit, text, sizeof text);
        EXPECT_STREQ(text, "q");
    }
}

// Another program's text replaces ours: the owner's window going away must leave it there.
class OtherProgramsText {
public:
    OtherProgramsText()
        : thread_([this] {
              HWND window = messageOnlyWindow();
              if (window != nullptr && openClipboardSoon(window)) {
                  EmptyClipboard();
                  const wchar_t text[] = L"other";
                  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
                  std::memcpy(GlobalLock(block), text, sizeof text);
                  GlobalUnlock(block);
                  stored_ = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
                  CloseClipboard();
              }
              done_ = true;
              while (!quit_) Sleep(5);
              if (window != nullptr) DestroyWindow(window);
          }) {}
    OtherProgramsText(const OtherProgramsText&) = delete;
    OtherProgramsText& operator=(const OtherProgramsText&) = delete;
    ~OtherProgramsText() {
        drainUntil([this] { return done(); });
        quit_ = true;
        thread_.join();
    }
    bool done() const { return done_; }
    bool stored() const { return stored_; }

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> stored_{false};
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

Read readClipboard(UINT format) {
    Read read;
    if (!openClipboardSoon(nullptr)) return read;
    read = readOpenClipboard(format);
    CloseClipboard();
    return read;
}

TEST_F(PromisedClipboard, TheOwnersEndGivesWhatIsStillPromised) {
    TClipboard& clipboard = application.Clipboard;
    clipboard.PromiseText(shiftJis, 932);
    ASSERT_TRUE(DestroyWindow(core->Handle()));
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    const Read unicode = readClipboard(CF_UNICODETEXT);
    ASSERT_TRUE(unicode.present) << "the promised text went with its owner";
    EXPECT_EQ(unicodeOf(unicode.bytes), shiftJisUnicode);
    const Read ansi = readClipboard(CF_TEXT);
    ASSERT_TRUE(ansi.present);
    EXPECT_EQ(ansi.bytes.substr(0, shiftJis.size() + 1), shiftJis + '\0');
    EXPECT_TRUE(IsClipboardFormatAvailable(
        RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing")));
}

TEST_F(PromisedClipboard, TheOwnersEndLeavesAnotherProgramsTextAlone) {
    TClipboard& clipboard = application.Clipboard;
    clipboard.PromiseText(shiftJis, 932);
    {
        OtherProgramsText other;
        // Emptying tells the owner, whose thread waits in a run's wait meanwhile.
        EXPECT_TRUE(sleepUntil([&] { return other.done(); }));
        ASSERT_TRUE(other.stored());
        EXPECT_FALSE(clipboard.TakenBy(GetCurrentProcessId()));
        ASSERT_TRUE(DestroyWindow(core->Handle()));
        const Read read = readClipboard(CF_UNICODETEXT);
        ASSERT_TRUE(read.present);
        EXPECT_EQ(unicodeOf(read.bytes), L"other");
    }
    const Read read = readClipboard(CF_UNICODETEXT);
    EXPECT_EQ(unicodeOf(read.bytes), L"other");
}

// A top-level window with an edit box focused, on a thread of its own that either handles its
// messages or is stuck for a while (in Sleep) before it does, as a busy program is.
class OtherThreadWindow {
public:
    explicit OtherThreadWindow(int stuckMs)
        : thread_([this, stuckMs] {
              threadId_ = GetCurrentThreadId();
              window =
                  CreateWindowExW(0, L"STATIC", L"other thread", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  400, 50, 300, 120, nullptr, nullptr, nullptr, nullptr);
              edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10,
                                     200, 24, window, nullptr, nullptr, nullptr);
              SetForegroundWindow(window);
              SetFocus(edit);
              ready_ = true;
              if (stuckMs > 0) Sleep(static_cast<DWORD>(stuckMs));
              MSG message;
              while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
              DestroyWindow(window);
          }) {
        while (!ready_) Sleep(1);
    }
    OtherThreadWindow(const OtherThreadWindow&) = delete;
    OtherThreadWindow& operator=(const OtherThreadWindow&) = delete;
    ~OtherThreadWindow() {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }

    HWND window = nullptr;
    HWND edit = nullptr;

private:
    std::atomic<bool> ready_{false};
    std::atomic<DWORD> threadId_{0};
    std::thread thread_;
};

TEST(Win32OtherThread, AnswersWhileHandlingMessagesNotWhileStuck) {
    {
        OtherThreadWindow handling(0);
        const auto start = Clock::now();
        EXPECT_TRUE(sys::threadAnswers(handling.window, 500));
        std::printf("a thread handling its messages answered in %lld ms\n",
                    millisecondsSince(start));
        EXPECT_EQ(sys::focusedWindow(handling.window), handling.edit);
        EXPECT_EQ(sys::focusedWindow(handling.edit), handling.edit);
    }
    {
        OtherThreadWindow stuck(3000);
        // Its focus is read without asking the thread.
        EXPECT_EQ(sys::focusedWindow(stuck.window), stuck.edit);
        const auto start = Clock::now();
        EXPECT_FALSE(sys::threadAnswers(stuck.window, 300));
        std::printf("a stuck thread was given up after %lld ms (timeout 300 ms)\n",
                    millisecondsSince(start));
    }
    HWND gone =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    EXPECT_EQ(sys::focusedWindow(gone), nullptr);
    EXPECT_FALSE(sys::threadAnswers(gone, 300));
}

}  // namespace
