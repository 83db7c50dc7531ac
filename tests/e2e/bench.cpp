#include "bench.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "desktop.h"

namespace e2e {
namespace {

constexpr DWORD kStartTimeoutMs = 60000;  // the first start in a cold wine server is slow
constexpr char kRecordFileName[] = "records.txt";

void closeHandles(PROCESS_INFORMATION& process) {
    if (process.hThread) CloseHandle(process.hThread);
    if (process.hProcess) CloseHandle(process.hProcess);
    process = {};
}

void endProcess(PROCESS_INFORMATION& process, HWND window) {
    if (process.hProcess == nullptr) return;
    if (window && IsWindow(window)) PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    closeHandles(process);
}

void removeFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeFolder(path);
            } else {
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

std::wstring tempFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    return temp;
}

std::string numberText(LONG value) { return std::to_string(value); }

// Where key presses go now: the foreground window and its focused control.
std::string keyboardTarget() {
    HWND front = GetForegroundWindow();
    if (front == nullptr) return "no foreground window";
    HWND focus = focusIn(front);
    return "foreground " + classNameOf(front) + ", focus " +
           (focus ? classNameOf(focus) + " id " + std::to_string(GetDlgCtrlID(focus)) : "none");
}

// The lines of a record file, without their CR LF.
std::vector<std::string> readLines(const std::wstring& path) {
    std::vector<std::string> lines;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lines;
    std::string content;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        content.append(buffer, got);
    CloseHandle(file);
    size_t begin = 0;
    for (size_t end; (end = content.find("\r\n", begin)) != std::string::npos; begin = end + 2) {
        lines.push_back(content.substr(begin, end - begin));
    }
    return lines;
}

}  // namespace

bool Checks::expect(bool ok, std::string_view what, std::string_view detail) {
    ++count_;
    if (!ok) ++failures_;
    std::printf("  %s %.*s%s%.*s\n", ok ? "ok  " : "FAIL", static_cast<int>(what.size()),
                what.data(), detail.empty() ? "" : ": ", static_cast<int>(detail.size()),
                detail.data());
    std::fflush(stdout);
    return ok;
}

void Checks::require(bool ok, std::string_view what, std::string_view detail) {
    if (!expect(ok, what, detail)) throw Abort(std::string(what));
}

void Checks::ensure(bool ok, std::string_view what, std::string_view detail) {
    if (!ok) require(ok, what, detail);
}

bool Checks::expectBytes(std::string_view actual, std::string_view expected,
                         std::string_view what) {
    if (actual == expected) return expect(true, what);
    const std::string detail = "got \"" + toUtf8(actual) + "\" [" + hexOf(actual) +
                               "], expected \"" + toUtf8(expected) + "\" [" + hexOf(expected) + "]";
    return expect(false, what, detail);
}

bool Checks::expectText(std::wstring_view actual, std::string_view expectedCp932,
                        std::string_view what) {
    return expectText(actual, fromCodePage(expectedCp932, 932), what);
}

bool Checks::expectText(std::wstring_view actual, std::wstring_view expected,
                        std::string_view what) {
    if (actual == expected) return expect(true, what);
    const std::string detail = "got \"" + toCodePage(actual, CP_UTF8) + "\" [" +
                               hexOf(toCodePage(actual, CP_UTF8)) + "], expected \"" +
                               toCodePage(expected, CP_UTF8) + "\" [" +
                               hexOf(toCodePage(expected, CP_UTF8)) + "] (UTF-8)";
    return expect(false, what, detail);
}

Bench::Bench(const Programs& programs, std::string_view name, Checks& checks,
             const BenchFolder& where)
    : checks_(checks), zorvelSource_(programs.zorvelExe), targetExe_(programs.targetExe) {
    if (where.existing.empty()) {
        testFolder_ = tempFolder() + L"zorvel-e2e-" + fromCodePage(name, CP_UTF8) + L"-" +
                      std::to_wstring(GetCurrentProcessId()) + where.suffix;
        removeFolder(testFolder_);
        folder_ = testFolder_;
        checks_.ensure(CreateDirectoryW(folder_.c_str(), nullptr) != 0, "make the test folder",
                       toCodePage(folder_, CP_UTF8));
        if (!where.subfolder.empty()) {
            folder_ += L"\\" + where.subfolder;
            checks_.ensure(CreateDirectoryW(folder_.c_str(), nullptr) != 0,
                           "make Zorvel's folder in the test folder", toCodePage(folder_, CP_UTF8));
        }
    } else {
        folder_ = where.existing;
        const DWORD attributes = GetFileAttributesW(folder_.c_str());
        checks_.ensure(
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
            "the folder for Zorvel exists", toCodePage(folder_, CP_UTF8));
    }
    recordFile_ = madeFilePath(kRecordFileName);
    madeFilePath(std::string(kRecordFileName) + ".utf8");
    madeFilePath(std::string(kRecordFileName) + ".box");
    // Records left by an earlier run that ended early would count as this run's.
    for (const std::wstring& made : madeFiles_) DeleteFileW(made.c_str());
    checks_.ensure(CopyFileW(zorvelSource_.c_str(), madeFilePath("Zorvel.exe").c_str(), FALSE) != 0,
                   "copy Zorvel.exe into the test folder", toCodePage(zorvelSource_, CP_UTF8));

    // Whatever happens to the driver, closing the job ends the programs it started.
    job_ = CreateJobObjectA(nullptr, nullptr);
    if (job_) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
}

