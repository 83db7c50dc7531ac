// The run after set-up on the simulated system: the batches, the initial wait, the sequence of
// every record, the clipboard, and how the run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/exception.h"
#include "forms/clipboard.h"
#include "main_window_clipboard.h"
#include "run/entry_run.h"
#include "simulated/simulated_system.h"
#include "tests/common/expected_text.h"
#include "texts_cp932.h"
#include "texts_utf16.h"
#include "trace_steps.h"

namespace {

using namespace std::string_literals;
using namespace trace_steps;

const std::string journal = "C:\\Zorvel\\journal.txt";
const std::string conf = "C:\\Zorvel\\conf.txt";
const std::string typeText = "T";
const std::string partition(texts::partition);

// The whole of one record, for the line 3, 1, A, B, C and typeText "T".
const Steps recordOfThreeOneABC = {
    "wait 500",
    "click first",
    "wait 500",
    "put T",
    "paste T",
    "tab",
    "wait 500",
    "down",
    "down",
    "down",
    "tab",
    "wait 500",
    "down",
    "tab",
    "wait 500",
    "put A",
    "paste A",
    "tab",
    "wait 500",
    "put " + partition,
    "paste " + partition,
    "tab",
    "wait 500",
    "put B",
    "paste B",
    "tab",
    "wait 200",
    "tab",
    "wait 200",
    "tab",
    "wait 500",
    "put C",
    "paste C",
    "wait 500",
    "click next",
};

std::uint64_t totalOf(sim::Op op) {
    std::uint64_t ms = 0;
    for (const sim::Event& event : sim::trace()) {
        if (event.op == op) ms += event.value;
    }
    return ms;
}

class EntrySequence : public ::testing::Test {
protected:
    void SetUp() override {
        sim::reset();
        sim::setClipboardText("before the run");
        sim::addFile(conf, typeText + "\r\nignored\r\n");
    }
};

TEST_F(EntrySequence, EntersOneRecordStepByStep) {
    sim::addFile(journal, "3\t1\tA\tB\tC\r\n");
    runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
    EXPECT_TRUE(
        sameSteps(runSteps(), concat({initialWait, recordOfThreeOneABC, {"completion message"}})));
    EXPECT_EQ(sim::clipboardText(), "C");
}

TEST_F(EntrySequence, BatchesAreBuiltInOrderBeforeTheJournalIsRead) {
    sim::addFile(journal, "");
    runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
    Steps building;
    for (const sim::Event& event : sim::trace()) {
        if (event.op == sim::Op::readFile && event.text == journal) break;
        if (event.op == sim::Op::mapVirtualKey || event.op == sim::Op::systemMetrics) {
            building.push_back(event.describe());
        }
    }
    const Steps expected = {
        "mapVirtualKey 17 -> 29",  "mapVirtualKey 86 -> 47",  "mapVirtualKey 17 -> 29",
        "mapVirtualKey 86 -> 47",  "mapVirtualKey 9 -> 15",   "mapVirtualKey 9 -> 15",
        "mapVirtualKey 40 -> 80",  "mapVirtualKey 40 -> 80",  "systemMetrics 0 -> 1920",
        "systemMetrics 1 -> 1080", "systemMetrics 0 -> 1920", "systemMetrics 1 -> 1080",
    };
    EXPECT_EQ(building, expected);
}

TEST_F(EntrySequence, DownPressesFollowTheCounts) {
    struct Case {
        std::string line;
        Steps choiceLists;  // from the Tab off the type field to the Tab onto tab stop 3
    };
    const Case cases[] = {
        {"0\t0\tA", {"tab", "wait 500", "tab", "wait 500", "tab"}},
        {"-1\t-2147483648\tA", {"tab", "wait 500", "tab", "wait 500", "tab"}},
        {"3\t0\tA", {"tab", "wait 500", "down", "down", "down", "tab", "wait 500", "tab"}},
        {"+0\t 2\tA", {"tab", "wait 500", "tab", "wait 500", "down", "down", "tab"}},
    };
    for (const Case& c : cases) {
        SetUp();
        sim::addFile(journal, c.line);
        runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
        const Steps steps = runSteps();
        ASSERT_GT(steps.size(), 14u) << c.line;
        const Steps choiceLists(steps.begin() + 7, steps.begin() + 7 + c.choiceLists.size());
        EXPECT_EQ(choiceLists, c.choiceLists) << c.line;
        EXPECT_EQ(steps.back(), "completion message") << c.line;
    }
}

TEST_F(EntrySequence, MissingTextsArePastedEmpty) {
    sim::addFile(journal, "0\t0\tA");
    runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
    const Steps steps = runSteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "put "), 2);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "paste "), 2);
    EXPECT_EQ(steps.back(), "completion message");
    bool hasText = false;
    EXPECT_EQ(sim::clipboardText(&hasText), "");
    EXPECT_TRUE(hasText);
}

