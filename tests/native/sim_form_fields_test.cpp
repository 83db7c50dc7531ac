// The simulated target form keeps what each field took as a form of its kind would, and its
// thread answers a read of a field when a form's thread would: the run's read-back is tested
// against it, so a field that kept the wrong text, or a read answered at the wrong moment, would
// pass or fail the run for the simulation's sake.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "forms/clipboard.h"
#include "main_window_clipboard.h"
#include "simulated/simulated_system.h"
#include "system/system.h"

namespace {

const HWND mainWindow = reinterpret_cast<HWND>(std::uintptr_t{0x5a0});

// Keys pressed together and released, as the run sends Ctrl+V, a Tab or a Down press.
void sendKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (const DWORD flags : {DWORD{0}, KEYEVENTF_KEYUP}) {
        for (const WORD key : keys) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        }
    }
    sys::sendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A click at a pixel of the 1920 x 1080 screen, as the run's click batch makes it.
void click(int x, int y) {
    INPUT inputs[3]{};
    for (INPUT& input : inputs) input.type = INPUT_MOUSE;
    inputs[0].mi.dx = x * 65535 / 1920;
    inputs[0].mi.dy = y * 65535 / 1080;
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    sys::sendInput(3, inputs, sizeof(INPUT));
}

// Another program's text on the clipboard (CP932 bytes), then Ctrl+V.
void paste(const char* text) {
    sim::setClipboardText(text);
    sendKeys({VK_CONTROL, 'V'});
}

constexpr WORD tab = 0x09;
constexpr WORD down = 0x28;
const POINT typeField{100, 200};
const POINT button{300, 400};

// The record's text into stop 3, the save, the next record's text into stop 3: what the first
// record saved there, and what the field holds after the second paste.
TEST(SimFormFields, EachEditKeepsWhatAFormOfItsKindMakesOfThePaste) {
    struct Row {
        const char* name;
        sim::FieldOptions options;
        std::u16string saved;
        std::u16string after;
    };
    const Row rows[] = {
        {"a plain edit", {}, u"ab\uFF43\u3000d", u"xy"},
        {"a limit cuts the paste", {.limit = 3}, u"ab\uFF43", u"xy"},
        {"a kept text takes the next paste after it",
         {.keptOnSave = true},
         u"ab\uFF43\u3000d",
         u"ab\uFF43\u3000dxy"},
        {"upper case, full width folded", {.upperCase = true}, u"ABC D", u"XY"},
        {"read-only", {.readOnly = true}, u"", u""},
        {"a field nobody reads still holds it",
         {.kind = sys::ControlKind::other},
         u"ab\uFF43\u3000d",
         u"xy"},
    };
    for (const Row& row : rows) {
        sim::reset();
        sim::setField(3, row.options);
        click(typeField.x, typeField.y);
        sendKeys({tab});
        sendKeys({tab});
        sendKeys({tab});
        paste(
            "ab\x82\x83\x81\x40"
            "d");  // a full-width "c" and an ideographic space
        click(button.x, button.y);
        sendKeys({tab});
        sendKeys({tab});
        sendKeys({tab});
        paste("xy");
        ASSERT_EQ(sim::savedRecords().size(), 1u) << row.name;
        EXPECT_EQ(sim::savedRecords()[0].texts[3], row.saved) << row.name;
        EXPECT_EQ(sim::fieldText(3), row.after) << row.name;
    }
}

