// The end-to-end scenarios of a slow form: the form's thread blocks, answering nothing and taking
// none of its queued input, when the focus leaves a field, when it stores a record, or once in
// one record; a field that takes no paste; a form that hangs for longer than Zorvel waits. The
// form takes Zorvel's keys in their order however long it blocks, but reads the clipboard only
// when it handles the Ctrl+V: every field must still get its own text.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench.h"
#include "desktop.h"
#include "slow_form.h"
#include "steps.h"
#include "test_data.h"

namespace e2e {
namespace {

// The form's pauses as it reported them when each began: "<record> <stop> <ms>" ("save" for the
// stop after a stored record).
std::vector<std::string> pausesOf(const Bench& bench) { return bench.formReport(L".pauses"); }

double pausedSeconds(const std::vector<std::string>& pauses) {
    double seconds = 0;
    for (const std::string& pause : pauses)
        seconds += std::strtod(pause.substr(pause.rfind(' ') + 1).c_str(), nullptr) / 1000.0;
    return seconds;
}

// What the pauses cost the run, for the log: a run that waits for each paste to be taken loses
// about the part of each pause that outlasts the fixed wait after it.
void printPauseFigure(double toLastRecord, size_t records, const std::vector<std::string>& pauses) {
    const double waits = (kRunSetupMs + kRecordMs * static_cast<double>(records)) / 1000.0;
    const double paused = pausedSeconds(pauses);
    std::printf(
        "  pauses %.1f s; the run took %.1f s longer than its fixed waits (%+.1f s beside "
        "the pauses)\n",
        paused, toLastRecord - waits, toLastRecord - waits - paused);
}

// True when the window's thread takes a sent message within `timeoutMs`.
bool answers(HWND window, DWORD timeoutMs) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

std::wstring waitingCaption(size_t line, size_t lineCount) {
    return fromCodePage(
        filledIn(texts::waitingCaption, {std::to_string(line), std::to_string(lineCount)}), 932);
}

// The captions of the run, printed; the caption that tells of the wait for the form must be among
// them. How long it stood is printed too.
void expectWaitingCaption(Checks& checks, const std::vector<CaptionSeen>& seen, double since,
                          size_t line, size_t lineCount) {
    const std::wstring waiting = waitingCaption(line, lineCount);
    bool shown = false;
    for (size_t i = 0; i < seen.size(); ++i) {
        std::printf("  caption at %+.3f s: %s\n", seen[i].at - since,
                    toCodePage(seen[i].text, CP_UTF8).c_str());
        if (seen[i].text != waiting) continue;
        shown = true;
        if (i + 1 < seen.size())
            std::printf("  (the waiting caption stood %.3f s)\n", seen[i + 1].at - seen[i].at);
    }
    checks.expect(shown, "the caption told of the wait: \"" + toCodePage(waiting, CP_UTF8) + "\"");
}

// A form that pauses the same way in every record of a run, or once: the journal is entered
// exactly all the same, and the form reports each pause where it was meant to be.
struct PausingForm {
    const wchar_t* options;
    std::vector<std::string> pauses;    // as the form reports them
    std::optional<size_t> waitingLine;  // where the caption must tell of the wait
};

int runPausingForm(Checks& checks, const Programs& programs, std::string_view name,
                   const PausingForm& form) {
    Bench bench(programs, name, checks);
    prepareRun(bench, journal(), form.options);
    const std::vector<std::string> records = journalRecords();
    double toLastRecord = 0;
    {
        CaptionWatch watch(bench.zorvel());
        toLastRecord = enterJournal(checks, bench, 0, records.size());
        const std::vector<CaptionSeen> seen = watch.stop();
        if (form.waitingLine)
            expectWaitingCaption(checks, seen, bench.execPressedAt(), *form.waitingLine,
                                 records.size());
    }
    const std::vector<std::string> pauses = pausesOf(bench);
    printPauseFigure(toLastRecord, records.size(), pauses);
    checks.expect(pauses == form.pauses, "the form paused where it was meant to",
                  "it reported \"" + join({pauses.begin(), pauses.end()}, "\", \"") + "\"");
    expectRecords(checks, bench.records(), records);
    // A pause after the last record may still hold the form.
    checks.expect(answers(bench.target(), 10000), "the form answers again");
    expectAfterRun(checks, bench, e2e::thirdText3);
    return checks.failures();
}

// The TAB-separated fields of a record or of the form's current values (formFields).
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    for (size_t begin = 0;;) {
        const size_t end = line.find('\t', begin);
        fields.push_back(line.substr(begin, end - begin));
        if (end == std::string::npos) return fields;
        begin = end + 1;
    }
}

// One record's fields with the one at `index` (0 the type text) replaced.
std::string withField(const std::string& record, size_t index, std::string_view text) {
    std::vector<std::string> fields = fieldsOf(record);
    fields.at(index) = text;
    return join({fields.begin(), fields.end()}, "\t");
}

// The partition field is read-only: the form takes no paste there. Nothing of it is waited for
// beyond the fixed waits; that field stays empty, and every other field gets its own text.
constexpr size_t kPartitionField = 4;

int runReadOnlyField(Checks& checks, const Programs& programs) {
    Bench bench(programs, "slow-form-read-only", checks);
    prepareRun(bench, journal(), L"--read-only=4");
    std::vector<std::string> records = journalRecords();
    for (std::string& record : records) record = withField(record, kPartitionField, "");
    const double toLastRecord = enterJournal(checks, bench, 0, records.size());
    // Generous: a run that waited for the field to take the paste would lose whole seconds.
    const double waits = (kRunSetupMs + kRecordMs * static_cast<double>(records.size())) / 1000.0;
    checks.expect(toLastRecord < waits + 2.0 * static_cast<double>(records.size()),
                  "the field that takes no paste costs the run less than 2 s a record",
                  std::to_string(toLastRecord - waits) + " s beyond the fixed waits");
    expectRecords(checks, bench.records(), records);
    expectAfterRun(checks, bench, e2e::thirdText3);
    return checks.failures();
}

// The form hangs for 40 s when the focus leaves its first text field in the first record, with
// the partition text's paste and Tab in its queue behind. Zorvel waits 30 s for that paste and
// stops with its notice while the form still hangs; the clipboard keeps the partition text. Once
// the form wakes, it handles what it was sent: each field holds its own text or nothing, and no
// record is stored.
constexpr DWORD kHangMs = 40000;
constexpr DWORD kSettledMs = 1000;  // the form's fields unchanged this long once it answers again

int runHungForm(Checks& checks, const Programs& programs) {
    Bench bench(programs, "slow-form-hang", checks);
    prepareRun(bench, journal(), L"--pause-once=1:3:" + std::to_wstring(kHangMs));

    bench.pressExec();
    checks.require(
        waitFor([&] { return !pausesOf(bench).empty(); }, kRunSetupMs + kRecordMs + kMarginMs, 10),
        "the form hangs in the first record");
    const double hung = preciseSeconds();
    const auto notice = waitForMessageBox(bench.zorvelProcessId(), kHangMs - 2000);
    checks.require(notice.has_value(), "a notice of Zorvel's comes before the form wakes");
    std::printf("  the notice came %.3f s after the form began to hang\n", preciseSeconds() - hung);
    checks.expect(!answers(bench.target(), 200), "the form still hangs when the notice comes");
    checks.expectBytes(clipboardText().value_or("(none)"), texts::partition,
                       "the clipboard keeps the text of the paste the form has not taken");

    checks.require(waitFor([&] { return answers(bench.target(), 500); }, kHangMs + kMarginMs),
                   "the form answers again");
    std::printf("  the form woke %.3f s after it began to hang\n", preciseSeconds() - hung);
    std::string fields = formFields(bench);
    for (int look = 0; look < 20; ++look) {
        const std::string before = fields;
        if (!waitFor([&] { return (fields = formFields(bench)) != before; }, kSettledMs, 100))
            break;
    }

    // The first record's own fields; each may also be as the form was cleared.
    const std::vector<std::string> held = fieldsOf(fields);
    const std::vector<std::string> own = fieldsOf(journalRecords()[0]);
    const std::vector<std::string> cleared = fieldsOf(clearedForm());
    checks.require(held.size() == own.size(), "the form's fields are read");
    for (size_t i = 0; i < held.size(); ++i) {
        checks.expect(
            held[i] == own[i] || held[i] == cleared[i],
            "field " + std::to_string(i) + " holds its own text or none",
            "it holds \"" + toUtf8(held[i]) + "\", its own is \"" + toUtf8(own[i]) + "\"");
    }
    checks.expect(bench.records().empty(), "the form stored no record",
                  std::to_string(bench.records().size()) + " stored");

    expectBox(checks, bench, Box::warning, "the stop notice", texts::noticeCaption,
              stopNotice(0, 1, texts::stopTargetUnresponsive));
    checks.expect(bench.closeZorvel() == "0", "closing the window ends Zorvel with exit code 0");
    return checks.failures();
}

}  // namespace

int runSlowFormLeaving(Checks& checks, const Programs& programs) {
    return runPausingForm(checks, programs, "slow-form-leaving",
                          {L"--pause-leaving=3:1500", {"1 3 1500", "2 3 1500", "3 3 1500"}, {}});
}

int runSlowFormSave(Checks& checks, const Programs& programs) {
    return runPausingForm(
        checks, programs, "slow-form-save",
        {L"--pause-on-save=3000", {"1 save 3000", "2 save 3000", "3 save 3000"}, {}});
}

int runSlowFormOnce(Checks& checks, const Programs& programs) {
    return runPausingForm(checks, programs, "slow-form-once",
                          {L"--pause-once=2:3:6000", {"2 3 6000"}, 2});
}

int runSlowFormReadOnly(Checks& checks, const Programs& programs) {
    return runReadOnlyField(checks, programs);
}

int runSlowFormHang(Checks& checks, const Programs& programs) {
    return runHungForm(checks, programs);
}

}  // namespace e2e
