// How far a run has come, on the main window while it goes on: its caption ("Zorvel - 開始まで
// 2 秒" in the initial wait, then "Zorvel - 13/300 行目を入力中 残り約 24 分") and the progress
// of its taskbar button. Written from the run's own thread without handling any message, so the
// window's controls still neither repaint nor answer clicks during a run. However the run ends,
// the caption is "Zorvel" again and the button shows no progress, before any box that ends it.
#pragma once

#include <cstddef>

#include "system/win_types.h"

class TRunProgress {
public:
    // A run of the lines from `firstLine` (counted from 0) to the last of `lineCount`.
    TRunProgress(HWND window, std::size_t lineCount, std::size_t firstLine);
    ~TRunProgress();
    TRunProgress(const TRunProgress&) = delete;
    TRunProgress& operator=(const TRunProgress&) = delete;

    // The initial wait has this many whole seconds left.
    void countdown(unsigned secondsLeft);
    // The record of line `line` (counted from 0) begins: the line in the file's own numbering,
    // and the minutes left, rounded up, from the fixed waits of it and the records after it.
    void recordBegins(std::size_t line);
    // The run waits beyond its fixed waits for the target, at the record begun last: "Zorvel -
    // 13/300 行目 入力先の応答を待っています"; and is done waiting: the record's caption again.
    void waitingForTarget();
    void waitOver();
    // The run is over: "Zorvel" again, no progress on the button. Only the first call counts.
    void end();

private:
    void showOnTaskbar(std::size_t recordsDone);
    void showRecordCaption();

    HWND window_;
    std::size_t lineCount_;
    std::size_t firstLine_;
    std::size_t line_ = 0;
    bool ended_ = false;
};
