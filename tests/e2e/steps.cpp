#include "steps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "desktop.h"
#include "test_data.h"

namespace e2e {

void expectBox(Checks& checks, Bench& bench, Box kind, std::string_view what,
               std::string_view caption, std::wstring_view text, DWORD timeoutMs) {
    const std::string name(what);
    auto box = waitForMessageBox(bench.zorvelProcessId(), timeoutMs);
    checks.require(box.has_value(), name + ": a message box appears");
    // A run shows where it stands in the caption; none of it stays once a box ends the run.
    checks.expectText(captionOf(bench.zorvel()), L"Zorvel",
                      name + ": Zorvel's caption reads \"Zorvel\" while the box is open");
    if (kind != Box::exceptionDisplay)
        checks.expect(box->owner == bench.zorvel(), name + ": owned by Zorvel's window");
    checks.expectText(box->captionWide, caption, name + ": caption");
    checks.expectText(box->textWide, text, name + ": text");
    // Which icon cannot be read from another process under Wine, only that there is one.
    const bool icon = kind != Box::message;
    checks.expect(box->hasIcon == icon, name + (icon ? ": has an icon" : ": has no icon"));
    checks.require(closeMessageBox(box->window), name + ": the box closes with its OK button");
}

void expectBox(Checks& checks, Bench& bench, Box kind, std::string_view what,
               std::string_view caption, std::string_view text, DWORD timeoutMs) {
    expectBox(checks, bench, kind, what, caption, fromCodePage(text, 932), timeoutMs);
}

void expectRecords(Checks& checks, const std::vector<std::string>& actual,
                   const std::vector<std::string>& expected, size_t firstIndex) {
    checks.expect(actual.size() == firstIndex + expected.size(),
                  "the target holds " + std::to_string(firstIndex + expected.size()) + " records",
                  "it holds " + std::to_string(actual.size()));
    for (size_t i = 0; i < expected.size() && firstIndex + i < actual.size(); ++i) {
        checks.expectBytes(actual[firstIndex + i], expected[i],
                           "record " + std::to_string(firstIndex + i + 1));
    }
}

bool expectCaptions(Checks& checks, const std::vector<CaptionSeen>& seen,
                    const std::vector<std::wstring>& expected, double since,
                    std::string_view what) {
    std::string list;
    for (const CaptionSeen& caption : seen) {
        const std::string text = toCodePage(caption.text, CP_UTF8);
        if (caption.at < since) {
            std::printf("  caption before the press: %s\n", text.c_str());
        } else {
            std::printf("  caption at +%.3f s: %s\n", caption.at - since, text.c_str());
        }
        list += (list.empty() ? "\"" : ", \"") + text + "\"";
    }
    bool same = seen.size() == expected.size();
    for (size_t i = 0; same && i < seen.size(); ++i) same = seen[i].text == expected[i];
    return checks.expect(same, what, same ? "" : "it showed " + list);
}

ULONGLONG answerResumeQuestion(Checks& checks, Bench& bench, size_t line, int answer) {
    const std::string name = "the question to go on from line " + std::to_string(line);
    const auto box = waitForMessageBox(bench.zorvelProcessId(), kBoxTimeoutMs);
    checks.require(box.has_value(), name + ": it appears");
    checks.expect(box->owner == bench.zorvel(), name + ": owned by Zorvel's window");
    checks.expectText(box->captionWide, texts::resumeCaption, name + ": caption");
    checks.expectText(box->textWide, resumeQuestion(line), name + ": text");
    checks.expect(box->hasIcon, name + ": has an icon");
    std::vector<int> ids;
    std::string buttons;
    for (const MessageBoxButton& button : box->buttons) {
        ids.push_back(button.id);
        buttons += (buttons.empty() ? "" : ", ") + std::to_string(button.id) + " \"" +
                   toCodePage(button.text, CP_UTF8) + "\"";
    }
    std::sort(ids.begin(), ids.end());
    checks.expect(ids == std::vector<int>{IDCANCEL, IDYES, IDNO},
                  name + ": the buttons Yes, No and Cancel", buttons);
    checks.expectText(captionOf(bench.zorvel()), L"Zorvel",
                      name + ": asked before the initial wait (the caption reads \"Zorvel\")");
    const char* const answerName = answer == IDYES ? "Yes" : answer == IDNO ? "No" : "Cancel";
    const ULONGLONG answered = GetTickCount64();
    checks.require(answerMessageBox(box->window, answer),
                   name + ": answered " + answerName + " with the keyboard");
    return answered;
}

double enterJournal(Checks& checks, Bench& bench, size_t recordsBefore, size_t recordCount,
                    std::optional<Resume> resume) {
    ULONGLONG start = GetTickCount64();
    bench.pressExec();
    if (resume) start = answerResumeQuestion(checks, bench, resume->line, resume->answer);
    for (size_t i = 1; i <= recordCount; ++i) {
        // The last record is watched closely: its arrival ends the pacing figure.
        const bool arrived = bench.waitForRecords(
            recordsBefore + i, kRunSetupMs + kRecordMs + kMarginMs, i == recordCount ? 1 : 200);
        std::string detail = "after " + std::to_string(secondsSince(start)) + " s";
        // A run that stopped says why in its box; one still waiting for the form may say so
        // within its 30 s bound for a paste.
        if (!arrived) {
            detail += "; the form holds \"" + toUtf8(formFields(bench)) + "\"";
            if (const auto box = waitForMessageBox(bench.zorvelProcessId(), 15000))
                detail += "; Zorvel shows \"" + toCodePage(box->textWide, CP_UTF8) + "\"";
        }
        checks.require(arrived, "record " + std::to_string(recordsBefore + i) + " arrives", detail);
    }
    const double toLastRecord = preciseSeconds() - bench.execPressedAt();
    // The figure runs from the press; after a question it would count the answering too.
    if (recordCount > 0 && !resume)
        std::printf("  %s\n", pacingFigure(toLastRecord, recordCount).c_str());
    expectBox(checks, bench, Box::message, "completion", texts::noticeCaption, texts::completion);
    const double seconds = secondsSince(start);
    const double least = (kRunSetupMs + kRecordMs * recordCount) / 1000.0;
    checks.expect(seconds >= least, "the run takes at least its fixed waits",
                  std::to_string(seconds) + " s");
    std::printf("  wall time of the run (%zu records%s): %.1f s\n", recordCount,
                resume ? ", from the answer" : "", seconds);
    return toLastRecord;
}

void expectAfterRun(Checks& checks, Bench& bench, std::string_view lastThirdText) {
    checks.expectBytes(clipboardText().value_or("(none)"), lastThirdText,
                       "the clipboard holds the last third text");
    POINT pointer{};
    GetCursorPos(&pointer);
    const POINT button = bench.enterOneMorePoint();
    checks.expect(std::abs(pointer.x - button.x) <= 1 && std::abs(pointer.y - button.y) <= 1,
                  "the pointer rests on the enter-one-more button",
                  std::to_string(pointer.x) + "," + std::to_string(pointer.y));
    checks.expect(windowText(bench.targetControl(kTypeField)).value_or("?").empty(),
                  "the form is clear again");
}

void prepareRun(Bench& bench, std::string_view journalBytes, std::wstring_view formOptions) {
    bench.writeFile("conf.txt", settings());
    bench.writeFile("journal.txt", journalBytes);
    bench.startTarget(formOptions);
    bench.startZorvel();
    bench.recordBothPositions();
}

std::string formFields(const Bench& bench) {
    std::vector<std::string> fields;
    fields.push_back(windowText(bench.targetControl(kTypeField)).value_or("?"));
    for (int choice : {kChoice1, kChoice2}) {
        DWORD_PTR selected = 0;
        SendMessageTimeoutW(bench.targetControl(choice), CB_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, 3000,
                            &selected);
        fields.push_back(std::to_string(static_cast<LRESULT>(selected)));
    }
    for (int text = kText3; text < kText3 + 6; ++text)
        fields.push_back(windowText(bench.targetControl(text)).value_or("?"));
    return join(std::vector<std::string_view>(fields.begin(), fields.end()), "\t");
}

std::string readWholeFile(const std::wstring& path) {
    std::string content;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return content;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        content.append(buffer, got);
    CloseHandle(file);
    return content;
}

}  // namespace e2e