TEST_F(EntrySequence, EmptyJournalWaitsAndReports) {
    sim::addFile(journal, "");
    runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
    EXPECT_EQ(runSteps(), concat({initialWait, {"completion message"}}));
    EXPECT_EQ(sim::clipboardText(), "before the run");
}

// The journal is read whole before anything is sent: a bad line anywhere ends the run with its
// conversion error and its line number, before the initial wait, with no input sent and the
// clipboard untouched.
TEST_F(EntrySequence, BadLineEndsTheRunBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        std::string journal;
        std::u16string field;
        int line;
    };
    const Case cases[] = {
        {"the first line", "3x\t1\tA\tB\tC\r\n3\t1\tA\tB\tC\r\n", u"3x", 1},
        {"a middle line", "3\t1\tA\tB\tC\r\n3\t-\tA\r\n3\t1\tA\tB\tC\r\n", u"-", 2},
        {"the last line", "3\t1\tA\tB\tC\n3\t1\tA\tB\tC\n+ 1\t2", u"+ 1", 3},
        {"an empty line", "3\t1\tA\tB\tC1\r\n3\t1\tA\tB\tC2\n3\t1\tA\tB\tC3\r\r\n", u"", 4},
    };
    for (const Case& c : cases) {
        SetUp();
        sim::addFile(journal, c.journal);
        try {
            runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(),
                      expected::message(texts_utf16::notAnInteger, c.field) + u"\n" +
                          expected::message(texts_utf16::journalLine,
                                            expected::ascii(std::to_string(c.line))))
                << c.name;
        }
        for (const sim::Event& event : sim::trace()) {
            EXPECT_NE(event.op, sim::Op::sendInput) << c.name;
            EXPECT_NE(event.op, sim::Op::openClipboard) << c.name;
            EXPECT_NE(event.op, sim::Op::sleep) << c.name;
            EXPECT_NE(event.op, sim::Op::setWindowCaption) << c.name;
        }
        EXPECT_EQ(sim::clipboardText(), "before the run") << c.name;
    }
}

TEST_F(EntrySequence, HeldClipboardEndsTheRunAtThatStep) {
    // The five clipboard steps of a record, in order, by their place in the record's steps.
    std::vector<std::size_t> clipboardSteps;
    for (std::size_t i = 0; i < recordOfThreeOneABC.size(); ++i) {
        const std::string& step = recordOfThreeOneABC[i];
        if (step.rfind("put ", 0) == 0) clipboardSteps.push_back(i);
    }
    ASSERT_EQ(clipboardSteps.size(), 5u);
    for (std::size_t n = 0; n < clipboardSteps.size(); ++n) {
        SetUp();
        sim::addFile(journal, "3\t1\tA\tB\tC\r\n3\t1\tA\tB\tC\r\n");
        // The second record's n-th clipboard step meets a clipboard held for a minute.
        sim::holdClipboardAtOpen(static_cast<int>(clipboardSteps.size() + n + 1), 1000000);
        try {
            runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
            ADD_FAILURE() << "clipboard step " << n << " did not fail";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), texts_utf16::clipboardCannotOpen) << n;
        }
        const Steps partial(recordOfThreeOneABC.begin(),
                            recordOfThreeOneABC.begin() + clipboardSteps[n]);
        EXPECT_TRUE(sameSteps(
            runSteps(),
            concat(
                {initialWait, recordOfThreeOneABC, partial, {"clipboard refused after 10 tries"}})))
            << "clipboard step " << n;
    }
}

