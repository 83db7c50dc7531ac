// Every field the run enters is read back before the record is saved: a form that keeps another
// text than the one sent (cut by a limit, appended to a text it kept, or read by another thread
// first) stops the run before the click that would save the record; a form's own upper case, a
// read-only field, a list that starts each record at its own item and an editor's single text box
// go on; a field that answers no read is entered and counted.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "main_window_clipboard.h"
#include "run/entry_run.h"
#include "simulated/simulated_system.h"
#include "texts_utf16.h"
#include "trace_steps.h"

namespace {

using namespace trace_steps;

const std::string typeText = "T";

JournalRecord record(int firstDowns, int secondDowns, const char* first, const char* second,
                     const char* third) {
    return {firstDowns, secondDowns, first, second, third};
}

std::string journalLine(const JournalRecord& r) {
    return std::to_string(r.firstDownCount) + "\t" + std::to_string(r.secondDownCount) + "\t" +
           std::string(r.firstText) + "\t" + std::string(r.secondText) + "\t" +
           std::string(r.thirdText) + "\r\n";
}

Steps runJournal(const std::vector<JournalRecord>& records) {
    sim::addFile("C:\\Zorvel\\conf.txt", typeText + "\r\n");
    std::string journal;
    for (const JournalRecord& r : records) journal += journalLine(r);
    sim::addFile("C:\\Zorvel\\journal.txt", journal);
    runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
    return runSteps();
}

// The stop of the read-back in the record after `entered` whole ones: why, and the two lines
// that show what was sent and what the form holds.
std::string readBackStop(std::u16string_view reason, std::u16string_view sentPattern,
                         std::u16string_view sent, std::u16string_view foundPattern,
                         std::u16string_view found, int entered) {
    const std::u16string lines = std::u16string(reason) + u"\n" +
                                 expected::message(sentPattern, sent) + u"\n" +
                                 expected::message(foundPattern, found);
    return warning(lines, entered, true);
}

std::string completionWithUnchecked(int fields) {
    return "notice " + sim::utf8(std::u16string(texts_utf16::completion) + u"\n" +
                                 expected::message(texts_utf16::uncheckedFields,
                                                   expected::ascii(std::to_string(fields))));
}

// The sends of the record the run was in when it ended (clicks, pastes with what they pasted,
// Tabs, Downs), from its first click on, and the message that ended the run.
Steps lastRecordSends(const Steps& steps) {
    Steps sends;
    for (const std::string& step : steps) {
        if (step.starts_with("click first")) sends.clear();
        if (step.starts_with("click") || step.starts_with("paste") || step == "tab" ||
            step == "down") {
            sends.push_back(step);
        }
    }
    if (!steps.empty()) sends.push_back(steps.back());
    return sends;
}

// The sends of a record up to its paste into Tab stop `stop` (0, 3, 4 or 5) and the Tab after
// it, or up to its Downs into list 1 or 2 (left out), or (8) all but the click that saves it.
Steps sendsUpTo(const JournalRecord& r, int stop, bool downsToo) {
    Steps sends;
    int at = 0;
    for (const std::string& step : recordSteps(typeText, r)) {
        if (step.starts_with("wait") || step.starts_with("put")) continue;
        if (step == "click next") return sends;
        if (step == "tab") {
            if (at == stop) {
                sends.push_back(step);
                return sends;
            }
            ++at;
        }
        if (step == "down" && at == stop && !downsToo) return sends;
        sends.push_back(step);
    }
    return sends;
}

struct SavedText {
    std::size_t record;
    int stop;
    std::u16string text;
};
struct SavedChoice {
    std::size_t record;
    int stop;
    int selection;
};

const std::u16string partition(texts_utf16::partition);

// Each row: the form as it is arranged, two records, and what the run must end with: the message,
// the sends of the record it ended in, and what the form saved.
TEST(ReadBack, ARecordIsSavedOnlyWithEveryFieldHoldingItsText) {
    const JournalRecord first = record(3, 1, "A1", "B1", "C1");
    const JournalRecord second = record(1, 2, "Second ethereum", "B2", "C2");
    const std::vector<JournalRecord> both = {first, second};
    struct Row {
        const char* name;
        std::function<void()> arrange;
        std::vector<JournalRecord> records;
        std::string ending;
        Steps lastSends;  // empty: the whole of the last record, as a completed run sends it
        std::size_t saved;
        std::vector<SavedText> texts;
        std::vector<SavedChoice> choices;
    };
    const std::string completed = "completion message";
    const Row rows[] = {
        {"a text cut by the field's limit",
         [] { sim::setField(3, {.limit = 8}); },
         both,
         readBackStop(texts_utf16::stopFieldDiffers, texts_utf16::fieldSentText, u"Second ethereum",
                      texts_utf16::fieldFoundText, u"Second e", 1),
         sendsUpTo(second, 3, true),
         1,
         {{0, 3, u"A1"}},
         {}},
        // The record's last paste has no Tab after it: its field alone shows it done.
        {"the record's last text cut by its field's limit",
         [] { sim::setField(8, {.limit = 1}); },
         both,
         readBackStop(texts_utf16::stopFieldDiffers, texts_utf16::fieldSentText, u"C1",
                      texts_utf16::fieldFoundText, u"C", 0),
         sendsUpTo(first, 8, true),
         0,
         {},
         {}},
        {"the record's last text empty",
         [] {},
         {first, record(1, 2, "A2", "B2", "")},
         completed,
         {},
         2,
         {{1, 8, u""}},
         {}},
        {"a text appended to the one the form kept",
         [] { sim::setField(5, {.keptOnSave = true}); },
         both,
         readBackStop(texts_utf16::stopFieldDiffers, texts_utf16::fieldSentText, u"B2",
                      texts_utf16::fieldFoundText, u"B1B2", 1),
         sendsUpTo(second, 5, true),
         1,
         {{0, 5, u"B1"}},
         {}},
        {"a list that kept its choice",
         [] { sim::setField(1, {.kind = sys::ControlKind::comboBox, .keptOnSave = true}); },
         both,
         readBackStop(texts_utf16::stopListDiffers, texts_utf16::listDownPresses, u"1",
                      texts_utf16::listSelectedItem, u"3", 1),
         sendsUpTo(second, 1, false),
         1,
         {},
         {{0, 1, 3}}},
        {"a text the form upper-cases",
         [] { sim::setField(3, {.upperCase = true}); },
         {record(3, 1, "abc", "B1", "C1"), second},
         completed,
         {},
         2,
         {{0, 3, u"ABC"}, {1, 3, u"SECOND ETHEREUM"}},
         {}},
        {"a read-only field",
         [] { sim::setField(4, {.readOnly = true}); },
         both,
         completed,
         {},
         2,
         {{0, 4, u""}, {1, 5, u"B2"}},
         {}},
        {"an empty text into an empty field",
         [] {},
         {record(3, 1, "A1", "", "C1"), second},
         completed,
         {},
         2,
         {{0, 5, u""}, {1, 5, u"B2"}},
         {}},
        {"a list that starts each record at its item 2",
         [] { sim::setField(1, {.kind = sys::ControlKind::comboBox, .startItem = 2}); },
         both,
         completed,
         {},
         2,
         {},
         {{0, 1, 5}, {1, 1, 3}}},
        // The partition's paste goes out while the form is still on the Tab before it: the field
        // it reads into is told by where its focus is as it reads.
        {"a pause as the focus leaves a field",
         [] { sim::pauseFormLeavingStop(3, 1500); },
         both,
         completed,
         {},
         2,
         {{0, 4, partition}, {1, 4, partition}},
         {}},
        {"the target's own watcher of the clipboard, and a pause as the focus leaves a field",
         [] {
             sim::setClipboardManager(true, sim::targetProcessId);
             sim::pauseFormLeavingStop(3, 1500);
         },
         both,
         completed,
         {},
         2,
         {{0, 0, u"T"},
          {0, 3, u"A1"},
          {0, 4, partition},
          {0, 5, u"B1"},
          {0, 8, u"C1"},
          {1, 0, u"T"},
          {1, 3, u"Second ethereum"},
          {1, 4, partition},
          {1, 5, u"B2"},
          {1, 8, u"C2"}},
         {{0, 1, 3}, {0, 2, 1}, {1, 1, 1}, {1, 2, 2}}},
        // The Downs go into the text box too: its two lists are none, and not read back.
        {"one text box that takes the whole record",
         [] { sim::setSingleTextBox(true); },
         both,
         completionWithUnchecked(2),
         {},
         2,
         {{0, 0, u"T\t\t\tA1\t" + partition + u"\tB1\t\t\tC1"}},
         {}},
        {"a field that answers no read",
         [] { sim::setField(5, {.kind = sys::ControlKind::other}); },
         both,
         completionWithUnchecked(1),
         {},
         2,
         {},
         {}},
    };
    for (const Row& row : rows) {
        sim::reset();
        row.arrange();
        const Steps steps = runJournal(row.records);
        ASSERT_FALSE(steps.empty()) << row.name;
        EXPECT_EQ(steps.back(), row.ending) << row.name;
        Steps lastSends = row.lastSends;
        if (lastSends.empty()) {
            for (const std::string& step : recordSteps(typeText, row.records.back())) {
                if (!step.starts_with("wait") && !step.starts_with("put"))
                    lastSends.push_back(step);
            }
        }
        lastSends.push_back(row.ending);
        EXPECT_TRUE(sameSteps(lastRecordSends(steps), lastSends)) << row.name;
        const std::vector<sim::SavedRecord>& saved = sim::savedRecords();
        ASSERT_EQ(saved.size(), row.saved) << row.name;
        for (const SavedText& text : row.texts) {
            EXPECT_EQ(saved[text.record].texts[static_cast<std::size_t>(text.stop)], text.text)
                << row.name << ": record " << text.record + 1 << ", stop " << text.stop;
        }
        for (const SavedChoice& choice : row.choices) {
            EXPECT_EQ(saved[choice.record].selections[static_cast<std::size_t>(choice.stop)],
                      choice.selection)
                << row.name << ": record " << choice.record + 1 << ", list " << choice.stop;
        }
    }
}

}  // namespace
