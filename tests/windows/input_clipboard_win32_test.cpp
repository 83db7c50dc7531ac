// The input batch and the clipboard object over the real Win32 calls, under Wine: records that
// reach a window of this test's own, and Shift-JIS text that reaches the system clipboard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "base/exception.h"
#include "forms/clipboard.h"
#include "input/Uicontroller.h"
#include "input/place_note.h"
#include "run/entry_sequence.h"
#include "system/system.h"
#include "texts_cp932.h"
#include "texts_utf16.h"

namespace {

using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

// Handles the messages of this thread until `done` holds or `timeoutMs` has passed.
template <typename Condition>
bool pumpUntil(Condition done, int timeoutMs = 3000) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (done()) return true;
        if (Clock::now() > deadline) return false;
        Sleep(10);
    }
}

// A small top-level window with an edit box and a button, in front and with the edit focused,
// so that injected input has somewhere to go that the test can read back.
class TestForm {
public:
    TestForm() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &TestForm::procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "ZorvelInputTestForm";
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassA(&windowClass);  // fails harmlessly when a previous form registered it
        window = CreateWindowExA(WS_EX_TOPMOST, windowClass.lpszClassName, "input test",
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 200, nullptr,
                                 nullptr, windowClass.hInstance, nullptr);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                               10, 10, 360, 24, window, nullptr, windowClass.hInstance, nullptr);
        button = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 60,
                                 120, 40, window, nullptr, windowClass.hInstance, nullptr);
        SetForegroundWindow(window);
        SetFocus(edit);
        pumpUntil([&] { return GetForegroundWindow() == window && GetFocus() == edit; }, 5000);
    }
    TestForm(const TestForm&) = delete;
    TestForm& operator=(const TestForm&) = delete;
    ~TestForm() {
        DestroyWindow(window);
        pumpUntil([] { return true; });
    }

    std::string editText() const {
        char buffer[256] = {};
        GetWindowTextA(edit, buffer, sizeof buffer);
        return buffer;
    }
    POINT centreOf(HWND control) const {
        RECT rect;
        GetWindowRect(control, &rect);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    HWND window = nullptr;
    HWND edit = nullptr;
    HWND button = nullptr;
    int buttonClicks = 0;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* form = reinterpret_cast<TestForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (form && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
            reinterpret_cast<HWND>(lParam) == form->button) {
            ++form->buttonClicks;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
};

// Every byte the clipboard holds in `format`, as another program reads it; `present` false when
// it holds none. The block may be longer than what was stored: GlobalSize rounds up.
std::string clipboardData(UINT format, bool* present = nullptr) {
    std::string bytes;
    if (present) *present = false;
    if (!OpenClipboard(nullptr)) {
        ADD_FAILURE() << "the test could not open the clipboard";
        return bytes;
    }
    if (HANDLE data = GetClipboardData(format)) {
        if (present) *present = true;
        if (const char* locked = static_cast<const char*>(GlobalLock(data))) {
            bytes.assign(locked, GlobalSize(data));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return bytes;
}

// CF_TEXT as another program reads it: every byte of the block, the NUL included.
std::string clipboardBlock(bool* present = nullptr) { return clipboardData(CF_TEXT, present); }

// What the target guard asks of the desktop, about a window of this process: the program under a
// point of it (this test program, the form's class), the window in front, its level; what the
// capture notes there: the window, where it stands, the control's class and ID.
TEST(Win32Desktop, TheProgramUnderAPointAndTheWindowInFront) {
    TestForm form;
    const POINT inEdit = form.centreOf(form.edit);
    const HWND under = sys::windowFromPoint(inEdit);
    EXPECT_EQ(under, form.edit);
    EXPECT_EQ(sys::rootWindow(under), form.window);
    EXPECT_EQ(sys::rootWindow(nullptr), nullptr);
    EXPECT_EQ(sys::foregroundWindow(), form.window);
    EXPECT_FALSE(sys::isMinimized(form.window));
    EXPECT_EQ(sys::windowProcessId(form.window), sys::currentProcessId());
    EXPECT_EQ(sys::currentProcessId(), GetCurrentProcessId());

    SetWindowLongPtrW(form.edit, GWLP_ID, 42);
    const PlaceNote place = placeAt(inEdit);
    EXPECT_EQ(place.window, form.window);
    EXPECT_EQ(place.processId, GetCurrentProcessId());
    RECT frame{};
    GetWindowRect(form.window, &frame);
    EXPECT_EQ(place.windowTopLeft.x, frame.left);
    EXPECT_EQ(place.windowTopLeft.y, frame.top);
    EXPECT_TRUE(place.hasControl);
    EXPECT_EQ(place.controlClass, u"Edit");
    EXPECT_EQ(place.controlId, 42);
    // The caption bar is the window's own: no control.
    const PlaceNote onCaption = placeAt({frame.left + 60, frame.top + 8});
    EXPECT_EQ(onCaption.window, form.window);
    EXPECT_FALSE(onCaption.hasControl);
    EXPECT_EQ(sys::controlId(form.window), 0);
    EXPECT_TRUE(sys::isWindow(form.window));
    EXPECT_TRUE(sys::isWindowVisible(form.window));
    // A disabled control: the click would reach the form, the capture notes the control.
    EnableWindow(form.edit, FALSE);
    EXPECT_EQ(sys::windowFromPoint(inEdit), form.window);
    EXPECT_EQ(sys::childWindowAt(form.window, inEdit), form.edit);
    EXPECT_EQ(placeAt(inEdit).controlId, 42);
    EnableWindow(form.edit, TRUE);
    // A hidden one is no control there.
    ShowWindow(form.edit, SW_HIDE);
    EXPECT_FALSE(sys::isWindowVisible(form.edit));
    EXPECT_EQ(sys::childWindowAt(form.window, inEdit), form.window);
    ShowWindow(form.edit, SW_SHOW);

    const TargetProgram& program = place.program;
    EXPECT_EQ(program.windowClass, u"ZorvelInputTestForm");
    const std::u16string name = u"\\zorvel_windows_tests.exe";
    ASSERT_GT(program.path.size(), name.size());
    EXPECT_EQ(program.path.substr(program.path.size() - name.size()), name);
    EXPECT_EQ(program.path, sys::moduleFileName());

    DWORD level = 0;
    EXPECT_TRUE(sys::processIntegrityLevel(sys::currentProcessId(), level));
    EXPECT_GE(level, 0x1000u);  // low or above: a level was read
    ShowWindow(form.window, SW_MINIMIZE);
    EXPECT_TRUE(pumpUntil([&] { return sys::isMinimized(form.window); }));

    const HWND closed = form.edit;
    DestroyWindow(closed);
    POINT topLeft{};
    EXPECT_FALSE(sys::isWindow(closed));
    EXPECT_FALSE(sys::windowTopLeft(closed, topLeft));
}

// How far a run has come, shown from the window's own thread without handling a message: the
// caption is set at once; the taskbar's progress is shown and taken away (nothing to read back
// under Wine, but the interface must be found and answer without failing the thread).
TEST(Win32Desktop, TheCaptionAndTheTaskbarShowProgress) {
    TestForm form;
    const std::u16string caption = u"Zorvel - 13/300 \u884c\u76ee\u3092\u5165\u529b\u4e2d";
    sys::setWindowCaption(form.window, caption);
    wchar_t shown[64] = {};
    GetWindowTextW(form.window, shown, 64);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(shown)), caption);
    sys::taskbarProgress(form.window, 12, 300);
    sys::taskbarProgress(form.window, 13, 300);
    sys::taskbarProgressEnd(form.window);
    EXPECT_TRUE(IsWindow(form.window));
}

TEST(Win32Input, KeysAndAClickReachTheFocusedWindow) {
    TestForm form;
    ASSERT_EQ(GetFocus(), form.edit) << "the test form did not get the keyboard focus";

    auto batch = std::make_unique<TUIController>();
    for (std::uint16_t key : {std::uint16_t{'Z'}, std::uint16_t{'O'}, std::uint16_t{'R'}}) {
        batch->addKey(key, 1);
        batch->addKey(key, 0);
    }
    batch->send();
    EXPECT_TRUE(pumpUntil([&] { return form.editText() == "zor"; })) << form.editText();
    batch->send();  // a batch sends again unchanged
    EXPECT_TRUE(pumpUntil([&] { return form.editText() == "zorzor"; })) << form.editText();

    const POINT target = form.centreOf(form.button);
    auto click = std::make_unique<TUIController>();
    click->addMoveTo(target.x, target.y);
    click->addLeftClick();
    click->send();
    EXPECT_TRUE(pumpUntil([&] { return form.buttonClicks == 1; }));
    POINT cursor{};
    GetCursorPos(&cursor);
    // The factor 65535 with truncation may land one pixel left of and above the point.
    EXPECT_NEAR(cursor.x, target.x, 1);
    EXPECT_NEAR(cursor.y, target.y, 1);
}

TEST(Win32Input, PasteKeysPasteTheClipboardText) {
    TestForm form;
    ASSERT_EQ(GetFocus(), form.edit);
    const EntryBatches batches = buildEntryBatches(RecordedPositions{1, 1, 2, 2});
    TClipboard clipboard;
    clipboard.SetTextBuf(texts::partition);
    batches.pasteKeys->send();
    EXPECT_TRUE(pumpUntil([&] { return form.editText() == texts::partition; })) << form.editText();
}

TEST(Win32Clipboard, ShiftJisTextRoundTripsWithItsNul) {
    // A trail byte of 0x5C, a TAB, spaces at both ends, and the empty text.
    const std::string textsToStore[] = {" \x95\x5c\x8e\x64\x90\xd8\tA "s, ""s, "B"s};
    TClipboard clipboard;
    for (const std::string& text : textsToStore) {
        clipboard.SetTextBuf(text);
        const std::string block = clipboardBlock();
        ASSERT_GE(block.size(), text.size() + 1) << text;
        EXPECT_EQ(block.substr(0, text.size() + 1), text + '\0') << text;
    }
}

TEST(Win32Clipboard, ShiftJisTextReadsAsUnicodeToo) {
    TClipboard clipboard;
    clipboard.SetTextBuf(texts::partition);
    ASSERT_TRUE(OpenClipboard(nullptr));
    std::wstring unicode;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
            unicode = locked;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    EXPECT_EQ(unicode, L"\u4ed5\u5207");  // 仕切
}

// A window of this test's own to own the clipboard, as the main window does during a run.
class MessageWindow {
public:
    MessageWindow()
        : window(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                 nullptr)) {}
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    ~MessageWindow() { DestroyWindow(window); }
    HWND window;
};