TEST_F(EntrySequence, BrieflyHeldClipboardDelaysOnlyByItsRetries) {
    sim::addFile(journal, "3\t1\tA\tB\tC\r\n");
    // Taken by another program at the paste of the first text (at 4500 ms), for 60 ms.
    sim::holdClipboardAtOpen(2, 4560);
    runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
    Steps expected = concat({initialWait, recordOfThreeOneABC, {"completion message"}});
    expected[17] = "put A (after 3 retries)";
    EXPECT_TRUE(sameSteps(runSteps(), expected));
    EXPECT_EQ(totalOf(sim::Op::retryPause), 75u);
    EXPECT_EQ(sim::now(), 2000u + 4900u + 75u);
}

TEST_F(EntrySequence, EveryRecordWaits4900Ms) {
    for (int records : {1, 3, 10}) {
        SetUp();
        std::string lines;
        for (int i = 0; i < records; ++i) lines += "2\t2\tA\tB\tC\r\n";
        sim::addFile(journal, lines);
        runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
        const std::uint64_t expected = 2000u + 4900u * static_cast<unsigned>(records);
        EXPECT_EQ(sim::now(), expected) << records;
        EXPECT_EQ(totalOf(sim::Op::sleep), expected) << records;
        // The completion message follows the last click without a wait.
        ASSERT_EQ(sim::trace().back().op, sim::Op::messageBox);
        EXPECT_EQ(sim::trace().back().at, expected) << records;
    }
}

TEST_F(EntrySequence, UnicodeTextsFollowTheirCodePagesOnAnEnglishSystem) {
    sim::setAnsiCodePage(1252);
    sim::setSystemLocale(0x0409);
    sim::addFile(conf, "Typ\xe9\r\n");
    sim::addFile(journal, "3\t1\tA\xe9\tB\tC\r\n");
    runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
    Steps expected = concat({initialWait, recordOfThreeOneABC, {"completion message"}});
    // Texts from the files are in the system's code page; the partition is ours, in 932.
    std::replace(expected.begin(), expected.end(), "put T"s, "put Typ\xe9"s);
    std::replace(expected.begin(), expected.end(), "paste T"s, "paste Typ\xe9"s);
    std::replace(expected.begin(), expected.end(), "put A"s, "put A\xe9"s);
    std::replace(expected.begin(), expected.end(), "paste A"s, "paste A\xe9"s);
    std::replace(expected.begin(), expected.end(), "put " + partition,
                 "put " + partition + " (cp 932)");
    EXPECT_TRUE(sameSteps(runSteps(), expected));
}

TEST_F(EntrySequence, ClipboardFormatsAreRegisteredOncePerRun) {
    sim::addFile(journal, "3\t1\tA\tB\tC\r\n3\t1\tA\tB\tC\r\n3\t1\tA\tB\tC\r\n");
    runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
    const auto& trace = sim::trace();
    auto entering = std::find_if(trace.begin(), trace.end(), [](const sim::Event& event) {
        return event.op == sim::Op::sleep;
    });
    Steps queries;
    for (; entering != trace.end(); ++entering) {
        if (entering->op == sim::Op::registerClipboardFormat ||
            entering->op == sim::Op::ansiCodePage || entering->op == sim::Op::systemDefaultLocale) {
            queries.push_back(entering->describe().substr(0, entering->describe().find(" -> ")));
        }
    }
    EXPECT_EQ(queries,
              (Steps{"ansiCodePage", "systemDefaultLocale",
                     "registerClipboardFormat ExcludeClipboardContentFromMonitorProcessing",
                     "registerClipboardFormat CanIncludeInClipboardHistory",
                     "registerClipboardFormat CanUploadToCloudClipboard"}));
}

TEST_F(EntrySequence, ZeroScreenSizeEndsTheRunBeforeAnythingIsSent) {
    sim::addFile(journal, "3\t1\tA\tB\tC\r\n");
    sim::setScreenSize(1920, 0);
    try {
        runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), texts_utf16::screenSizeUnknown);
    }
    for (const sim::Event& event : sim::trace()) {
        EXPECT_NE(event.op, sim::Op::sendInput);
        EXPECT_NE(event.op, sim::Op::openClipboard);
        EXPECT_NE(event.op, sim::Op::sleep);
        EXPECT_FALSE(event.op == sim::Op::readFile && event.text == journal);
    }
    EXPECT_EQ(sim::clipboardText(), "before the run");
}

