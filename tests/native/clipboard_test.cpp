// The clipboard object on the simulated system: what it stores, and how it waits for a clipboard
// that another program holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/exception.h"
#include "forms/clipboard.h"
#include "main_window_clipboard.h"
#include "simulated/simulated_system.h"
#include "system/system.h"
#include "texts_cp932.h"
#include "texts_utf16.h"

namespace {

using Lines = std::vector<std::string>;

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::reset();
        sim::setClipboardText("before");
        clipboard.Prepare();
        sim::clearTrace();
    }
    TClipboard clipboard;
};

// What a paste stores, in one open after its empty: the three marks, the text's bytes and a NUL,
// its Unicode text, the system's locale. The Unicode text of a text from the files is converted
// from the system's ANSI code page; our own texts name code page 932.
TEST(ClipboardStore, StoresMarksTextUnicodeAndLocale) {
    struct Case {
        const char* name;
        UINT ansiCodePage;
        LCID locale;
        std::string text;
        UINT codePage;            // 0: the text is in the system's ANSI code page
        Lines conversionAndData;  // the conversion, CF_TEXT, CF_UNICODETEXT, CF_LOCALE
    };
    const Case cases[] = {
        {"ASCII",
         932,
         0x0411,
         "A",
         0,
         {"toUtf16 932 A", "setClipboardData 1 A\\x00", "setClipboardData 13 A\\x00\\x00\\x00",
          "setClipboardData 16 \\x11\\x04\\x00\\x00"}},
        {"empty text is the single NUL",
         932,
         0x0411,
         "",
         0,
         {"toUtf16 932 ", "setClipboardData 1 \\x00", "setClipboardData 13 \\x00\\x00",
          "setClipboardData 16 \\x11\\x04\\x00\\x00"}},
        {"Shift-JIS, 0x5C trail byte, TAB and spaces unchanged",
         932,
         0x0411,
         " \x8e\x64\x95\x5c\t ",
         0,
         {"toUtf16 932  \\x8ed\\x95\\x5c\\x09 ", "setClipboardData 1  \\x8ed\\x95\\x5c\\x09 \\x00",
          "setClipboardData 13  \\x00\\xd5Nh\\x88\\x09\\x00 \\x00\\x00\\x00",
          "setClipboardData 16 \\x11\\x04\\x00\\x00"}},
        {"Latin on an English system",
         1252,
         0x0409,
         "caf\xe9",
         0,
         {"toUtf16 1252 caf\\xe9", "setClipboardData 1 caf\\xe9\\x00",
          "setClipboardData 13 c\\x00a\\x00f\\x00\\xe9\\x00\\x00\\x00",
          "setClipboardData 16 \\x09\\x04\\x00\\x00"}},
        {"our own text on an English system",
         1252,
         0x0409,
         "\x8e\x64\x90\xd8",
         932,
         {"toUtf16 932 \\x8ed\\x90\\xd8", "setClipboardData 1 \\x8ed\\x90\\xd8\\x00",
          "setClipboardData 13 \\xd5N\\x07R\\x00\\x00",
          "setClipboardData 16 \\x09\\x04\\x00\\x00"}},
        // UTF-8 bytes are no text of code page 932: Windows makes CF_TEXT from the Unicode.
        {"UTF-8 on a Japanese system, a surrogate pair: no CF_TEXT",
         932,
         0x0411,
         "\xf0\xa0\xae\xb7\xe2\x82\xac",
         CP_UTF8,
         {"toUtf16 65001 \\xf0\\xa0\\xae\\xb7\\xe2\\x82\\xac",
          "setClipboardData 13 B\\xd8\\xb7\\xdf\\xac \\x00\\x00",
          "setClipboardData 16 \\x11\\x04\\x00\\x00"}},
        {"UTF-8 on a system whose code page is UTF-8: CF_TEXT as it stands",
         65001,
         0x0439,
         "\xe2\x82\xac",
         CP_UTF8,
         {"toUtf16 65001 \\xe2\\x82\\xac", "setClipboardData 1 \\xe2\\x82\\xac\\x00",
          "setClipboardData 13 \\xac \\x00\\x00", "setClipboardData 16 9\\x04\\x00\\x00"}},
        {"a code page the system cannot convert: Windows makes the Unicode text",
         932,
         0x0411,
         "A",
         42,
         {"toUtf16 42 A", "setClipboardData 1 A\\x00", "setClipboardData 16 \\x11\\x04\\x00\\x00"}},
    };
    for (const Case& c : cases) {
        sim::reset();
        sim::setAnsiCodePage(c.ansiCodePage);
        sim::setSystemLocale(c.locale);
        TClipboard clipboard;
        clipboard.Prepare();
        sim::clearTrace();
        if (c.codePage == 0) {
            clipboard.SetTextBuf(c.text);
        } else {
            clipboard.SetTextBuf(c.text, c.codePage);
        }
        Lines expected = {
            c.conversionAndData[0],
            "openClipboard",
            "emptyClipboard",
            "setClipboardData ExcludeClipboardContentFromMonitorProcessing \\x00\\x00\\x00\\x00",
            "setClipboardData CanIncludeInClipboardHistory \\x00\\x00\\x00\\x00",
            "setClipboardData CanUploadToCloudClipboard \\x00\\x00\\x00\\x00",
        };
        expected.insert(expected.end(), c.conversionAndData.begin() + 1, c.conversionAndData.end());
        expected.push_back("closeClipboard");
        EXPECT_EQ(sim::describedTrace(), expected) << c.name;
        const bool ansiBytes = c.codePage != CP_UTF8 || c.ansiCodePage == CP_UTF8;
        EXPECT_EQ(sim::clipboardText(), ansiBytes ? c.text : "") << c.name;
    }
}

