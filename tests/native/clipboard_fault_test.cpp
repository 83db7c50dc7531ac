// A clipboard that opens but then refuses to be emptied or to take the text: the clipboard
// object raises the system error with its message, closes the clipboard, and a run stops there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/exception.h"
#include "forms/clipboard.h"
#include "main_window_clipboard.h"
#include "run/entry_run.h"
#include "simulated/simulated_system.h"
#include "texts_cp932.h"
#include "texts_utf16.h"
#include "trace_steps.h"

namespace {

using namespace trace_steps;

constexpr DWORD errorAccessDenied = 5;
constexpr DWORD errorNotEnoughMemory = 8;

// Runs `operation` and returns the EOSError it raises; fails the test when there is none.
template <typename Operation>
EOSError raisedBy(Operation operation) {
    try {
        operation();
    } catch (const EOSError& error) {
        return error;
    }
    ADD_FAILURE() << "no EOSError";
    return EOSError(u"", 0);
}

TEST(ClipboardFault, RaisesTheSystemErrorAndClosesTheClipboard) {
    struct Case {
        const char* name;
        bool setText;  // SetTextBuf("new"), or else Clear()
        sim::Op failing;
        int nthCall;
        DWORD errorCode;
        std::u16string_view message;
        std::vector<std::string> trace;  // from the open to the close
        std::string leftOnClipboard;
    };
    const std::string mark =
        "setClipboardData ExcludeClipboardContentFromMonitorProcessing "
        "\\x00\\x00\\x00\\x00";
    const std::string history =
        "setClipboardData CanIncludeInClipboardHistory \\x00\\x00\\x00\\x00";
    const std::string cloud = "setClipboardData CanUploadToCloudClipboard \\x00\\x00\\x00\\x00";
    const Case cases[] = {
        {"Clear, empty fails",
         false,
         sim::Op::emptyClipboard,
         1,
         errorAccessDenied,
         texts_utf16::clipboardCannotEmpty,
         {"openClipboard", "emptyClipboard -> failed", "closeClipboard"},
         "before"},
        {"Clear, the last mark fails",
         false,
         sim::Op::setClipboardData,
         3,
         errorNotEnoughMemory,
         texts_utf16::clipboardCannotSetText,
         {"openClipboard", "emptyClipboard", mark, history, cloud + " -> failed", "closeClipboard"},
         ""},
        {"SetTextBuf, empty fails",
         true,
         sim::Op::emptyClipboard,
         1,
         errorAccessDenied,
         texts_utf16::clipboardCannotEmpty,
         {"openClipboard", "emptyClipboard -> failed", "closeClipboard"},
         "before"},
        {"SetTextBuf, the first mark fails",
         true,
         sim::Op::setClipboardData,
         1,
         errorNotEnoughMemory,
         texts_utf16::clipboardCannotSetText,
         {"openClipboard", "emptyClipboard", mark + " -> failed", "closeClipboard"},
         ""},
        {"SetTextBuf, CF_TEXT fails",
         true,
         sim::Op::setClipboardData,
         4,
         errorNotEnoughMemory,
         texts_utf16::clipboardCannotSetText,
         {"openClipboard", "emptyClipboard", mark, history, cloud,
          "setClipboardData 1 new\\x00 -> failed", "closeClipboard"},
         ""},
        {"SetTextBuf, CF_LOCALE fails",
         true,
         sim::Op::setClipboardData,
         6,
         errorNotEnoughMemory,
         texts_utf16::clipboardCannotSetText,
         {"openClipboard", "emptyClipboard", mark, history, cloud, "setClipboardData 1 new\\x00",
          "setClipboardData 13 n\\x00e\\x00w\\x00\\x00\\x00",
          "setClipboardData 16 \\x11\\x04\\x00\\x00 -> failed", "closeClipboard"},
         "new"},
    };
    for (const Case& c : cases) {
        sim::reset();
        sim::setClipboardText("before");
        sim::failClipboardCall(c.failing, c.nthCall, c.errorCode);
        TClipboard clipboard;
        const EOSError error = raisedBy([&] {
            if (c.setText) {
                clipboard.SetTextBuf("new");
            } else {
                clipboard.Clear();
            }
        });
        EXPECT_EQ(error.Message(), c.message) << c.name;
        EXPECT_EQ(error.ErrorCode(), c.errorCode) << c.name;
        // The clipboard's calls, without the conversion of the error's message.
        std::vector<std::string> trace;
        for (const sim::Event& event : sim::trace()) {
            if (event.op != sim::Op::toUtf16) trace.push_back(event.describe());
        }
        trace.erase(trace.begin(), std::find(trace.begin(), trace.end(), "openClipboard"));
        EXPECT_EQ(trace, c.trace) << c.name;
        EXPECT_EQ(sim::clipboardText(), c.leftOnClipboard) << c.name;

        // Closed, so the next use opens it at the first try and works.
        sim::clearTrace();
        clipboard.SetTextBuf("again");
        const std::vector<std::string> again = sim::describedTrace();
        ASSERT_GE(again.size(), 2u) << c.name;
        EXPECT_EQ(again[1], "openClipboard") << c.name;
        EXPECT_EQ(sim::clipboardText(), "again") << c.name;
    }
}

TEST(ClipboardFault, RefusedRegistrationRaisesBeforeAnythingIsStored) {
    sim::reset();
    sim::setClipboardText("before");
    sim::refuseFormatRegistration(errorNotEnoughMemory);
    TClipboard clipboard;
    const EOSError error = raisedBy([&] { clipboard.SetTextBuf("new"); });
    EXPECT_EQ(error.Message(), texts_utf16::clipboardCannotSetText);
    EXPECT_EQ(error.ErrorCode(), errorNotEnoughMemory);
    for (const sim::Event& event : sim::trace()) EXPECT_NE(event.op, sim::Op::openClipboard);
}

TEST(ClipboardFault, EndsTheRunAtTheFailingStep) {
    // Every record puts five texts on the clipboard, each in one open that empties it, stores
    // three marks, promises CF_TEXT and CF_UNICODETEXT and stores CF_LOCALE (in the order
    // typeText, firstText, the partition, secondText, thirdText); the target's paste then has
    // CF_UNICODETEXT given. A record stores 5 * 5 = 25 times and promises 5 * 2 = 10 times.
    struct Case {
        const char* name;
        sim::Op failing;
        int nthCall;
        std::size_t recordSteps;  // whole steps of the second record before the failing one
        std::string failedStep;
    };
    const std::string partition(texts::partition);
    const Case cases[] = {
        {"put of typeText, its empty", sim::Op::emptyClipboard, 5 + 1, 3,
         "clear + emptyClipboard -> failed"},
        {"put of the partition, its empty", sim::Op::emptyClipboard, 5 + 3, 19,
         "clear + emptyClipboard -> failed"},
        {"put of typeText, its first mark", sim::Op::setClipboardData, 25 + 1, 3,
         "clear + setClipboardData ExcludeClipboardContentFromMonitorProcessing "
         "\\x00\\x00\\x00\\x00 -> failed"},
        {"put of typeText, its text", sim::Op::promiseClipboardData, 10 + 1, 3,
         "clear + promiseClipboardData 1 -> failed"},
        {"put of the partition, its last mark", sim::Op::setClipboardData, 25 + 2 * 5 + 3, 19,
         "clear + setClipboardData CanUploadToCloudClipboard \\x00\\x00\\x00\\x00 -> failed"},
        {"put of thirdText, its Unicode text", sim::Op::promiseClipboardData, 10 + 4 * 2 + 2, 31,
         "put C2 + promiseClipboardData 13 -> failed"},
    };
    const JournalRecord first{3, 1, "A", "B", "C1"};
    const JournalRecord second{3, 1, "A", "B", "C2"};
    for (const Case& c : cases) {
        sim::reset();
        sim::addFile("C:\\Zorvel\\conf.txt", "T\r\n");
        sim::addFile("C:\\Zorvel\\journal.txt", "3\t1\tA\tB\tC1\r\n3\t1\tA\tB\tC2\r\n");
        sim::failClipboardCall(c.failing, c.nthCall, errorAccessDenied);
        EXPECT_EQ(raisedBy([] {
                      runEntry(owner, positions, target, freshMemory(),
                               main_window::freshClipboard(owner));
                  }).ErrorCode(),
                  errorAccessDenied)
            << c.name;

        const Steps secondRecord = recordSteps("T", second);
        const Steps partial(secondRecord.begin(),
                            secondRecord.begin() + static_cast<std::ptrdiff_t>(c.recordSteps));
        EXPECT_TRUE(sameSteps(
            runSteps(), concat({initialWait, recordSteps("T", first), partial, {c.failedStep}})))
            << c.name;
        // Closed on the way out, before the run gives its fine timer back, and the window shows
        // "Zorvel" again, with no progress on its taskbar button, before the error is shown.
        const std::vector<sim::Event>& trace = sim::trace();
        ASSERT_GE(trace.size(), 4u) << c.name;
        EXPECT_EQ(trace[trace.size() - 4].op, sim::Op::closeClipboard) << c.name;
        EXPECT_EQ(trace[trace.size() - 3].op, sim::Op::endTimerPeriod) << c.name;
        EXPECT_EQ(trace[trace.size() - 2].op, sim::Op::setWindowCaption) << c.name;
        EXPECT_EQ(trace[trace.size() - 2].wideText, u"Zorvel") << c.name;
        EXPECT_EQ(trace.back().op, sim::Op::taskbarProgressEnd) << c.name;
    }
}

// The system refuses the text as a reader asks for it: the reader gets nothing and took nothing,
// and the next store raises the refusal, once.
TEST(ClipboardFault, ARefusedRenderIsNoTakenTextAndTheNextStoreRaisesIt) {
    sim::reset();
    TClipboard& clipboard = main_window::freshClipboard(owner);
    clipboard.PromiseText("A", CP_ACP);
    sim::failClipboardCall(sim::Op::setClipboardData, 1, errorNotEnoughMemory);
    EXPECT_EQ(sim::readClipboard(sim::targetWindow), u"");
    EXPECT_FALSE(clipboard.TakenBy(sim::targetProcessId));
    const EOSError error = raisedBy([&] { clipboard.SetTextBuf("B"); });
    EXPECT_EQ(error.Message(), texts_utf16::clipboardCannotSetText);
    EXPECT_EQ(error.ErrorCode(), errorNotEnoughMemory);
    clipboard.SetTextBuf("B");
    EXPECT_EQ(sim::clipboardText(), "B");
}

// A run whose paste was given nothing stops with the refusal: at its next put, or, for the last
// paste of a record, before the click that would save it.
TEST(ClipboardFault, ARunStopsAtARefusedRender) {
    struct Case {
        const char* name;
        int nthCall;  // of setClipboardData: a put stores 4 times, and the paste's render once
        std::string refusedStep;
        std::string lastStep;
    };
    const Case cases[] = {
        // Settled by the focus moving on; the run stops as it puts firstText.
        {"the first record's type text", 5, "taken T (not the text promised)", "wait 500"},
        // Raised as the record's end waits for that paste: the record is not saved.
        {"the last record's third text", 25 + 5 * 4 + 5, "taken C2 (not the text promised)",
         "taken C2 (not the text promised)"},
    };
    for (const Case& c : cases) {
        sim::reset();
        sim::addFile("C:\\Zorvel\\conf.txt", "T\r\n");
        sim::addFile("C:\\Zorvel\\journal.txt", "3\t1\tA\tB\tC1\r\n3\t1\tA\tB\tC2\r\n");
        sim::failClipboardCall(sim::Op::setClipboardData, c.nthCall, errorAccessDenied);
        const EOSError error = raisedBy([] {
            runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
        });
        EXPECT_EQ(error.Message(), texts_utf16::clipboardCannotSetText) << c.name;
        EXPECT_EQ(error.ErrorCode(), errorAccessDenied) << c.name;
        const Steps steps = runSteps();
        EXPECT_EQ(std::count(steps.begin(), steps.end(), c.refusedStep), 1) << c.name;
        ASSERT_FALSE(steps.empty()) << c.name;
        EXPECT_EQ(steps.back(), c.lastStep) << c.name;
    }
}

// The run looks at Esc between two tries to open the clipboard; the program's clipboard, used
// after the run, does not: Esc held then is no stop of a run that has ended.
TEST(ClipboardFault, EscBetweenOpenTriesIsLookedAtOnlyDuringTheRun) {
    sim::reset();
    sim::addFile("C:\\Zorvel\\conf.txt", "T\r\n");
    sim::addFile("C:\\Zorvel\\journal.txt", "3\t1\tA\tB\tC1\r\n");
    TClipboard& clipboard = main_window::freshClipboard(owner);
    runEntry(owner, positions, target, freshMemory(), clipboard);
    ASSERT_EQ(runSteps().back(), "completion message");

    sim::holdClipboardUntil(sim::now() + 60000);
    sim::holdKeyDown(VK_ESCAPE, 0, sim::now() + 60000);
    sim::clearTrace();
    try {
        clipboard.SetTextBuf("after");
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), texts_utf16::clipboardCannotOpen);
    }
    const std::vector<sim::Event>& trace = sim::trace();
    EXPECT_EQ(
        std::count_if(trace.begin(), trace.end(),
                      [](const sim::Event& event) { return event.op == sim::Op::openClipboard; }),
        TClipboard::openTries);
    EXPECT_EQ(
        std::count_if(trace.begin(), trace.end(),
                      [](const sim::Event& event) { return event.op == sim::Op::asyncKeyState; }),
        0);
}

}  // namespace
