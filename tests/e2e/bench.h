// The test bench of one end-to-end scenario: a folder holding a copy of Zorvel.exe (and the
// conf.txt and journal.txt the scenario writes beside it), the target form and Zorvel started
// from it, and the user's actions on them: recording a position, pressing the start button.
// Paths are UTF-16 throughout, so that a folder may be named in characters that no ANSI code page
// of the system holds.
#pragma once

#include <windows.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "target_form_ids.h"

namespace e2e {

// Zorvel's control ids (kept in step with the tool's window).
enum ZorvelId : int {
    kGetFirstXY = 1001,
    kGetNextXY = 1002,
    kExec = 1003,
    kFirstX = 1011,
    kFirstY = 1012,
    kNextX = 1013,
    kNextY = 1014,
    kLabel1 = 1021,  // Label1 to Label7 are 1021 to 1027
};

// Reports every check; a failed requirement ends the scenario.
class Checks {
public:
    struct Abort : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    bool expect(bool ok, std::string_view what, std::string_view detail = {});
    void require(bool ok, std::string_view what, std::string_view detail = {});
    // A step of the bench itself (a file written, a program started): silent unless it fails.
    void ensure(bool ok, std::string_view what, std::string_view detail = {});
    // Byte-exact comparison of code page 932 texts, shown as UTF-8 and hex when they differ.
    bool expectBytes(std::string_view actual, std::string_view expected, std::string_view what);
    // A window's UTF-16 text against one of our code page 932 texts, character for character.
    bool expectText(std::wstring_view actual, std::string_view expectedCp932,
                    std::string_view what);
    // The same against a UTF-16 text (one of ours with a path or a field put into it).
    bool expectText(std::wstring_view actual, std::wstring_view expected, std::string_view what);
    int failures() const { return failures_; }
    int count() const { return count_; }

private:
    int failures_ = 0;
    int count_ = 0;
};

struct Programs {
    std::wstring zorvelExe;  // DOS paths, as Wine's processes see them
    std::wstring targetExe;
    std::wstring holderExe;  // zorvel_e2e_holder.exe, for the scenarios of other programs' holds
};

// Where a bench puts Zorvel.exe. By default a fresh test folder in the temp folder,
// "zorvel-e2e-<scenario>-<process id>", removed with the bench.
struct BenchFolder {
    std::wstring suffix{};     // ends the test folder's name
    std::wstring subfolder{};  // Zorvel's folder inside the test folder, when not the test folder
    // A folder that exists already (the root of a drive, say), used instead of a test folder:
    // the bench removes only the files it made there, never the folder.
    std::wstring existing{};
};

class Bench {
public:
    Bench(const Programs& programs, std::string_view name, Checks& checks,
          const BenchFolder& where = {});
    ~Bench();
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // Zorvel's folder; at the root of a drive it ends in its backslash (Y:\).
    const std::wstring& folderWide() const { return folder_; }
    // A file in Zorvel's folder (names are ASCII).
    std::wstring pathOf(std::string_view name) const;
    // The path of a file that the scenario, or a program it starts, makes in Zorvel's folder: the
    // bench removes it at the end, also from a folder it did not make.
    std::wstring madeFilePath(std::string_view name);
    void writeFile(std::string_view name, std::string_view bytes);
    void removeFile(std::string_view name);

    // `options` follow the record file on the form's command line (ASCII).
    void startTarget(std::wstring_view options = {});
    void startZorvel();
    HWND zorvel() const { return zorvel_; }
    HWND target() const { return target_; }
    DWORD targetProcessId() const { return targetProcess_.dwProcessId; }
    // The target form's record file; the form writes its other reports beside it.
    const std::wstring& recordFilePath() const { return recordFile_; }
    HWND zorvelControl(int id) const { return GetDlgItem(zorvel_, id); }
    HWND targetControl(int id) const { return GetDlgItem(target_, id); }
    DWORD zorvelProcessId() const { return zorvelProcess_.dwProcessId; }

    POINT typeFieldPoint() const;
    POINT enterOneMorePoint() const;

    // Makes Zorvel's window active and moves the focus to the button with Tab presses.
    bool focusZorvelButton(int id);
    // The user's way: the capture button focused, the pointer resting on `point`, Space. Checks
    // that the row's edit boxes then show the point.
    bool recordPosition(int buttonId, POINT point);
    // How many times recordPosition presses before it fails (1 unless a scenario says otherwise).
    void setRecordAttempts(int attempts) { recordAttempts_ = attempts; }
    void recordBothPositions();
    // Focuses the start button and presses it with Space.
    void pressExec();
    // When the last pressExec pressed Space, on preciseSeconds()'s clock.
    double execPressedAt() const { return execPressedAt_; }

    // The records the target form has stored so far, one line each without its CR LF: its
    // fields in the ANSI code page, and as UTF-8.
    std::vector<std::string> records() const;
    std::vector<std::string> recordsUtf8() const;
    bool waitForRecords(size_t count, DWORD timeoutMs, DWORD pollMs = 200) const;
    // The lines of a report that the form writes beside its record file, RECORD-FILE<suffix>.
    std::vector<std::string> formReport(std::wstring_view suffix) const;

    // Closes Zorvel's window as the user does and returns the process's exit code (or a note).
    std::string closeZorvel();

    // Starts a program of the scenario (ended with the bench at the latest); the caller closes
    // the handles.
    PROCESS_INFORMATION start(const std::wstring& commandLine);

private:
    Checks& checks_;
    std::wstring zorvelSource_;
    std::wstring targetExe_;
    std::wstring testFolder_;  // removed as a whole at the end; empty in an existing folder
    std::wstring folder_;
    std::vector<std::wstring> madeFiles_;
    std::wstring recordFile_;
    HANDLE job_ = nullptr;
    PROCESS_INFORMATION targetProcess_{};
    PROCESS_INFORMATION zorvelProcess_{};
    HWND target_ = nullptr;
    HWND zorvel_ = nullptr;
    int recordAttempts_ = 1;
    double execPressedAt_ = 0;
};

// Seconds on a monotonic clock finer than GetTickCount64 (QueryPerformanceCounter).
double preciseSeconds();

// The pacing figure of a run: how much longer than its fixed waits (2 s, and 4.9 s a record) it
// took from the press of the start button to the target's storing of the last record, e.g.
// "pacing: 16.731 s for 16.700 s of waits, +0.19 %".
std::string pacingFigure(double seconds, size_t records);

// A caption a window showed, from the moment it was first seen (preciseSeconds' clock).
struct CaptionSeen {
    double at = 0;
    std::wstring text;
};

// Reads a top-level window's caption (captionOf) every few milliseconds on a thread of its own,
// from its making until stop(): the captions the window showed in their order, each once for as
// long as it stood. The window's captions change seconds apart, far slower than this looks. The
// first is read before the watch is made: a thread started on a busy machine may look only after
// the caller's next step has changed the caption already.
class CaptionWatch {
public:
    explicit CaptionWatch(HWND top);
    ~CaptionWatch() = default;
    CaptionWatch(const CaptionWatch&) = delete;
    CaptionWatch& operator=(const CaptionWatch&) = delete;

    std::vector<CaptionSeen> stop();

private:
    void watch(const std::stop_token& stopping);

    HWND top_;
    std::mutex mutex_;
    std::vector<CaptionSeen> seen_;
    std::jthread thread_;  // last: it starts once the rest is made, and is joined first
};

}  // namespace e2e