TEST(Win32Clipboard, PasteStoresTextUnicodeLocaleAndMarks) {
    struct Case {
        const char* name;
        std::string text;
        UINT codePage;  // 0: the system's ANSI code page
        std::wstring unicode;
    };
    const Case cases[] = {
        {"a text of the files, 0x5C trail byte", " \x95\x5c\x8e\x64\tA "s, 0, L" \u8868\u4ed5\tA "},
        {"our own text", std::string(texts::partition), 932, L"\u4ed5\u5207"},
        {"empty", ""s, 0, L""},
        // CF_TEXT is then the system's, made from the Unicode text.
        {"UTF-8 from a file, beyond the BMP and outside code page 932",
         "\xf0\xa0\xae\xb7\xe2\x82\xac\xe4\xbb\x95"s, CP_UTF8, L"\U00020BB7\u20ac\u4ed5"},
    };
    MessageWindow owner;
    ASSERT_NE(owner.window, nullptr);
    TClipboard clipboard(owner.window);
    const UINT marks[] = {RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing"),
                          RegisterClipboardFormatW(L"CanIncludeInClipboardHistory"),
                          RegisterClipboardFormatW(L"CanUploadToCloudClipboard")};
    for (const Case& c : cases) {
        if (c.codePage == 0) {
            clipboard.SetTextBuf(c.text);
        } else {
            clipboard.SetTextBuf(c.text, c.codePage);
        }
        EXPECT_EQ(GetClipboardOwner(), owner.window) << c.name;

        // A reader asking for CF_TEXT gets the ANSI text, never UTF-8 bytes.
        std::string ansiText = c.text;
        if (c.codePage == CP_UTF8 && GetACP() != CP_UTF8) {
            ansiText.assign(c.unicode.size() * 2, '\0');
            ansiText.resize(static_cast<std::size_t>(WideCharToMultiByte(
                CP_ACP, 0, c.unicode.data(), static_cast<int>(c.unicode.size()), ansiText.data(),
                static_cast<int>(ansiText.size()), nullptr, nullptr)));
        }
        const std::string text = clipboardData(CF_TEXT);
        ASSERT_GE(text.size(), ansiText.size() + 1) << c.name;
        EXPECT_EQ(text.substr(0, ansiText.size() + 1), ansiText + '\0') << c.name;

        const std::string unicode = clipboardData(CF_UNICODETEXT);
        const std::size_t unicodeSize = (c.unicode.size() + 1) * sizeof(wchar_t);
        ASSERT_GE(unicode.size(), unicodeSize) << c.name;
        EXPECT_EQ(
            std::wstring(reinterpret_cast<const wchar_t*>(unicode.data()), c.unicode.size() + 1),
            c.unicode + L'\0')
            << c.name;

        const std::string locale = clipboardData(CF_LOCALE);
        ASSERT_GE(locale.size(), sizeof(LCID)) << c.name;
        LCID stored = 0;
        std::memcpy(&stored, locale.data(), sizeof stored);
        EXPECT_EQ(stored, GetSystemDefaultLCID()) << c.name;

        for (UINT mark : marks) {
            bool present = false;
            const std::string data = clipboardData(mark, &present);
            EXPECT_TRUE(present) << c.name << " " << mark;
            ASSERT_GE(data.size(), sizeof(DWORD)) << c.name;
            EXPECT_EQ(data.substr(0, sizeof(DWORD)), std::string(sizeof(DWORD), '\0')) << c.name;
        }
    }
}

