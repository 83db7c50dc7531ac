// Going on from where a run stopped (simulated system): after a run that stopped past its first
// line, a press of the start button with both files unchanged first asks whether to go on from
// the line not entered in full; the answer chooses the lines entered. Only a run that sent
// something changes what is remembered.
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

const std::string journalPath = "C:\\Zorvel\\journal.txt";
const std::string confPath = "C:\\Zorvel\\conf.txt";
// Three records told apart by their last text.
const std::string journal = "0\t0\tA\tB\tC1\r\n0\t0\tA\tB\tC2\r\n0\t0\tA\tB\tC3\r\n";

Steps recordOfLine(int line) {
    static const std::string texts[] = {"C1", "C2", "C3"};
    return recordSteps("T", JournalRecord{0, 0, "A", "B", texts[line - 1]});
}

// The first steps of a line's record, up to the wait after its click on the type field.
Steps clickedLine(int line) {
    const Steps record = recordOfLine(line);
    return Steps(record.begin(), record.begin() + 2);
}

std::u16string number(std::uint64_t value) { return expected::ascii(std::to_string(value)); }

// The question as the steps show it.
std::string question(int line) {
    std::u16string text(texts_utf16::resumeQuestion);
    for (int i = 0; i < 2; ++i) text.replace(text.find(u"%s"), 2, number(line));
    text += u"\n" + std::u16string(texts_utf16::resumeDiscardFirst) + u"\n" +
            std::u16string(texts_utf16::resumeNoFromStart);
    sim::Event box;
    box.op = sim::Op::messageBox;
    box.owner = owner;
    box.wideText = text;
    box.caption = texts_utf16::resumeCaption;
    box.value = MB_YESNOCANCEL | MB_ICONQUESTION;
    return "message box " + box.describe();
}

std::string escNotice(int entered, int partLine) {
    const std::u16string text =
        std::u16string(texts_utf16::userStopped) + u"\n" +
        expected::message(texts_utf16::userStoppedEntered, number(entered)) + u"\n" +
        expected::message(texts_utf16::userStoppedPartLine, number(partLine));
    return "notice " + sim::utf8(text);
}

class Resume : public ::testing::Test {
public:
    void SetUp() override {
        sim::reset();
        sim::addFile(confPath, "T\r\n");
        sim::addFile(journalPath, journal);
        memory = {};
    }

    // A press of the start button, as the user answers the question if it comes.
    void press(int answer = IDOK, std::uint64_t escAtMs = 0) {
        sim::clearTrace();
        sim::answerMessageBoxes(answer);
        // Esc held from that moment of this press on, or not at all.
        const std::uint64_t escAt = escAtMs != 0 ? sim::now() + escAtMs : 0;
        sim::holdKeyDown(VK_ESCAPE, escAt, escAtMs != 0 ? escAt + 100 : 0);
        runEntry(owner, positions, target, memory, main_window::freshClipboard(owner));
    }
    // The first run stops with Esc in record 2, after its click on the type field.
    void stopInLineTwo() { press(IDOK, 2000 + 4900 + 700); }

    TRunMemory memory;
};

TEST_F(Resume, AfterAStopTheQuestionChoosesWhereToBegin) {
    stopInLineTwo();
    ASSERT_TRUE(sameSteps(
        runSteps(), concat({initialWait,
                            recordOfLine(1),
                            clickedLine(2),
                            {"Esc cut the wait short", "drop queued Esc", escNotice(1, 2)}})));
    struct Case {
        const char* name;
        int answer;
        Steps steps;
    };
    const Case cases[] = {
        {"yes: from line 2", IDYES,
         concat({{question(2)},
                 initialWait,
                 recordOfLine(2),
                 recordOfLine(3),
                 {"completion message"}})},
        {"no: from line 1", IDNO,
         concat({{question(2)},
                 initialWait,
                 recordOfLine(1),
                 recordOfLine(2),
                 recordOfLine(3),
                 {"completion message"}})},
        {"cancel: nothing", IDCANCEL, {question(2)}},
    };
    for (const Case& c : cases) {
        const TRunMemory stopped = memory;
        press(c.answer);
        EXPECT_TRUE(sameSteps(runSteps(), c.steps)) << c.name;
        // Cancelled, the press sent nothing and the stop is remembered still.
        if (c.answer == IDCANCEL) {
            EXPECT_EQ(memory.firstLineNotEntered, stopped.firstLineNotEntered) << c.name;
            press(IDCANCEL);
            EXPECT_TRUE(sameSteps(runSteps(), {question(2)})) << c.name << ", asked again";
        } else {
            // Completed: the next press asks nothing.
            press(IDYES);
            EXPECT_EQ(runSteps().front(), initialWait.front()) << c.name << ", not asked again";
        }
        memory = stopped;
    }
}