Bench::~Bench() {
    if (zorvel_ && IsWindow(zorvel_)) {
        // A box still open would keep the window from closing.
        while (HWND box = findMessageBox(zorvelProcess_.dwProcessId)) {
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            if (!waitFor([&] { return !IsWindow(box); }, 2000)) break;
        }
    }
    endProcess(zorvelProcess_, zorvel_);
    endProcess(targetProcess_, target_);
    if (job_) CloseHandle(job_);
    if (!testFolder_.empty()) {
        removeFolder(testFolder_);
    } else {
        for (const std::wstring& made : madeFiles_) DeleteFileW(made.c_str());
    }
}

std::wstring Bench::pathOf(std::string_view name) const {
    const bool rooted = !folder_.empty() && folder_.back() == L'\\';
    return folder_ + (rooted ? L"" : L"\\") + fromCodePage(name, CP_UTF8);
}

std::wstring Bench::madeFilePath(std::string_view name) {
    std::wstring path = pathOf(name);
    if (std::find(madeFiles_.begin(), madeFiles_.end(), path) == madeFiles_.end())
        madeFiles_.push_back(path);
    return path;
}

void Bench::writeFile(std::string_view name, std::string_view bytes) {
    const std::wstring path = madeFilePath(name);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    checks_.ensure(file != INVALID_HANDLE_VALUE, "write a test file", toCodePage(path, CP_UTF8));
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    checks_.ensure(written == bytes.size(), "write a test file in full", toCodePage(path, CP_UTF8));
}

void Bench::removeFile(std::string_view name) { DeleteFileW(pathOf(name).c_str()); }

PROCESS_INFORMATION Bench::start(const std::wstring& commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring line = commandLine;
    // Not the test folder: Zorvel must find its files beside itself.
    const std::wstring workingFolder = tempFolder();
    const auto startOnce = [&] {
        return CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                              nullptr, workingFolder.c_str(), &startup, &process) != 0;
    };
    // CreateProcessW failed once on a fresh CI machine for a helper's command line that started
    // on every other try, here and there; Wine also fails it when the new process dies while it
    // is loaded, before any code of ours runs. One more try, told in the log, before the scenario
    // fails.
    bool started = startOnce();
    if (!started) {
        std::printf("  start failed (error %lu), trying once more: %s\n", GetLastError(),
                    toCodePage(commandLine, CP_UTF8).c_str());
        started = startOnce();
    }
    checks_.ensure(started, "start " + toCodePage(commandLine, CP_UTF8),
                   started ? "" : "error " + std::to_string(GetLastError()));
    if (job_) AssignProcessToJobObject(job_, process.hProcess);
    ResumeThread(process.hThread);
    return process;
}

void Bench::startTarget(std::wstring_view options) {
    std::wstring commandLine = L"\"" + targetExe_ + L"\" \"" + recordFile_ + L"\"";
    if (!options.empty()) commandLine += L" " + std::wstring(options);
    targetProcess_ = start(commandLine);
    target_ = waitForTopWindow(targetProcess_.dwProcessId, "ZorvelTargetForm", kStartTimeoutMs);
    checks_.require(target_ != nullptr, "the target form's window appears");
}

void Bench::startZorvel() {
    zorvelProcess_ = start(L"\"" + pathOf("Zorvel.exe") + L"\"");
    zorvel_ = waitForTopWindow(zorvelProcess_.dwProcessId, "TCore", kStartTimeoutMs);
    checks_.require(zorvel_ != nullptr, "Zorvel's window (class TCore) appears");
    // The window shows before it gives a button the focus; a Tab pressed in between would be
    // handled after that and move the focus one button on from where the driver saw it.
    waitFor([&] { return focusIn(zorvel_) != nullptr; }, kStartTimeoutMs);
}

POINT Bench::typeFieldPoint() const { return centreOf(targetControl(kTypeField)); }
POINT Bench::enterOneMorePoint() const { return centreOf(targetControl(kEnterOneMore)); }

