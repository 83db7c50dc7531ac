// A paste is never read late: the run puts the next text on the clipboard only once the target
// has read the last one, or has gone past its paste without reading it; it waits beyond its fixed
// waits as long as a slow target needs, showing why, and stops one that needs more than 30 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "main_window_clipboard.h"
#include "run/entry_run.h"
#include "run/paste_settling.h"
#include "run/run_pace.h"
#include "simulated/simulated_system.h"
#include "texts_utf16.h"
#include "trace_steps.h"

namespace {

using namespace trace_steps;

// The Tab stop and the text of each paste the form took, in order.
using Fields = std::vector<std::pair<int, std::u16string>>;

Fields recordFields(std::u16string_view third, bool partitionTaken = true) {
    Fields fields = {{0, u"T"}, {3, u"A"}};
    if (partitionTaken) fields.push_back({4, std::u16string(texts_utf16::partition)});
    fields.push_back({5, u"B"});
    fields.push_back({8, std::u16string(third)});
    return fields;
}

Fields bothRecords(bool partitionTaken = true) {
    Fields fields = recordFields(u"C1", partitionTaken);
    const Fields second = recordFields(u"C2", partitionTaken);
    fields.insert(fields.end(), second.begin(), second.end());
    return fields;
}

Fields formFields() {
    Fields fields;
    for (const sim::FormPaste& paste : sim::formPastes())
        fields.push_back({paste.stop, paste.text});
    return fields;
}

// The waits beyond the fixed waits, in ms, as the steps show them.
std::vector<int> waitsForTarget(const Steps& steps) {
    std::vector<int> waits;
    const std::string prefix = "wait for the target ";
    for (const std::string& step : steps) {
        if (step.starts_with(prefix)) waits.push_back(std::stoi(step.substr(prefix.size())));
    }
    return waits;
}

std::u16string waitingCaption(int line) {
    std::u16string caption(texts_utf16::waitingCaption);
    caption.replace(caption.find(u"%s"), 2, expected::ascii(std::to_string(line)));
    caption.replace(caption.find(u"%s"), 2, u"2");
    return caption;
}

void runTwoRecords() {
    sim::addFile("C:\\Zorvel\\conf.txt", "T\r\n");
    sim::addFile("C:\\Zorvel\\journal.txt", "3\t1\tA\tB\tC1\r\n3\t1\tA\tB\tC2\r\n");
    runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
}

// The partition is the third paste of a record, the first one sent while the form is still on
// its pause before it; the run's next put comes 500 ms after it.
TEST(PasteSettle, EveryTextReachesItsOwnFieldHoweverLateTheFormTakesIt) {
    struct Row {
        const char* name;
        void (*arrange)();
        Fields fields;
        std::vector<int> waits;  // beyond the fixed waits
    };
    const Row rows[] = {
        {"a form that keeps up", [] {}, bothRecords(), {}},
        // Taken within the fixed wait after it: nothing waits longer.
        {"the partition taken 0.3 s late",
         [] { sim::pauseFormBeforePaste(3, 300); },
         bothRecords(),
         {}},
        {"the partition taken 1.5 s late",
         [] { sim::pauseFormBeforePaste(3, 1500); },
         bothRecords(),
         {1000}},
        {"the partition taken 6 s late",
         [] { sim::pauseFormBeforePaste(3, 6000); },
         bothRecords(),
         {5500}},
        // Its thread answers all along, its focus stays on the partition's field: not done.
        {"the partition taken 1.5 s late by a form answering meanwhile",
         [] { sim::pauseFormBeforePaste(3, 1500, true); },
         bothRecords(),
         {1005}},
        // The next put comes 1500 ms after the type text's paste.
        {"the second record's type text taken 6 s late",
         [] { sim::pauseFormBeforePaste(6, 6000); },
         bothRecords(),
         {4500}},
        // Settled by the focus moving on within the fixed waits: the run keeps its pace.
        {"a read-only partition field",
         [] { sim::setStopTakesNoPaste(4); },
         bothRecords(false),
         {}},
        // The form reads every text after the manager, without asking for it: settled by the focus
        // too; the last paste, with no Tab after it, by its field holding the text.
        {"a clipboard manager reading every text first",
         [] { sim::setClipboardManager(true); },
         bothRecords(),
         {}},
    };
    for (const Row& row : rows) {
        sim::reset();
        row.arrange();
        runTwoRecords();
        const Steps steps = runSteps();
        EXPECT_EQ(formFields(), row.fields) << row.name;
        EXPECT_EQ(waitsForTarget(steps), row.waits) << row.name;
        ASSERT_FALSE(steps.empty()) << row.name;
        EXPECT_EQ(steps.back(), "completion message") << row.name;
    }
}

// A part of the target's own process that reads every text as it lands (its own watcher of the
// clipboard, in another thread) has the text rendered before the form's paste reads it: the paste
// is not taken by that read. Counted as the paste's, it let the run put secondText and thirdText
// while the form was paused before the partition's paste; awake after 1.5 s, the form pasted "C1"
// into the partition's field and secondText's field as well as thirdText's.
TEST(PasteSettle, AReadAsTheTextLandsInTheTargetsProcessIsNoPaste) {
    sim::reset();
    sim::setClipboardManager(true, sim::targetProcessId);
    sim::pauseFormBeforePaste(3, 1500);
    runTwoRecords();
    EXPECT_EQ(formFields(), bothRecords());
}

TEST(PasteSettle, TheCaptionTellsOfTheWaitAndReturnsToTheRecord) {
    sim::reset();
    sim::pauseFormBeforePaste(3, 6000);
    runTwoRecords();
    std::vector<std::u16string> captions;
    for (const sim::Step& step : sim::steps()) {
        if (step.kind == sim::StepKind::caption) captions.push_back(step.text);
    }
    const auto waiting = std::find(captions.begin(), captions.end(), waitingCaption(1));
    ASSERT_NE(waiting, captions.end());
    ASSERT_NE(waiting + 1, captions.end());
    // Back to the record's line and the minutes left, once the form took the paste.
    EXPECT_EQ(*(waiting + 1), *(waiting - 1));
    EXPECT_EQ(std::count(captions.begin(), captions.end(), waitingCaption(1)), 1);
}

TEST(PasteSettle, AFormThatNeverAnswersStopsTheRunAfter30sKeepingItsText) {
    sim::reset();
    sim::pauseFormBeforePaste(3, sim::noAnswer);
    runTwoRecords();
    const Steps steps = runSteps();
    // Nothing more is sent once the partition's paste and its Tab went out.
    const Steps tail(steps.end() - 5, steps.end());
    const std::string partition(texts::partition);
    // Its last look at the target waited for an answer too.
    const std::string waited =
        std::to_string(TRunPace::unsettledLimitMs + TPasteSettling::answerTimeoutMs);
    EXPECT_EQ(tail, (Steps{"paste " + partition, "tab", "wait 500", "wait for the target " + waited,
                           warning(texts_utf16::stopTargetUnresponsive, 0, true)}));
    EXPECT_EQ(formFields(), (Fields{{0, u"T"}, {3, u"A"}}));
    // The form that wakes later still reads the text meant for that paste.
    EXPECT_TRUE(sim::clipboardPromises(CF_UNICODETEXT));
    EXPECT_EQ(sim::readClipboard(sim::targetWindow), texts_utf16::partition);
}

TEST(PasteSettle, EscStopsTheWaitForTheTarget) {
    sim::reset();
    sim::pauseFormBeforePaste(3, sim::noAnswer);
    // The partition's paste goes out at 5000 ms, its wait for the target begins at 5500 ms.
    sim::holdKeyDown(VK_ESCAPE, 9000, 9100);
    runTwoRecords();
    const Steps steps = runSteps();
    const Steps tail(steps.end() - 4, steps.end());
    EXPECT_EQ(tail, (Steps{"wait 500", "Esc cut the wait short", "drop queued Esc",
                           notice("notice", texts_utf16::userStopped, 0, true)}));
    EXPECT_GE(sim::now(), 9000u);
    EXPECT_LT(sim::now(), 9000u + TRunPace::lookIntervalMs + TPasteSettling::answerTimeoutMs);
}

}  // namespace