// The emptied clipboard is marked too: a listener that decides on this change must skip it.
TEST_F(ClipboardTest, ClearLeavesNoTextButTheMarks) {
    clipboard.Clear();
    const std::string dwordZero = " \\x00\\x00\\x00\\x00";
    EXPECT_EQ(sim::describedTrace(),
              (Lines{"openClipboard", "emptyClipboard",
                     "setClipboardData ExcludeClipboardContentFromMonitorProcessing" + dwordZero,
                     "setClipboardData CanIncludeInClipboardHistory" + dwordZero,
                     "setClipboardData CanUploadToCloudClipboard" + dwordZero, "closeClipboard"}));
    bool hasText = true;
    sim::clipboardText(&hasText);
    EXPECT_FALSE(hasText);
}

TEST_F(ClipboardTest, HeldClipboardIsRetriedBrieflyThenReported) {
    struct Case {
        const char* name;
        std::uint64_t heldUntilMs;
        int opens;    // OpenClipboard calls made
        bool opened;  // whether the last one got the clipboard
    };
    // Tries at 0, 25, ..., 225 ms: ten in all, nine pauses.
    const Case cases[] = {
        {"released before the first try", 0, 1, true},
        {"released during the pauses", 60, 4, true},
        {"released just in time for the last try", 225, 10, true},
        {"held just past the last try", 226, 10, false},
        {"held for a long time", 60000, 10, false},
    };
    for (const std::function<void(TClipboard&)>& operation :
         {std::function<void(TClipboard&)>([](TClipboard& c) { c.Clear(); }),
          std::function<void(TClipboard&)>([](TClipboard& c) { c.SetTextBuf("new"); })}) {
        for (const Case& c : cases) {
            sim::reset();
            sim::setClipboardText("before");
            sim::holdClipboardUntil(c.heldUntilMs);
            bool threw = false;
            try {
                operation(clipboard);
            } catch (const Exception& e) {
                threw = true;
                EXPECT_EQ(e.Message(), texts_utf16::clipboardCannotOpen) << c.name;
            }
            EXPECT_EQ(threw, !c.opened) << c.name;

            int opens = 0;
            int pauses = 0;
            sim::Op last = sim::Op::toUtf16;  // the last call but for the error's conversion
            for (const sim::Event& event : sim::trace()) {
                if (event.op != sim::Op::toUtf16) last = event.op;
                if (event.op == sim::Op::openClipboard) ++opens;
                if (event.op == sim::Op::retryPause) {
                    ++pauses;
                    EXPECT_EQ(event.value, TClipboard::retryPauseMs);
                }
                // The pauses are the object's own, never the run's waits.
                EXPECT_NE(event.op, sim::Op::sleep) << c.name;
            }
            EXPECT_EQ(opens, c.opens) << c.name;
            EXPECT_EQ(pauses, c.opens - 1) << c.name;
            EXPECT_EQ(sim::now(), TClipboard::retryPauseMs * (c.opens - 1)) << c.name;
            if (!c.opened) {
                // Nothing but tries and pauses: no empty, no close of a clipboard it never had.
                EXPECT_EQ(sim::clipboardText(), "before") << c.name;
                EXPECT_EQ(last, sim::Op::openClipboard) << c.name;
            } else {
                EXPECT_EQ(last, sim::Op::closeClipboard) << c.name;
            }
        }
    }
}

// ---- A promised text, given through the main window's procedure as Windows gives it ----

// Ctrl+V, or a Tab, as the run sends them, to the simulated target form in front.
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
void sendPaste() { sendKeys({VK_CONTROL, 'V'}); }
void sendTab() { sendKeys({0x09}); }