bool Bench::focusZorvelButton(int id) {
    HWND button = zorvelControl(id);
    if (!bringToFront(zorvel_))
        return checks_.expect(false, "Zorvel's window becomes the active window");
    for (int tab = 0; tab < 4; ++tab) {
        HWND before = focusIn(zorvel_);
        if (before == button) return true;
        tapKey(VK_TAB);
        waitFor([&] { return focusIn(zorvel_) != before; }, 2000);
    }
    return checks_.expect(focusIn(zorvel_) == button,
                          "Tab brings the focus to Zorvel's button " + std::to_string(id));
}

bool Bench::recordPosition(int buttonId, POINT point) {
    const int xBox = buttonId == kGetFirstXY ? kFirstX : kNextX;
    const int yBox = buttonId == kGetFirstXY ? kFirstY : kNextY;
    const std::string x = numberText(point.x), y = numberText(point.y);
    const std::string what = "the edit boxes show the recorded position " + x + ", " + y;
    std::string detail;
    for (int attempt = 1;; ++attempt) {
        if (!focusZorvelButton(buttonId)) return false;
        checks_.ensure(moveCursor(point), "the pointer rests on the point to record");
        tapKey(VK_SPACE);
        const bool shown = waitFor(
            [&] {
                return windowText(zorvelControl(xBox)).value_or("?") == x &&
                       windowText(zorvelControl(yBox)).value_or("?") == y;
            },
            5000);
        if (shown) return checks_.expect(true, what);
        detail = "they show " + windowText(zorvelControl(xBox)).value_or("?") + ", " +
                 windowText(zorvelControl(yBox)).value_or("?") + "; " + keyboardTarget();
        if (attempt >= recordAttempts_) break;
        std::printf("  note: attempt %d to record %s, %s missed (%s); again\n", attempt, x.c_str(),
                    y.c_str(), detail.c_str());
        std::fflush(stdout);
    }
    return checks_.expect(false, what, detail);
}

void Bench::recordBothPositions() {
    checks_.require(recordPosition(kGetFirstXY, typeFieldPoint()),
                    "STEP1: the type field's position recorded");
    checks_.require(recordPosition(kGetNextXY, enterOneMorePoint()),
                    "STEP2: the button's position recorded");
}

void Bench::pressExec() {
    checks_.ensure(focusZorvelButton(kExec), "the start button has the focus");
    execPressedAt_ = preciseSeconds();
    tapKey(VK_SPACE);
}

std::vector<std::string> Bench::records() const { return readLines(recordFile_); }

std::vector<std::string> Bench::recordsUtf8() const { return readLines(recordFile_ + L".utf8"); }

std::vector<std::string> Bench::formReport(std::wstring_view suffix) const {
    return readLines(recordFile_ + std::wstring(suffix));
}

bool Bench::waitForRecords(size_t count, DWORD timeoutMs, DWORD pollMs) const {
    return waitFor([&] { return records().size() >= count; }, timeoutMs, pollMs);
}

std::string Bench::closeZorvel() {
    // What the title bar's close box does.
    PostMessageA(zorvel_, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (WaitForSingleObject(zorvelProcess_.hProcess, 10000) != WAIT_OBJECT_0)
        return "still running";
    DWORD code = 0;
    GetExitCodeProcess(zorvelProcess_.hProcess, &code);
    closeHandles(zorvelProcess_);
    zorvel_ = nullptr;
    return std::to_string(code);
}

double preciseSeconds() {
    LARGE_INTEGER frequency{}, counter{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::string pacingFigure(double seconds, size_t records) {
    constexpr double kSetupWaitS = 2.0;
    constexpr double kRecordWaitsS = 4.9;
    const double waits = kSetupWaitS + kRecordWaitsS * static_cast<double>(records);
    char text[128];
    std::snprintf(text, sizeof text, "pacing: %.3f s for %.3f s of waits, %+.2f %%", seconds, waits,
                  (seconds / waits - 1.0) * 100.0);
    return text;
}

CaptionWatch::CaptionWatch(HWND top)
    : top_(top),
      seen_{{preciseSeconds(), captionOf(top)}},
      thread_([this](const std::stop_token& stopping) { watch(stopping); }) {}

void CaptionWatch::watch(const std::stop_token& stopping) {
    constexpr DWORD kPollMs = 5;
    while (!stopping.stop_requested()) {
        std::wstring caption = captionOf(top_);
        const double now = preciseSeconds();
        {
            const std::lock_guard lock(mutex_);
            if (seen_.empty() || seen_.back().text != caption)
                seen_.push_back({now, std::move(caption)});
        }
        Sleep(kPollMs);
    }
}

std::vector<CaptionSeen> CaptionWatch::stop() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
    const std::lock_guard lock(mutex_);
    return seen_;
}

}  // namespace e2e
