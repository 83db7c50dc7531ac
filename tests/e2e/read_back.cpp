// The end-to-end scenarios of a form that holds something else than what Zorvel sent: a field that
// cuts a long text, one that keeps the last record's text, a list that keeps its choice. Zorvel
// reads each field back and stops with its notice before the record's button is clicked: the
// record is never stored. A form whose own normalisation changes only letter case, or whose list
// starts every record at the same item, is entered to the end; so is a form whose clipboard
// watcher, on a thread of its own, reads every text as it lands while the form's thread is paused.
#include "read_back.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "desktop.h"
#include "steps.h"
#include "test_data.h"

namespace e2e {
namespace {

std::wstring countLines(size_t entered, size_t partLine) {
    return fromCodePage(filledIn(texts::userStoppedEntered, {std::to_string(entered)}) + "\n" +
                            filledIn(texts::userStoppedPartLine, {std::to_string(partLine)}),
                        932);
}

// The notice of a field that does not hold the text sent to it, in line `partLine`.
std::wstring fieldNotice(std::string_view sent, std::wstring_view found, size_t entered,
                         size_t partLine) {
    return fromCodePage(texts::stopFieldDiffers, 932) + L"\n" +
           messageWith(texts::fieldSentText, fromCodePage(sent, 932)) + L"\n" +
           messageWith(texts::fieldFoundText, found) + L"\n" + countLines(entered, partLine);
}

// The notice of a list whose selection does not agree with the count of Down presses.
std::wstring listNotice(size_t presses, std::wstring_view item, size_t entered, size_t partLine) {
    return fromCodePage(texts::stopListDiffers, 932) + L"\n" +
           fromCodePage(filledIn(texts::listDownPresses, {std::to_string(presses)}), 932) + L"\n" +
           messageWith(texts::listSelectedItem, item) + L"\n" + countLines(entered, partLine);
}

// What a control of the form holds: an edit field's text (code page 932), a list's selected index.
std::string heldIn(const Bench& bench, int id) {
    HWND control = bench.targetControl(id);
    if (id != kChoice1 && id != kChoice2) return windowText(control).value_or("(none)");
    DWORD_PTR selected = 0;
    SendMessageTimeoutW(control, CB_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, 3000, &selected);
    return std::to_string(static_cast<LRESULT>(selected));
}

constexpr DWORD kQuietMs = 5000;

// A form that holds, in the second record of a journal, another text or choice than the run sent
// (the first record it holds as sent). The run stops in that record with the read-back's notice;
// the form still holds what the notice names, the first record alone is stored, and nothing more
// arrives in the next 5 s: no record, no other message.
struct StoppingForm {
    const char* name;
    const wchar_t* options;
    std::string journal;
    std::wstring notice;
    int control;       // the field or list the notice is about
    std::string held;  // what it holds: a text, or a list's selected index
};

int runStoppingForm(Checks& checks, const Programs& programs, const StoppingForm& form) {
    Bench bench(programs, form.name, checks);
    prepareRun(bench, form.journal, form.options);
    bench.pressExec();
    checks.require(bench.waitForRecords(1, kRunSetupMs + kRecordMs + kMarginMs),
                   "the first record arrives");
    expectBox(checks, bench, Box::warning, "the read-back notice", texts::noticeCaption,
              form.notice, kRecordMs + kMarginMs);
    checks.expectBytes(heldIn(bench, form.control), form.held,
                       "the form still holds what the notice names");
    const bool moved = waitFor(
        [&] {
            return bench.records().size() != 1 ||
                   findMessageBox(bench.zorvelProcessId()) != nullptr;
        },
        kQuietMs, 100);
    checks.expect(!moved, "nothing more arrives in the 5 s after the notice is closed");
    const std::vector<std::string> stored = bench.records();
    expectRecords(checks, stored, {journalRecords()[0]});
    for (size_t i = 1; i < stored.size(); ++i)
        std::printf("  stored after the first: %s\n", toUtf8(stored[i]).c_str());
    return checks.failures();
}

// A form whose fields hold what the run sent, up to what the form itself makes of it: the run
// completes, and the records are as the form makes them.
struct CompletingForm {
    const char* name;
    const wchar_t* options;
    std::string journal;
    std::vector<std::string> records;
    std::string_view lastThirdText;
};

int runCompletingForm(Checks& checks, const Programs& programs, const CompletingForm& form) {
    Bench bench(programs, form.name, checks);
    prepareRun(bench, form.journal, form.options);
    enterJournal(checks, bench, 0, form.records.size());
    expectRecords(checks, bench.records(), form.records);
    expectAfterRun(checks, bench, form.lastThirdText);
    return checks.failures();
}

// Tab stop 3 takes 8 characters; the second record's first text has 10, and arrives cut.
constexpr size_t kLimit = 8;

StoppingForm limitedField() {
    const std::wstring cut = fromCodePage(e2e::longFirstText, 932).substr(0, kLimit);
    return {"read-back-limit",
            L"--limit=3:8",
            journalLine1() + journalLine({"0", "3", e2e::longFirstText, e2e::secondText2}),
            fieldNotice(e2e::longFirstText, cut, 1, 2),
            kText3,
            toCodePage(cut, 932)};
}

// Tab stop 5 keeps the first record's second text; the second record's is appended to it.
StoppingForm keptField() {
    const std::string kept = std::string(e2e::secondText1) + std::string(e2e::secondText2);
    return {"read-back-kept",
            L"--keep=5",
            journalLine1() + journalLine2(),
            fieldNotice(e2e::secondText2, fromCodePage(kept, 932), 1, 2),
            kText5,
            kept};
}

// List 1 keeps the first record's choice, item 2 (two Down presses); the second record's count
// there is 0.
StoppingForm keptList() {
    return {"read-back-kept-list",     L"--keep-list=1", journalLine1() + journalLine2(),
            listNotice(0, L"2", 1, 2), kChoice1,         "2"};
}

// Tab stop 3 upper-cases what it takes: small letters, ASCII and full-width, beside Japanese.
CompletingForm upperCaseField() {
    const std::string taxi = "taxi " + std::string(e2e::firstText3);
    const std::string taxiUpper = "TAXI " + std::string(e2e::firstText3);
    return {"read-back-upper",
            L"--upper=3",
            journalLine({"2", "1", "aws invoice March", e2e::secondText1, e2e::thirdText1}) +
                journalLine({"0", "3", e2e::fullWidthLower, e2e::secondText2}) +
                journalLine({"+05", " 2", taxi, "", e2e::thirdText3}),
            {record("2", "1", "AWS INVOICE MARCH", e2e::secondText1, e2e::thirdText1),
             record("0", "3", e2e::fullWidthUpper, e2e::secondText2, ""),
             record("5", "2", taxiUpper, "", e2e::thirdText3)},
            e2e::thirdText3};
}

// List 2 stands at item 2 when the form opens and after each store: the presses count from
// there, and 14 of them end at the last item, 15.
CompletingForm defaultList() {
    return {"read-back-default-list",
            L"--default-list=2:2",
            journalLine1() + journalLine2() +
                journalLine({"1", "14", e2e::firstText3, "", e2e::thirdText3}),
            {record("2", "3", e2e::firstText1, e2e::secondText1, e2e::thirdText1),
             record("0", "5", e2e::firstText2, e2e::secondText2, ""),
             record("1", "15", e2e::firstText3, "", e2e::thirdText3)},
            e2e::thirdText3};
}

// The form's clipboard watcher reads every text as it lands, from a thread of the form's process
// that is not the one the keys go to, while that thread is paused 1.5 s leaving Tab stop 3. Its
// reads are not the form's pastes: every field of every record holds exactly its own text.
int runWatchedForm(Checks& checks, const Programs& programs) {
    Bench bench(programs, "read-back-watcher", checks);
    prepareRun(bench, journal(), L"--watcher --pause-leaving=3:1500");
    checks.require(waitFor([&] { return !bench.formReport(L".watcher").empty(); }, 10000),
                   "the form's clipboard watcher listens");
    enterJournal(checks, bench, 0, 3);
    expectRecords(checks, bench.records(), journalRecords());
    expectAfterRun(checks, bench, e2e::thirdText3);

    const std::vector<std::string> pauses = bench.formReport(L".pauses");
    checks.expect(pauses == std::vector<std::string>{"1 3 1500", "2 3 1500", "3 3 1500"},
                  "the form paused leaving Tab stop 3 in every record",
                  std::to_string(pauses.size()) + " pauses");
    // "<reads> <busy>": the reads it made, the changes it found the clipboard open elsewhere.
    const std::vector<std::string> report = bench.formReport(L".watcher");
    const std::string seen = report.empty() ? "" : report.back();
    std::printf("  the watcher: %s (reads, clipboard found open)\n", seen.c_str());
    checks.expect(std::atoi(seen.c_str()) >= 15, "the watcher read every text put on the clipboard",
                  seen);
    return checks.failures();
}

}  // namespace

int runReadBackLimit(Checks& checks, const Programs& programs) {
    return runStoppingForm(checks, programs, limitedField());
}

int runReadBackKept(Checks& checks, const Programs& programs) {
    return runStoppingForm(checks, programs, keptField());
}

int runReadBackKeptList(Checks& checks, const Programs& programs) {
    return runStoppingForm(checks, programs, keptList());
}

int runReadBackUpper(Checks& checks, const Programs& programs) {
    return runCompletingForm(checks, programs, upperCaseField());
}

int runReadBackDefaultList(Checks& checks, const Programs& programs) {
    return runCompletingForm(checks, programs, defaultList());
}

int runReadBackWatcher(Checks& checks, const Programs& programs) {
    return runWatchedForm(checks, programs);
}

}  // namespace e2e
