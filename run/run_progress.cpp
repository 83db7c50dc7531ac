#include "run/run_progress.h"

#include "run/entry_sequence.h"
#include "system/system.h"
#include "text/message_text.h"
#include "texts_cp932.h"

TRunProgress::TRunProgress(HWND window, std::size_t lineCount, std::size_t firstLine)
    : window_(window), lineCount_(lineCount), firstLine_(firstLine) {}

TRunProgress::~TRunProgress() { end(); }

void TRunProgress::countdown(unsigned secondsLeft) {
    sys::setWindowCaption(window_, formatMessage(texts::countdownCaption, decimal(secondsLeft)));
    showOnTaskbar(0);
}

void TRunProgress::recordBegins(std::size_t line) {
    line_ = line;
    showRecordCaption();
    showOnTaskbar(line - firstLine_);
}

void TRunProgress::waitingForTarget() {
    sys::setWindowCaption(
        window_, formatMessage(texts::waitingCaption, {decimal(line_ + 1), decimal(lineCount_)}));
}

void TRunProgress::waitOver() { showRecordCaption(); }

void TRunProgress::showRecordCaption() {
    constexpr std::uint64_t msPerMinute = 60000;
    const std::uint64_t waitsLeftMs = std::uint64_t{recordWaitsMs} * (lineCount_ - line_);
    const std::uint64_t minutesLeft = (waitsLeftMs + msPerMinute - 1) / msPerMinute;
    sys::setWindowCaption(
        window_, formatMessage(texts::progressCaption,
                               {decimal(line_ + 1), decimal(lineCount_), decimal(minutesLeft)}));
}

void TRunProgress::end() {
    if (ended_) return;
    ended_ = true;
    sys::setWindowCaption(window_, fromCp932(texts::windowCaption));
    sys::taskbarProgressEnd(window_);
}

// A run without records has no progress to show.
void TRunProgress::showOnTaskbar(std::size_t recordsDone) {
    if (lineCount_ > firstLine_)
        sys::taskbarProgress(window_, recordsDone, lineCount_ - firstLine_);
}