// A position recorded on a monitor that has gone since: refused like a screen without a size.
TEST_F(EntrySequence, PositionOffTheDesktopEndsTheRunBeforeAnythingIsSent) {
    sim::addFile(journal, "3\t1\tA\tB\tC\r\n");
    try {
        runEntry(owner, RecordedPositions{100, 200, -300, 400}, target, freshMemory(),
                 main_window::freshClipboard(owner));
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), texts_utf16::positionOffDesktop);
    }
    for (const sim::Event& event : sim::trace()) {
        EXPECT_NE(event.op, sim::Op::sendInput);
        EXPECT_NE(event.op, sim::Op::openClipboard);
        EXPECT_NE(event.op, sim::Op::sleep);
    }
    EXPECT_EQ(sim::clipboardText(), "before the run");
}

// The Esc stop's notice as the steps show it: 処理を中断しました。, "N 件を入力しました。" and, for
// a record left part-way, "N+1 行目は途中まで入力されています。".
std::string userStop(int entered, bool partLine) {
    return notice("notice", texts_utf16::userStopped, entered, partLine);
}

Steps firstSteps(const Steps& steps, std::size_t count) {
    return Steps(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(count));
}

// How many sends the first `count` steps make: all but the waits and the clipboard's steps.
int sendsIn(const Steps& steps, std::size_t count) {
    return static_cast<int>(std::count_if(steps.begin(), steps.begin() + count, [](const auto& s) {
        return s.rfind("wait ", 0) != 0 && s.rfind("put ", 0) != 0;
    }));
}

TEST_F(EntrySequence, EscStopsTheRunWhereverItIsSeen) {
    const std::string twoRecords = "3\t1\tA\tB\tC\r\n3\t1\tA\tB\tC\r\n";
    const Steps& record = recordOfThreeOneABC;
    const std::size_t waitBeforeClickNext = record.size() - 2;
    const auto pasteA = std::find(record.begin(), record.end(), "paste A");
    const std::size_t afterPasteA = static_cast<std::size_t>(pasteA - record.begin()) + 1;
    const Steps hugeRecord = recordSteps(typeText, JournalRecord{100000, 0, "A", "B", "C"});
    // Steps 0 to 6 lead to the first Down press (6 is the wait after the Tab onto the list).
    const std::size_t halfTheDowns = 7 + 50000;
    struct Case {
        const char* name;
        std::string journal;
        std::uint64_t downAtMs;  // on the virtual clock; 0: after `afterSends` sends instead
        int afterSends;
        Steps steps;  // up to the notice
        std::string clipboard;
    };
    const Case cases[] = {
        {"during the initial wait",
         twoRecords,
         1000,
         0,
         {"Esc cut the wait short", "drop queued Esc", userStop(0, false)},
         "before the run"},
        {"during the first wait of a record", twoRecords, 2000 + 4900 + 200, 0,
         concat({initialWait,
                 record,
                 {"Esc cut the wait short", "drop queued Esc", userStop(1, false)}}),
         "C"},
        {"during the wait after the click on the type field", twoRecords, 2000 + 700, 0,
         concat({initialWait,
                 firstSteps(record, 2),
                 {"Esc cut the wait short", "drop queued Esc", userStop(0, true)}}),
         "before the run"},
        {"between two pastes, right after the first text's", twoRecords, 0,
         sendsIn(record, afterPasteA),
         concat({initialWait,
                 firstSteps(record, afterPasteA),
                 {"Esc seen", "drop queued Esc", userStop(0, true)}}),
         "A"},
        {"in the middle of 100,000 Down presses", "100000\t0\tA\tB\tC\r\n", 0,
         sendsIn(hugeRecord, halfTheDowns),
         concat({initialWait,
                 firstSteps(hugeRecord, halfTheDowns),
                 {"Esc seen", "drop queued Esc", userStop(0, true)}}),
         "T"},
        {"during the last wait before the click on the next position", twoRecords,
         2000 + 4900 + 4900 - 250, 0,
         concat({initialWait,
                 record,
                 firstSteps(record, waitBeforeClickNext),
                 {"Esc cut the wait short", "drop queued Esc", userStop(1, true)}}),
         "C"},
    };
    for (const Case& c : cases) {
        SetUp();
        sim::addFile(journal, c.journal);
        if (c.downAtMs != 0) {
            sim::holdKeyDown(VK_ESCAPE, c.downAtMs, c.downAtMs + 100);
        } else {
            sim::holdKeyDownAfterSends(VK_ESCAPE, c.afterSends, 100);
        }
        runEntry(owner, positions, target, freshMemory(),
                 main_window::freshClipboard(
                     owner));  // the stop is no error: it returns as after any run
        EXPECT_TRUE(sameSteps(runSteps(), c.steps)) << c.name;
        EXPECT_EQ(sim::clipboardText(), c.clipboard) << c.name;
        // The notice comes at the look that saw the key, at most 20 ms after it went down.
        ASSERT_EQ(sim::trace().back().op, sim::Op::messageBox) << c.name;
        if (c.downAtMs != 0) {
            EXPECT_LE(sim::trace().back().at, c.downAtMs + 20) << c.name;
        }
        EXPECT_EQ(sim::timerPeriodsHeld(), 0) << c.name;
    }
}

