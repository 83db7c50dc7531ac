// Reading back what a form's controls hold, through the real Win32 calls of the seam, against
// controls of this test's own window (the e2e scenarios read another process's).
#include <gtest/gtest.h>

#include <string>

#include "system/system.h"

namespace {

constexpr DWORD timeoutMs = 1000;

// A hidden window holding the controls of one case; destroyed with them.
class ControlsWindow {
public:
    ControlsWindow() {
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ControlsWindow(const ControlsWindow&) = delete;
    ControlsWindow& operator=(const ControlsWindow&) = delete;
    ~ControlsWindow() { DestroyWindow(window_); }

    HWND add(const wchar_t* className, DWORD style, const wchar_t* text = L"") {
        return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 100,
                               window_, nullptr, GetModuleHandleW(nullptr), nullptr);
    }

private:
    HWND window_ = nullptr;
};

// An edit control under a class name of its own, as frameworks make them.
const wchar_t* editSubclassName() {
    static const wchar_t name[] = L"ZorvelTestOwnEdit";
    static WNDPROC editProcedure = nullptr;
    static const bool registered = [] {
        WNDCLASSEXW edit{};
        edit.cbSize = sizeof edit;
        if (GetClassInfoExW(nullptr, L"EDIT", &edit) == 0) return false;
        editProcedure = edit.lpfnWndProc;
        edit.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            return CallWindowProcW(editProcedure, window, message, wParam, lParam);
        };
        edit.hInstance = GetModuleHandleW(nullptr);
        edit.lpszClassName = name;
        return RegisterClassExW(&edit) != 0;
    }();
    EXPECT_TRUE(registered);
    return name;
}

TEST(Win32FieldRead, KindOfEachControl) {
    ControlsWindow window;
    struct Case {
        const wchar_t* className;
        DWORD style;
        sys::ControlKind kind;
        bool readOnly;
    };
    const Case cases[] = {
        {L"EDIT", 0, sys::ControlKind::edit, false},
        {L"EDIT", ES_READONLY, sys::ControlKind::edit, true},
        {L"EDIT", WS_DISABLED, sys::ControlKind::edit, true},
        {L"EDIT", ES_PASSWORD, sys::ControlKind::other, false},
        {editSubclassName(), 0, sys::ControlKind::edit, false},
        {L"COMBOBOX", CBS_DROPDOWNLIST, sys::ControlKind::comboBox, false},
        {L"LISTBOX", 0, sys::ControlKind::listBox, false},
        {L"BUTTON", BS_PUSHBUTTON, sys::ControlKind::other, false},
    };
    for (const Case& c : cases) {
        const HWND control = window.add(c.className, c.style);
        ASSERT_NE(control, nullptr);
        sys::ControlKind kind = sys::ControlKind::other;
        bool readOnly = false;
        ASSERT_TRUE(sys::controlKind(control, timeoutMs, kind, readOnly));
        EXPECT_EQ(kind, c.kind) << static_cast<const void*>(c.className) << " " << c.style;
        EXPECT_EQ(readOnly, c.readOnly) << c.style;
    }
    sys::ControlKind kind = sys::ControlKind::edit;
    bool readOnly = true;
    EXPECT_FALSE(sys::controlKind(nullptr, timeoutMs, kind, readOnly));
}

TEST(Win32FieldRead, AnEditsTextAndSelection) {
    ControlsWindow window;
    const HWND edit = window.add(L"EDIT", ES_AUTOHSCROLL, L"");
    const std::wstring text = L"\x53d6\x5f15\x5148 Zorvel";  // 取引先 Zorvel
    SetWindowTextW(edit, text.c_str());
    SendMessageW(edit, EM_SETSEL, 2, 5);
    std::u16string read;
    DWORD start = 0;
    DWORD end = 0;
    ASSERT_TRUE(sys::editText(edit, timeoutMs, read, start, end));
    EXPECT_EQ(read, std::u16string(text.begin(), text.end()));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 5u);

    SetWindowTextW(edit, L"");
    ASSERT_TRUE(sys::editText(edit, timeoutMs, read, start, end));
    EXPECT_EQ(read, u"");
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
}

TEST(Win32FieldRead, AListsSelectionCountAndItem) {
    ControlsWindow window;
    for (const wchar_t* className : {L"COMBOBOX", L"LISTBOX"}) {
        const bool combo = std::wstring(className) == L"COMBOBOX";
        const HWND list = window.add(className, combo ? CBS_DROPDOWNLIST : 0);
        const sys::ControlKind kind =
            combo ? sys::ControlKind::comboBox : sys::ControlKind::listBox;
        for (const wchar_t* item : {L"\x73fe\x91d1", L"\x666e\x901a\x9810\x91d1", L"x"}) {
            SendMessageW(list, combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(item));
        }
        int selected = 5;
        int count = 0;
        ASSERT_TRUE(sys::listSelection(list, kind, timeoutMs, selected, count));
        EXPECT_EQ(selected, -1);
        EXPECT_EQ(count, 3);
        SendMessageW(list, combo ? CB_SETCURSEL : LB_SETCURSEL, 1, 0);
        ASSERT_TRUE(sys::listSelection(list, kind, timeoutMs, selected, count));
        EXPECT_EQ(selected, 1);
        std::u16string item;
        ASSERT_TRUE(sys::listItemText(list, kind, 1, timeoutMs, item));
        EXPECT_EQ(item, u"\x666e\x901a\x9810\x91d1");  // 普通預金
        EXPECT_FALSE(sys::listItemText(list, kind, 7, timeoutMs, item));
    }
}

TEST(Win32FieldRead, FoldingMakesCaseAndWidthAlike) {
    struct Case {
        std::u16string a;
        std::u16string b;
        bool alike;
    };
    const Case cases[] = {
        {u"abc Zorvel 123", u"ABC ZORVEL 123", true},
        {u"\xff21\xff42\xff43\xff11", u"Abc1", true},                // full-width ＡＢＣ１
        {u"\x30ab\x30fc\x30c9", u"\xff76\xff70\xff84\xff9e", true},  // カード and half-width ｶｰﾄﾞ
        {u"\x53d6\x5f15", u"\x53d6\x5f15", true},
        {u"abc", u"abd", false},
        {u"\x30a4\x30fc\x30b5\x30ea", u"\x30a4\x30fc\x30b5\x30ea\x30a2\x30e0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sys::foldCaseAndWidth(c.a) == sys::foldCaseAndWidth(c.b), c.alike)
            << sys::foldCaseAndWidth(c.a).size();
    }
}

TEST(Win32FieldRead, ThreadOfAWindow) {
    ControlsWindow window;
    const HWND edit = window.add(L"EDIT", 0);
    EXPECT_EQ(sys::windowThreadId(edit), GetCurrentThreadId());
    EXPECT_EQ(sys::windowThreadId(nullptr), 0u);
}

}  // namespace