// A list counts Down presses from where it stands, stops on its last item, and after the save
// starts again at its start item unless it keeps its choice; one text box takes the Tabs as text.
TEST(SimFormFields, ListsMoveFromWhereTheyStandAndOneTextBoxTakesTheTabs) {
    sim::reset();
    sim::setField(1, {.kind = sys::ControlKind::comboBox, .items = 3, .startItem = -1});
    sim::setField(2, {.kind = sys::ControlKind::listBox, .keptOnSave = true, .items = 5});
    sendKeys({tab});
    for (int i = 0; i < 4; ++i) sendKeys({down});
    sendKeys({tab});
    sendKeys({down});
    sendKeys({down});
    click(button.x, button.y);
    ASSERT_EQ(sim::savedRecords().size(), 1u);
    EXPECT_EQ(sim::savedRecords()[0].selections,
              (std::vector<int>{-1, 2, 2, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(sim::listSelection(1), -1);
    EXPECT_EQ(sim::listSelection(2), 2);

    sim::reset();
    sim::setSingleTextBox(true);
    paste("a");
    sendKeys({tab});
    paste("b");
    EXPECT_EQ(sim::fieldText(0), u"a\tb");
    EXPECT_EQ(sys::focusedWindow(sim::targetWindow), sim::formField(0));
}

// A read sent while the form's paste waits for its promised text lets the text be rendered and is
// answered as the paste's handler returns, before the Tab queued behind it.
TEST(SimFormFields, AReadWhileThePasteWaitsForItsTextSeesThePasteBeforeTheTabAfterIt) {
    sim::reset();
    TClipboard& clipboard = main_window::freshClipboard(mainWindow);
    sendKeys({tab});
    sendKeys({tab});
    sendKeys({tab});
    clipboard.PromiseText("A", CP_ACP);
    sendKeys({VK_CONTROL, 'V'});
    sendKeys({tab});
    EXPECT_EQ(sim::fieldText(3), u"");
    std::u16string text;
    DWORD start = 9;
    DWORD end = 9;
    ASSERT_TRUE(sys::editText(sim::formField(3), 100, text, start, end));
    EXPECT_EQ(text, u"A");
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 1u);
    EXPECT_EQ(sys::focusedWindow(sim::targetWindow), sim::formField(3));
    sys::sleep(1);
    EXPECT_EQ(sys::focusedWindow(sim::targetWindow), sim::formField(4));
}

// A thread paused as the focus leaves a field answers no read until the pause is over: a read
// gives up after its timeout, on the virtual clock; one that outlasts the pause is answered first,
// the focus still where it was.
TEST(SimFormFields, APausedFormAnswersAReadOnlyOnceItsPauseIsOver) {
    sim::reset();
    sim::pauseFormLeavingStop(3, 1000);
    sendKeys({tab});
    sendKeys({tab});
    sendKeys({tab});
    paste("A");
    sendKeys({tab});
    sys::ControlKind kind = sys::ControlKind::other;
    bool readOnly = true;
    EXPECT_FALSE(sys::controlKind(sim::formField(3), 100, kind, readOnly));
    EXPECT_EQ(sim::now(), 100u);
    ASSERT_TRUE(sys::controlKind(sim::formField(1), 5000, kind, readOnly));
    EXPECT_EQ(sim::now(), 1000u);
    EXPECT_EQ(kind, sys::ControlKind::comboBox);
    EXPECT_FALSE(readOnly);
    EXPECT_EQ(sys::focusedWindow(sim::targetWindow), sim::formField(3));
    sys::sleep(1);
    EXPECT_EQ(sys::focusedWindow(sim::targetWindow), sim::formField(4));
}

// The thread a window belongs to: the form's for all of its windows, the clipboard manager's own
// even inside the target's process, none for a window that is gone.
TEST(SimFormFields, ThreadsOfTheWindows) {
    sim::reset();
    sim::setClipboardManager(true, sim::targetProcessId);
    EXPECT_EQ(sys::windowThreadId(sim::targetWindow), sim::targetThreadId);
    EXPECT_EQ(sys::windowThreadId(sim::formField(5)), sim::targetThreadId);
    EXPECT_EQ(sys::windowThreadId(sim::clipboardManagerWindow), sim::clipboardManagerThreadId);
    sim::removeWindow(sim::targetWindow);
    EXPECT_EQ(sys::windowThreadId(sim::formField(5)), 0u);
}

}  // namespace