// The emptied clipboard carries the marks, so that a listener deciding on that change skips it.
TEST(Win32Clipboard, ClearLeavesNoTextButTheMarks) {
    TClipboard clipboard;
    clipboard.SetTextBuf("something");
    clipboard.Clear();
    bool present = true;
    clipboardBlock(&present);
    EXPECT_FALSE(present);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    for (const wchar_t* mark : {L"ExcludeClipboardContentFromMonitorProcessing",
                                L"CanIncludeInClipboardHistory", L"CanUploadToCloudClipboard"}) {
        EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormatW(mark)));
    }
}

// Another thread of this process stands in for a program that holds the clipboard open.
class ClipboardHolder {
public:
    explicit ClipboardHolder(int holdMs) {
        // Opened with a window of its own: two opens with no window count as the same owner.
        thread_ = std::thread([this, holdMs] {
            HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         nullptr, nullptr);
            opened_ = owner != nullptr && OpenClipboard(owner) != 0;
            ready_ = true;
            Sleep(holdMs);
            if (opened_) CloseClipboard();
            if (owner) DestroyWindow(owner);
        });
        while (!ready_) Sleep(1);
    }
    ~ClipboardHolder() { thread_.join(); }
    bool opened() const { return opened_; }

private:
    std::thread thread_;
    std::atomic<bool> ready_{false};
    std::atomic<bool> opened_{false};
};

TEST(Win32Clipboard, HeldClipboardIsWaitedForBrieflyThenReported) {
    TClipboard clipboard;
    {
        ClipboardHolder holder(100);
        ASSERT_TRUE(holder.opened());
        EXPECT_NO_THROW(clipboard.SetTextBuf("after a short hold"));
    }
    EXPECT_EQ(clipboardBlock().c_str(), "after a short hold"s);
    {
        ClipboardHolder holder(600);
        ASSERT_TRUE(holder.opened());
        const auto start = Clock::now();
        try {
            clipboard.SetTextBuf("never stored");
            ADD_FAILURE() << "a held clipboard was opened";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), texts_utf16::clipboardCannotOpen);
        }
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        // Nine pauses of 25 ms at least; how much longer a busy machine made them is a figure.
        EXPECT_GE(took.count(), 200);
        std::printf("a held clipboard was given up after %lld ms\n",
                    static_cast<long long>(took.count()));
    }
    EXPECT_EQ(clipboardBlock().c_str(), "after a short hold"s);
}

}  // namespace
