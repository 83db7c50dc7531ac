// How far a run has come, on the main window while it goes on (simulated system): the caption
// counts the initial wait down and then tells the line being entered and the minutes left, the
// taskbar button shows the same progress, and both are back to rest before any box that ends the
// run.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/exception.h"
#include "main_window_clipboard.h"
#include "run/entry_run.h"
#include "simulated/simulated_system.h"
#include "tests/common/expected_text.h"
#include "texts_utf16.h"
#include "trace_steps.h"

namespace {

using namespace trace_steps;

std::string journalOf(int lines) {
    std::string journal;
    for (int i = 0; i < lines; ++i) journal += "0\t0\tA\tB\tC\r\n";
    return journal;
}

std::u16string number(std::uint64_t value) { return expected::ascii(std::to_string(value)); }

std::u16string progress(int line, int count, int minutes) {
    std::u16string caption(texts_utf16::progressCaption);
    for (const std::u16string& insert : {number(line), number(count), number(minutes)}) {
        caption.replace(caption.find(u"%s"), 2, insert);
    }
    return caption;
}

class RunProgress : public ::testing::Test {
protected:
    void SetUp() override {
        sim::reset();
        sim::addFile("C:\\Zorvel\\conf.txt", "T\r\n");
    }
};

// The caption at chosen moments: 300 lines take 24.5 minutes of waits; line 13 begins at
// 2000 + 12 * 4900 ms with 288 records, 23.5 minutes, still ahead.
TEST_F(RunProgress, CaptionTellsTheLineAndTheMinutesLeft) {
    sim::setTracing(false);
    sim::addFile("C:\\Zorvel\\journal.txt", journalOf(300));
    struct Moment {
        std::uint64_t atMs;
        std::u16string caption;
    };
    const std::vector<Moment> moments = {
        {500, expected::message(texts_utf16::countdownCaption, u"2")},
        {1500, expected::message(texts_utf16::countdownCaption, u"1")},
        {2000 + 100, progress(1, 300, 25)},
        {2000 + 12 * 4900 + 100, progress(13, 300, 24)},
        {2000 + 287 * 4900 + 100, progress(288, 300, 2)},  // 13 records, 63.7 s: rounded up
        {2000 + 288 * 4900 + 100, progress(289, 300, 1)},  // 12 records, 58.8 s
        {2000 + 299 * 4900 + 4800, progress(300, 300, 1)},
    };
    std::vector<std::u16string> seen(moments.size());
    for (std::size_t i = 0; i < moments.size(); ++i) {
        sim::at(moments[i].atMs, [&seen, i] { seen[i] = sim::windowCaption(); });
    }
    runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
    for (std::size_t i = 0; i < moments.size(); ++i) {
        EXPECT_EQ(seen[i], moments[i].caption) << "at " << moments[i].atMs << " ms";
    }
    EXPECT_EQ(sim::windowCaption(), u"Zorvel");
}

// The caption and the taskbar button step by step, and both at rest before the box that ends the
// run, however it ends; nothing of them for a press that ends before the run.
TEST_F(RunProgress, CaptionAndTaskbarAreAtRestBeforeEveryBoxThatEndsTheRun) {
    struct Case {
        const char* name;
        std::string journal;
        std::uint64_t escAtMs;  // 0: none
        bool clipboardHeld;
        std::vector<std::string> expected;  // the calls, in UTF-8, and "box"
    };
    const std::string owned = " 0x5a0 ";
    const std::string resting = "setWindowCaption" + owned + "Zorvel";
    const std::string countdown2 =
        "setWindowCaption" + owned +
        sim::utf8(expected::message(texts_utf16::countdownCaption, u"2"));
    const std::string countdown1 =
        "setWindowCaption" + owned +
        sim::utf8(expected::message(texts_utf16::countdownCaption, u"1"));
    auto line = [&](int n, int count, int minutes) {
        return "setWindowCaption" + owned + sim::utf8(progress(n, count, minutes));
    };
    auto taskbar = [&](int done, int total) {
        return "taskbarProgress" + owned + std::to_string(done) + "/" + std::to_string(total);
    };
    const std::string taskbarEnd = "taskbarProgressEnd 0x5a0";
    const Case cases[] = {
        {"completed",
         journalOf(2),
         0,
         false,
         {countdown2, taskbar(0, 2), countdown1, taskbar(0, 2), line(1, 2, 1), taskbar(0, 2),
          line(2, 2, 1), taskbar(1, 2), resting, taskbarEnd, "box"}},
        {"stopped with Esc",
         journalOf(2),
         2000 + 4900 + 700,
         false,
         {countdown2, taskbar(0, 2), countdown1, taskbar(0, 2), line(1, 2, 1), taskbar(0, 2),
          line(2, 2, 1), taskbar(1, 2), resting, taskbarEnd, "box"}},
        {"an error in the middle",
         journalOf(2),
         0,
         true,
         {countdown2, taskbar(0, 2), countdown1, taskbar(0, 2), line(1, 2, 1), taskbar(0, 2),
          resting, taskbarEnd}},
        {"an empty journal", "", 0, false, {countdown2, countdown1, resting, taskbarEnd, "box"}},
        {"a bad line", "0\t0\tA\r\nx\r\n", 0, false, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        sim::addFile("C:\\Zorvel\\journal.txt", c.journal);
        if (c.escAtMs != 0) sim::holdKeyDown(VK_ESCAPE, c.escAtMs, c.escAtMs + 100);
        if (c.clipboardHeld) sim::holdClipboardUntil(1000000);
        try {
            runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
        } catch (const Exception&) {
        }
        std::vector<std::string> calls;
        for (const sim::Event& event : sim::trace()) {
            if (event.op == sim::Op::setWindowCaption || event.op == sim::Op::taskbarProgress ||
                event.op == sim::Op::taskbarProgressEnd) {
                calls.push_back(event.describe());
            } else if (event.op == sim::Op::messageBox) {
                calls.push_back("box");
            }
        }
        std::vector<std::string> expected;
        for (const std::string& call : c.expected) {
            // The trace writes a caption's bytes beyond ASCII as \\xNN.
            sim::Event shown;
            if (call.rfind("setWindowCaption", 0) == 0) {
                shown.op = sim::Op::setWindowCaption;
                shown.window = owner;
                shown.wideText = sim::utf16(call.substr(call.find(owned) + owned.size()));
                expected.push_back(shown.describe());
            } else {
                expected.push_back(call);
            }
        }
        EXPECT_EQ(calls, expected) << c.name;
    }
}

}  // namespace