// A resumed run counts the records it enters itself, and names lines by their number in the file;
// stopped again, it is remembered from there.
TEST_F(Resume, AResumedRunCountsItsOwnRecordsAndTheFilesLines) {
    stopInLineTwo();
    press(IDYES, 2000 + 4900 + 700);  // stopped in line 3, its second record
    EXPECT_TRUE(sameSteps(
        runSteps(), concat({{question(2)},
                            initialWait,
                            recordOfLine(2),
                            clickedLine(3),
                            {"Esc cut the wait short", "drop queued Esc", escNotice(1, 3)}})));
    press(IDYES);
    EXPECT_TRUE(sameSteps(
        runSteps(), concat({{question(3)}, initialWait, recordOfLine(3), {"completion message"}})));
}

// No question after a change of either file, after a run that entered all, or after a stop in
// the first line; and a press that sends nothing leaves what is remembered as it was.
TEST_F(Resume, NoQuestionUnlessTheFilesAreAsTheStoppedRunReadThem) {
    struct Case {
        const char* name;
        void (*after)(Resume&);
        bool asked;
    };
    const Case cases[] = {
        {"the journal changed", [](Resume&) { sim::addFile(journalPath, journal + "0\t0\tA\r\n"); },
         false},
        {"the settings changed", [](Resume&) { sim::addFile(confPath, "T\r\nsecond line\r\n"); },
         false},
        {"a completed run since", [](Resume& test) { test.press(IDNO); }, false},
        {"a precondition message since",
         [](Resume& test) {
             sim::clearTrace();
             runEntry(owner, RecordedPositions{100, 200, 0, 0}, target, test.memory,
                      main_window::freshClipboard(owner));
         },
         true},
        {"Esc in the initial wait of a resumed run", [](Resume& test) { test.press(IDYES, 1000); },
         true},
        {"a guard's stop before the first send",
         [](Resume& test) {
             sim::setIntegrityLevel(sim::targetProcessId, 0x3000);
             test.press(IDYES);
             sim::setIntegrityLevel(sim::targetProcessId, 0x2000);
         },
         true},
    };
    for (const Case& c : cases) {
        SetUp();
        stopInLineTwo();
        c.after(*this);
        press(IDCANCEL);
        const Steps steps = runSteps();
        ASSERT_FALSE(steps.empty()) << c.name;
        EXPECT_EQ(steps.front() == question(2), c.asked) << c.name << ": " << steps.front();
    }

    // A stop in the first line: nothing to go on from.
    SetUp();
    press(IDOK, 2000 + 700);
    press(IDCANCEL);
    EXPECT_EQ(runSteps().front(), initialWait.front());
}

// A bad line found before the run leaves the stop remembered: mended back, the question comes.
TEST_F(Resume, ABadLineLeavesWhatIsRemembered) {
    stopInLineTwo();
    sim::addFile(journalPath, "0\t0\tA\r\nbad\r\n");
    EXPECT_THROW(press(IDCANCEL), EConvertError);
    EXPECT_TRUE(runSteps().empty());
    sim::addFile(journalPath, journal + std::string(1, '\0') + "x");
    EXPECT_THROW(press(IDCANCEL), EUnreadableText);
    EXPECT_TRUE(runSteps().empty());
    sim::addFile(journalPath, journal);
    press(IDCANCEL);
    EXPECT_TRUE(sameSteps(runSteps(), {question(2)}));
}

}  // namespace
