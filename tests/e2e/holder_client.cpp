#include "holder_client.h"

#include <cstdio>

#include "desktop.h"

namespace e2e {

Holder::Holder(Bench& bench, const std::wstring& holderExe) : bench_(bench), holderExe_(holderExe) {
    static int made = 0;
    events_ =
        "zorvel-e2e-holder-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++made);
    reportPath_ = bench_.madeFilePath(events_ + ".txt");
    ready_ = CreateEventA(nullptr, TRUE, FALSE, (events_ + "-ready").c_str());
    release_ = CreateEventA(nullptr, TRUE, FALSE, (events_ + "-release").c_str());
}

Holder::~Holder() {
    if (process_.hProcess) release(5000);
    if (process_.hProcess) TerminateProcess(process_.hProcess, 1);
    if (process_.hThread) CloseHandle(process_.hThread);
    if (process_.hProcess) CloseHandle(process_.hProcess);
    if (ready_) CloseHandle(ready_);
    if (release_) CloseHandle(release_);
}

void Holder::start(const std::string& arguments, const std::wstring& path) {
    process_ = bench_.start(L"\"" + holderExe_ + L"\" " + fromCodePage(arguments, CP_UTF8) +
                            L" \"" + path + L"\"");
}

bool Holder::holdFile(const std::wstring& path) {
    start("file " + events_, path);
    return held(30000);
}

void Holder::holdClipboard(HWND field, int occurrence, DWORD untilMs) {
    start("clipboard " + std::to_string(reinterpret_cast<INT_PTR>(field)) + " " +
              std::to_string(occurrence) + " " + std::to_string(untilMs) + " " + events_,
          reportPath_);
}

bool Holder::listenToClipboard(DWORD holdMs) {
    start("listen " + std::to_string(holdMs) + " " + events_, reportPath_);
    return held(30000);
}

bool Holder::listenToClipboardEagerly(DWORD holdMs) {
    start("listen-eager " + std::to_string(holdMs) + " " + events_, reportPath_);
    return held(30000);
}

void Holder::pressEscape(HWND field, int occurrence, DWORD holdMs) {
    start("escape " + std::to_string(reinterpret_cast<INT_PTR>(field)) + " " +
              std::to_string(occurrence) + " " + std::to_string(holdMs) + " " + events_,
          reportPath_);
}

void Holder::pressShift(HWND field, int occurrence, DWORD holdMs) {
    start("shift " + std::to_string(reinterpret_cast<INT_PTR>(field)) + " " +
              std::to_string(occurrence) + " " + std::to_string(holdMs) + " " + events_,
          reportPath_);
}

void Holder::comeToFront(HWND field, int occurrence) {
    start("front " + std::to_string(reinterpret_cast<INT_PTR>(field)) + " " +
              std::to_string(occurrence) + " " + events_,
          reportPath_);
}

void Holder::coverButton(HWND field, int occurrence, HWND button) {
    start("cover " + std::to_string(reinterpret_cast<INT_PTR>(field)) + " " +
              std::to_string(occurrence) + " " + std::to_string(reinterpret_cast<INT_PTR>(button)) +
              " " + events_,
          reportPath_);
}

bool Holder::held(DWORD timeoutMs) const {
    HANDLE waits[2] = {ready_, process_.hProcess};
    return WaitForMultipleObjects(2, waits, FALSE, timeoutMs) == WAIT_OBJECT_0;
}

bool Holder::release(DWORD timeoutMs) {
    if (process_.hProcess == nullptr) return false;
    SetEvent(release_);
    if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
    DWORD code = 1;
    GetExitCodeProcess(process_.hProcess, &code);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
    process_ = {};
    return code == 0;
}

std::optional<ClipboardHold> Holder::clipboardHold() const {
    FILE* in = _wfopen(reportPath_.c_str(), L"rb");
    if (in == nullptr) return std::nullopt;
    ClipboardHold hold;
    const bool read =
        std::fscanf(in, "%lld %lld %lld", &hold.openMs, &hold.heldMs, &hold.changeMs) == 3;
    std::fclose(in);
    if (!read) return std::nullopt;
    return hold;
}

std::optional<ClipboardListening> Holder::clipboardListening() const {
    FILE* in = _wfopen(reportPath_.c_str(), L"rb");
    if (in == nullptr) return std::nullopt;
    ClipboardListening listening;
    const bool read = std::fscanf(in, "%d %d %d %d", &listening.changes, &listening.skipped,
                                  &listening.held, &listening.busy) == 4;
    std::fclose(in);
    if (!read) return std::nullopt;
    return listening;
}

std::optional<long long> Holder::keyPressMs() const {
    FILE* in = _wfopen(reportPath_.c_str(), L"rb");
    if (in == nullptr) return std::nullopt;
    long long pressMs = 0;
    const bool read = std::fscanf(in, "%lld", &pressMs) == 1;
    std::fclose(in);
    if (!read) return std::nullopt;
    return pressMs;
}

std::optional<FrontWindowReport> Holder::frontWindowReport() const {
    FILE* in = _wfopen(reportPath_.c_str(), L"rb");
    if (in == nullptr) return std::nullopt;
    FrontWindowReport report;
    const bool read = std::fscanf(in, "%lld", &report.frontMs) == 1 && std::fgetc(in) == '\n';
    char buffer[512];
    size_t got = 0;
    while (read && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        report.editText.append(buffer, got);
    std::fclose(in);
    if (!read) return std::nullopt;
    return report;
}

std::optional<CoverReport> Holder::coverReport() const {
    FILE* in = _wfopen(reportPath_.c_str(), L"rb");
    if (in == nullptr) return std::nullopt;
    CoverReport report;
    int activated = 0;
    const bool read = std::fscanf(in, "%d %d", &report.clicks, &activated) == 2;
    std::fclose(in);
    if (!read) return std::nullopt;
    report.activated = activated != 0;
    return report;
}

}  // namespace e2e
