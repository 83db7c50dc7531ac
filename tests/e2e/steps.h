// The steps that the end-to-end scenarios of more than one source file take: the usual start of a
// scenario, a run entered to its completion message, Zorvel's message boxes, and the form's
// records, fields and captions against those expected.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench.h"

namespace e2e {

inline constexpr DWORD kRunSetupMs = 2000;
inline constexpr DWORD kRecordMs = 4900;
inline constexpr DWORD kMarginMs = 20000;
inline constexpr DWORD kBoxTimeoutMs = 10000;  // for a message that needs no record to be entered

inline double secondsSince(ULONGLONG start) {
    return static_cast<double>(GetTickCount64() - start) / 1000.0;
}

enum class Box {
    message,           // the tool's own: owned by its window, no icon
    warning,           // the tool's own with an icon: a run stopped for a cause other than Esc
    exceptionDisplay,  // an error that left a handler: the error icon
};

// The next message box of Zorvel: its caption, text, owner and icon; then closes it with OK.
void expectBox(Checks& checks, Bench& bench, Box kind, std::string_view what,
               std::string_view caption, std::wstring_view text, DWORD timeoutMs = kBoxTimeoutMs);
// The same with one of our code page 932 texts.
void expectBox(Checks& checks, Bench& bench, Box kind, std::string_view what,
               std::string_view caption, std::string_view text, DWORD timeoutMs = kBoxTimeoutMs);

void expectRecords(Checks& checks, const std::vector<std::string>& actual,
                   const std::vector<std::string>& expected, size_t firstIndex = 0);

// The captions a watch saw against those expected, in order; each is printed with its moment
// after `since` (preciseSeconds' clock), the figures of how the caption kept pace.
bool expectCaptions(Checks& checks, const std::vector<CaptionSeen>& seen,
                    const std::vector<std::wstring>& expected, double since, std::string_view what);

// The question before a run whose files are as the last run, stopped in line `line`, read them:
// owned by Zorvel's window, its caption, text, an icon and the buttons Yes, No and Cancel, with
// no countdown begun yet. Answered with the button `answer`; returns the moment just before the
// answer (GetTickCount64), where a run that follows begins at the earliest.
ULONGLONG answerResumeQuestion(Checks& checks, Bench& bench, size_t line, int answer);

// A run that Zorvel asks about first: the line the question names and the button answered.
struct Resume {
    size_t line;
    int answer;
};

// Presses the start button (answers the question when `resume` says) and waits for the records to
// arrive, then for the completion message. Returns the seconds from the press to the target's
// storing of the last record (preciseSeconds' clock), the pacing figure's time.
double enterJournal(Checks& checks, Bench& bench, size_t recordsBefore, size_t recordCount,
                    std::optional<Resume> resume = std::nullopt);

void expectAfterRun(Checks& checks, Bench& bench, std::string_view lastThirdText);

// The usual start of a scenario: the sample settings and `journalBytes` beside Zorvel.exe, the
// target form and Zorvel started, and both positions recorded as a user records them.
// `formOptions` go to the form's command line.
void prepareRun(Bench& bench, std::string_view journalBytes, std::wstring_view formOptions = {});

// The current values of the target form, in the form of its stored records.
std::string formFields(const Bench& bench);

std::string readWholeFile(const std::wstring& path);

}  // namespace e2e