const HWND mainWindow = reinterpret_cast<HWND>(std::uintptr_t{0x5a0});

std::vector<std::u16string> pastedTexts() {
    std::vector<std::u16string> texts;
    for (const sim::FormPaste& paste : sim::formPastes()) texts.push_back(paste.text);
    return texts;
}

// The form's paste of a promised text waits until the main window's thread handles sent
// messages, in any of its waits, and the input after it waits behind; a text given already is
// pasted at once.
TEST(PromisedText, APasteWaitsForTheOwnersThreadAndTheInputAfterItWaitsBehind) {
    struct Case {
        const char* name;
        void (*wait)();
    };
    const Case cases[] = {
        {"a wait", [] { sys::sleep(1); }},
        {"a pause between two tries", [] { sys::retryPause(1); }},
        {"a look at whether a thread answers", [] { sys::threadAnswers(sim::targetWindow, 100); }},
    };
    for (const Case& c : cases) {
        sim::reset();
        TClipboard& clipboard = main_window::freshClipboard(mainWindow);
        clipboard.PromiseText("A", CP_ACP);
        sendPaste();
        sendTab();
        EXPECT_TRUE(sim::formPastes().empty()) << c.name;
        EXPECT_EQ(sys::focusedWindow(sim::targetWindow), sim::formField(0)) << c.name;
        EXPECT_FALSE(clipboard.TakenBy(sim::targetProcessId)) << c.name;
        c.wait();
        EXPECT_EQ(pastedTexts(), std::vector<std::u16string>{u"A"}) << c.name;
        EXPECT_EQ(sys::focusedWindow(sim::targetWindow), sim::formField(1)) << c.name;
        EXPECT_TRUE(clipboard.TakenBy(sim::targetProcessId)) << c.name;
    }

    sim::reset();
    TClipboard& clipboard = main_window::freshClipboard(mainWindow);
    clipboard.SetTextBuf("B");
    sendPaste();
    sendTab();
    EXPECT_EQ(pastedTexts(), std::vector<std::u16string>{u"B"});
    EXPECT_EQ(sys::focusedWindow(sim::targetWindow), sim::formField(1));
}

// A clipboard manager reads each text right after the close: a promised one only once the main
// window's thread waits, holding the clipboard open until then, so that a form's paste meanwhile
// reads nothing; a text stored outright it reads at the close, and the paste after it too.
TEST(PromisedText, AManagersReadOfAPromisedTextWaitsForTheOwnersThread) {
    sim::reset();
    sim::setClipboardManager(true);
    TClipboard& clipboard = main_window::freshClipboard(mainWindow);
    clipboard.PromiseText("A", CP_ACP);
    EXPECT_TRUE(sim::clipboardPromises(CF_UNICODETEXT));
    sendPaste();
    EXPECT_EQ(pastedTexts(), std::vector<std::u16string>{u""});
    EXPECT_EQ(sim::fieldText(0), u"");
    sys::sleep(1);
    EXPECT_TRUE(clipboard.TakenBy(sim::clipboardManagerProcessId));
    EXPECT_FALSE(clipboard.TakenBy(sim::targetProcessId));

    clipboard.SetTextBuf("B");
    sendPaste();
    EXPECT_EQ(pastedTexts(), (std::vector<std::u16string>{u"", u"B"}));
    EXPECT_EQ(sim::fieldText(0), u"B");
}

// The owner hears of its content's end: emptied by another program, it forgets the text and who
// read it; destroyed, it gives what is still promised for good.
TEST(PromisedText, TheOwnerWindowHearsOfItsContentsEnd) {
    sim::reset();
    TClipboard& clipboard = main_window::freshClipboard(mainWindow);
    clipboard.PromiseText("A", CP_ACP);
    ASSERT_EQ(sim::readClipboard(sim::targetWindow), u"A");
    ASSERT_TRUE(clipboard.TakenBy(sim::targetProcessId));
    sim::setClipboardText("other");
    EXPECT_FALSE(clipboard.TakenBy(sim::targetProcessId));

    clipboard.PromiseText("B", CP_ACP);
    sim::clearTrace();
    sim::destroyZorvelWindow(mainWindow);
    EXPECT_FALSE(sim::clipboardPromises(CF_TEXT));
    EXPECT_FALSE(sim::clipboardPromises(CF_UNICODETEXT));
    const std::vector<std::string> trace = sim::describedTrace();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "setClipboardData 1 B\\x00"), trace.end());
    EXPECT_EQ(sim::clipboardText(), "B");
    EXPECT_EQ(sim::clipboardUnicodeText(), u"B");
}

}  // namespace