// Within every wait the key is looked at when it starts, at most 20 ms apart, and at its deadline.
// (That every send has a look of its own right before it, the step lists show.)
TEST_F(EntrySequence, EscIsLookedAtEvery20MsOfEveryWait) {
    sim::addFile(journal, "3\t1\tA\tB\tC\r\n");
    runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
    std::vector<std::uint64_t> looks;
    std::uint64_t lastSendAt = 0;
    for (const sim::Event& event : sim::trace()) {
        if (event.op == sim::Op::asyncKeyState) looks.push_back(event.at);
        if (event.op == sim::Op::sendInput) lastSendAt = event.at;
        if (event.op == sim::Op::sleep) {
            ASSERT_FALSE(looks.empty()) << "a pause before any look";
        }
    }
    ASSERT_FALSE(looks.empty());
    EXPECT_EQ(looks.front(), 0u);
    EXPECT_EQ(looks.back(), lastSendAt);
    for (std::size_t i = 1; i < looks.size(); ++i) {
        EXPECT_LE(looks[i] - looks[i - 1], 20u)
            << "looks at " << looks[i - 1] << " and " << looks[i];
    }
    EXPECT_EQ(lastSendAt, 2000u + 4900u);
}

// The 1 ms timer is asked for before the first wait and given back before the run's message box,
// however the run ends; a refused request is not given back.
TEST_F(EntrySequence, FineTimerLastsExactlyTheRun) {
    struct Case {
        const char* name;
        std::string journal;
        bool escDown;
        bool refused;
    };
    const Case cases[] = {
        {"completed", "0\t0\tA\tB\tC\r\n", false, false},
        {"the clipboard held", "0\t0\tA\tB\tC\r\n", false, false},
        {"stopped with Esc", "0\t0\tA\tB\tC\r\n", true, false},
        {"refused", "0\t0\tA\tB\tC\r\n", false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        sim::addFile(journal, c.journal);
        if (c.escDown) sim::holdKeyDown(VK_ESCAPE, 3000, 3100);
        if (std::string(c.name) == "the clipboard held") sim::holdClipboardUntil(1000000);
        sim::refuseTimerPeriod(c.refused);
        try {
            runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
        } catch (const Exception&) {
        }
        Steps around;  // the timer calls and what bounds the run
        for (const sim::Event& event : sim::trace()) {
            if (event.op == sim::Op::beginTimerPeriod || event.op == sim::Op::endTimerPeriod) {
                around.push_back(event.describe());
            } else if (event.op == sim::Op::sleep && (around.empty() || around.back() != "pause")) {
                around.push_back("pause");
            } else if (event.op == sim::Op::messageBox) {
                around.push_back("message box");
            }
        }
        const Steps expected =
            c.refused ? Steps{"beginTimerPeriod 1 -> failed", "pause", "message box"}
            : c.escDown || std::string(c.name) == "completed"
                ? Steps{"beginTimerPeriod 1", "pause", "endTimerPeriod 1", "message box"}
                : Steps{"beginTimerPeriod 1", "pause", "endTimerPeriod 1"};
        EXPECT_EQ(around, expected) << c.name;
        EXPECT_EQ(sim::timerPeriodsHeld(), 0) << c.name;
    }
}

}  // namespace
