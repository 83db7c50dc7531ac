// Another program on the desktop that holds what Zorvel needs, for the end-to-end driver:
//
//   zorvel_e2e_holder file EVENTS PATH
//       opens PATH for writing (sharing reads and writes, as an editor that keeps a file open),
//       sets the event EVENTS-ready, and keeps the file open until EVENTS-release is set.
//   zorvel_e2e_holder clipboard FIELD OCCURRENCE HOLD-MS EVENTS REPORT
//       watches the edit box FIELD (a window handle, in decimal) of the target form; when it shows
//       the partition text for the OCCURRENCE-th time, opens the clipboard with a window of its
//       own, sets EVENTS-ready, keeps the clipboard open until HOLD-MS after the text appeared,
//       closes it, and writes to the file REPORT: "<open> <held> <change>", the milliseconds
//       from seeing the text to holding the clipboard, of holding it, and from closing it to the
//       next change of the clipboard (-1 when none came within 3 s or before EVENTS-release).
//   zorvel_e2e_holder listen HOLD-MS EVENTS REPORT
//       a clipboard listener, like clipboard history or a clipboard manager: after every change
//       of the clipboard (WM_CLIPBOARDUPDATE) it opens the clipboard with a window of its own and
//       keeps it open for HOLD-MS, unless the content is marked
//       "ExcludeClipboardContentFromMonitorProcessing". Sets EVENTS-ready once it listens; when
//       EVENTS-release is set, writes to REPORT "<changes> <skipped> <held> <busy>": the changes
//       it was told of, those it skipped as marked, those it held the clipboard for, and those
//       it found the clipboard open elsewhere.
//   zorvel_e2e_holder listen-eager HOLD-MS EVENTS REPORT
//       the same, but a listener that decides from the marks when it is told of a change, before
//       it opens the clipboard, and does not look again: once it has decided to hold, it waits
//       for the clipboard (up to a second) and holds it even when a marked text has been put
//       there since; busy are then the changes it could not open the clipboard for.
//   zorvel_e2e_holder escape FIELD OCCURRENCE HOLD-MS EVENTS REPORT
//       the user's emergency stop: watches FIELD like the clipboard mode; when it shows the
//       partition text for the OCCURRENCE-th time, presses Esc, sets EVENTS-ready, holds the key
//       down for HOLD-MS, lets it go, and writes to the file REPORT "<press>", the milliseconds
//       from seeing the text to pressing the key.
//   zorvel_e2e_holder shift FIELD OCCURRENCE HOLD-MS EVENTS REPORT
//       the same with Shift: a user who leans on the key for a moment while the run waits.
//   zorvel_e2e_holder front FIELD OCCURRENCE EVENTS REPORT
//       another program that comes to the front by itself (a chat window, a reminder): when FIELD
//       shows the partition text for the OCCURRENCE-th time, opens a window with an edit box
//       beside the form, brings it to the front with the focus in the edit box, and sets
//       EVENTS-ready once it is in front. When EVENTS-release is set, writes to REPORT
//       "<front>" (the milliseconds from seeing the text to being in front) and, on the next
//       line, the edit box's text as UTF-8, then closes the window.
//   zorvel_e2e_holder cover FIELD OCCURRENCE BUTTON EVENTS REPORT
//       a top-most window that never takes activation (an on-screen keyboard, a notification):
//       when FIELD shows the partition text for the OCCURRENCE-th time, shows it over the
//       window BUTTON (a handle, in decimal) without activating it and sets EVENTS-ready. When
//       EVENTS-release is set, writes to REPORT "<clicks> <activated>": the mouse button presses
//       it received, and 1 when it was ever the active window (0 otherwise).
//
// The events are made by the driver before it starts the holder. Whatever the driver does, the
// holder gives up after a time limit, so a hold never outlives a scenario. Paths are read from the
// UTF-16 command line: they may hold characters that the ANSI code page lacks.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "desktop.h"
#include "texts_cp932.h"

namespace {

constexpr DWORD kLimitMs = 120000;
constexpr DWORD kFieldPollMs = 2;
constexpr DWORD kChangeWaitMs = 3000;
constexpr DWORD kOpenWaitMs = 1000;  // for a listener that has decided to hold the clipboard

HANDLE openEvent(const std::string& events, const char* suffix) {
    return OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, (events + suffix).c_str());
}

bool isSet(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

// The class of a window that the holder shows itself; false when it cannot be registered.
bool registerWindowClass(const wchar_t* name, WNDPROC procedure, int colour) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(colour + 1));
    windowClass.lpszClassName = name;
    return RegisterClassW(&windowClass) != 0;
}

int holdFile(const std::string& events, const std::wstring& path) {
    HANDLE ready = openEvent(events, "-ready");
    HANDLE release = openEvent(events, "-release");
    if (ready == nullptr || release == nullptr) return 3;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 4;
    SetEvent(ready);
    const bool released = WaitForSingleObject(release, kLimitMs) == WAIT_OBJECT_0;
    CloseHandle(file);
    return released ? 0 : 5;
}

// The moment the field starts to show the text for the given time: it is polled, not hooked,
// so the moment is late by a poll and one answer of the target at most.
bool waitForOccurrence(HWND field, int occurrence, HANDLE release) {
    const std::string_view partition = texts::partition;
    bool showing = false;
    int seen = 0;
    e2e::waitFor(
        [&] {
            const bool shows = e2e::windowText(field).value_or("") == partition;
            if (shows && !showing) ++seen;
            showing = shows;
            return seen == occurrence || isSet(release);
        },
        kLimitMs, kFieldPollMs);
    return seen == occurrence;
}

int holdClipboard(HWND field, int occurrence, DWORD holdMs, const std::string& events,
                  const std::wstring& report) {
    HANDLE ready = openEvent(events, "-ready");
    HANDLE release = openEvent(events, "-release");
    if (ready == nullptr || release == nullptr) return 3;
    // Opened with a window of its own: two opens without a window count as the same owner.
    HWND owner =
        CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (owner == nullptr) return 4;
    if (!waitForOccurrence(field, occurrence, release)) return 5;
    const ULONGLONG seen = GetTickCount64();
    // The target may still be reading the paste that just landed.
    if (!e2e::waitFor([&] { return OpenClipboard(owner) != 0; }, 2000, 1)) return 6;
    const ULONGLONG opened = GetTickCount64();
    SetEvent(ready);
    const DWORD sequence = GetClipboardSequenceNumber();
    if (const ULONGLONG until = seen + holdMs; opened < until)
        Sleep(static_cast<DWORD>(until - opened));
    CloseClipboard();
    const ULONGLONG closed = GetTickCount64();
    // Zorvel's next change of the clipboard, unless the driver has let the scenario go on.
    bool changed = false;
    e2e::waitFor(
        [&] { return (changed = GetClipboardSequenceNumber() != sequence) || isSet(release); },
        kChangeWaitMs, 1);
    const long long changeMs = changed ? static_cast<long long>(GetTickCount64() - closed) : -1;
    DestroyWindow(owner);

    FILE* out = _wfopen(report.c_str(), L"wb");
    if (out == nullptr) return 7;
    std::fprintf(out, "%llu %llu %lld\n", opened - seen, closed - opened, changeMs);
    std::fclose(out);
    return 0;
}

// What the listener has seen, for its report.
struct Listening {
    UINT excludeFormat = 0;
    DWORD holdMs = 0;
    bool lookAgain = true;  // at the marks, once the clipboard is open
    int changes = 0;
    int skipped = 0;
    int held = 0;
    int busy = 0;
};
Listening listening;

// What a clipboard manager does while it has the clipboard: reads the formats, stores a copy.
void holdOpenClipboard() {
    ++listening.held;
    Sleep(listening.holdMs);
    CloseClipboard();
}

bool isMarked() { return IsClipboardFormatAvailable(listening.excludeFormat) != 0; }

void lookBeforeAndAfterOpening(HWND window) {
    if (isMarked()) {
        ++listening.skipped;
    } else if (!OpenClipboard(window)) {
        ++listening.busy;
    } else if (isMarked()) {
        // Looked at again now that the clipboard is ours: a text may have been put there since
        // the look above (after an empty clipboard, say), and a marked one is not held.
        ++listening.skipped;
        CloseClipboard();
    } else {
        holdOpenClipboard();
    }
}

// Decides when it is told of the change. Once decided, it waits for the clipboard, as clipboard
// managers do when another program has it open, and holds whatever it then finds.
void decideBeforeOpening(HWND window) {
    if (isMarked()) {
        ++listening.skipped;
    } else if (e2e::waitFor([&] { return OpenClipboard(window) != 0; }, kOpenWaitMs, 1)) {
        holdOpenClipboard();
    } else {
        ++listening.busy;
    }
}

LRESULT CALLBACK listenerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_CLIPBOARDUPDATE) return DefWindowProcA(window, message, wParam, lParam);
    ++listening.changes;
    if (listening.lookAgain) {
        lookBeforeAndAfterOpening(window);
    } else {
        decideBeforeOpening(window);
    }
    return 0;
}

int listenToClipboard(DWORD holdMs, bool lookAgain, const std::string& events,
                      const std::wstring& report) {
    HANDLE ready = openEvent(events, "-ready");
    HANDLE release = openEvent(events, "-release");
    if (ready == nullptr || release == nullptr) return 3;
    listening.holdMs = holdMs;
    listening.lookAgain = lookAgain;
    listening.excludeFormat =
        RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing");
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = listenerProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "ZorvelE2eClipboardListener";
    if (RegisterClassA(&windowClass) == 0) return 4;
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                  nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr || !AddClipboardFormatListener(window)) return 5;
    SetEvent(ready);

    const ULONGLONG limit = GetTickCount64() + kLimitMs;
    bool released = false;
    while (!released && GetTickCount64() < limit) {
        const DWORD woken = MsgWaitForMultipleObjects(1, &release, FALSE, 100, QS_ALLINPUT);
        released = woken == WAIT_OBJECT_0;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    RemoveClipboardFormatListener(window);
    DestroyWindow(window);

    FILE* out = _wfopen(report.c_str(), L"wb");
    if (out == nullptr) return 7;
    std::fprintf(out, "%d %d %d %d\n", listening.changes, listening.skipped, listening.held,
                 listening.busy);
    std::fclose(out);
    return released ? 0 : 6;
}

void sendKey(WORD virtualKey, bool down) {
    INPUT key{};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = virtualKey;
    key.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    key.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &key, sizeof(INPUT));
}

int pressKey(WORD virtualKey, HWND field, int occurrence, DWORD holdMs, const std::string& events,
             const std::wstring& report) {
    HANDLE ready = openEvent(events, "-ready");
    HANDLE release = openEvent(events, "-release");
    if (ready == nullptr || release == nullptr) return 3;
    if (!waitForOccurrence(field, occurrence, release)) return 5;
    const ULONGLONG seen = GetTickCount64();
    sendKey(virtualKey, true);
    const ULONGLONG pressed = GetTickCount64();
    SetEvent(ready);
    Sleep(holdMs);
    sendKey(virtualKey, false);

    FILE* out = _wfopen(report.c_str(), L"wb");
    if (out == nullptr) return 7;
    std::fprintf(out, "%llu\n", pressed - seen);
    std::fclose(out);
    return 0;
}

// Runs the window's messages until EVENTS-release is set (or the time limit passes).
bool pumpUntil(HANDLE release) {
    const ULONGLONG limit = GetTickCount64() + kLimitMs;
    bool released = false;
    while (!released && GetTickCount64() < limit) {
        const DWORD woken = MsgWaitForMultipleObjects(1, &release, FALSE, 100, QS_ALLINPUT);
        released = woken == WAIT_OBJECT_0;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return released;
}

// Beside the form (which opens at 20, 200), clear of both recorded positions and of Zorvel.
constexpr int kFrontLeft = 520, kFrontTop = 200, kFrontWidth = 320, kFrontHeight = 120;

int comeToFront(HWND field, int occurrence, const std::string& events, const std::wstring& report) {
    HANDLE ready = openEvent(events, "-ready");
    HANDLE release = openEvent(events, "-release");
    if (ready == nullptr || release == nullptr) return 3;
    constexpr wchar_t kClassName[] = L"ZorvelE2eOtherProgram";
    if (!registerWindowClass(kClassName, DefWindowProcW, COLOR_WINDOW)) return 4;
    if (!waitForOccurrence(field, occurrence, release)) return 5;
    const ULONGLONG seen = GetTickCount64();
    HWND window = CreateWindowExW(
        0, kClassName, L"zorvel e2e other program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kFrontLeft,
        kFrontTop, kFrontWidth, kFrontHeight, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) return 4;
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                8, 8, kFrontWidth - 40, 24, window, nullptr, nullptr, nullptr);
    if (edit == nullptr) return 4;
    SetForegroundWindow(window);
    SetFocus(edit);
    if (!e2e::waitFor([&] { return GetForegroundWindow() == window; }, 5000, 1)) return 6;
    const ULONGLONG front = GetTickCount64();
    SetEvent(ready);
    const bool released = pumpUntil(release);

    FILE* out = _wfopen(report.c_str(), L"wb");
    if (out == nullptr) return 7;
    const std::string text = e2e::toCodePage(e2e::windowTextWide(edit).value_or(L"?"), CP_UTF8);
    std::fprintf(out, "%llu\n%s", front - seen, text.c_str());
    std::fclose(out);
    DestroyWindow(window);
    return released ? 0 : 8;
}

struct Cover {
    int clicks = 0;
    bool activated = false;
};
Cover cover;

LRESULT CALLBACK coverProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        ++cover.clicks;
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) cover.activated = true;
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int coverButton(HWND field, int occurrence, HWND button, const std::string& events,
                const std::wstring& report) {
    HANDLE ready = openEvent(events, "-ready");
    HANDLE release = openEvent(events, "-release");
    if (ready == nullptr || release == nullptr) return 3;
    constexpr wchar_t kClassName[] = L"ZorvelE2eCover";
    if (!registerWindowClass(kClassName, coverProcedure, COLOR_INFOBK)) return 4;
    if (!waitForOccurrence(field, occurrence, release)) return 5;
    // A margin all round, so that the whole button lies under it.
    RECT area{};
    GetWindowRect(button, &area);
    InflateRect(&area, 8, 8);
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kClassName,
                                  L"", WS_POPUP | WS_BORDER, area.left, area.top,
                                  area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) return 4;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    SetEvent(ready);
    const bool released = pumpUntil(release);

    FILE* out = _wfopen(report.c_str(), L"wb");
    if (out == nullptr) return 7;
    std::fprintf(out, "%d %d\n", cover.clicks, cover.activated ? 1 : 0);
    std::fclose(out);
    DestroyWindow(window);
    return released ? 0 : 8;
}

// Arguments other than paths are ASCII.
std::string narrow(const std::wstring& argument) { return e2e::toCodePage(argument, CP_UTF8); }

int numberArgument(const std::wstring& argument) {
    return static_cast<int>(std::wcstol(argument.c_str(), nullptr, 10));
}

HWND windowArgument(const std::wstring& argument) {
    return reinterpret_cast<HWND>(
        static_cast<INT_PTR>(std::wcstoll(argument.c_str(), nullptr, 10)));
}

DWORD millisecondsArgument(const std::wstring& argument) {
    return static_cast<DWORD>(std::wcstoul(argument.c_str(), nullptr, 10));
}

}  // namespace

int main() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::vector<std::wstring> args(arguments, arguments + (arguments ? count : 0));
    LocalFree(arguments);
    const size_t argc = args.size();
    const std::string mode = argc > 1 ? narrow(args[1]) : "";
    if (mode == "file" && argc == 4) return holdFile(narrow(args[2]), args[3]);
    if (mode == "clipboard" && argc == 7) {
        return holdClipboard(windowArgument(args[2]), numberArgument(args[3]),
                             millisecondsArgument(args[4]), narrow(args[5]), args[6]);
    }
    if ((mode == "listen" || mode == "listen-eager") && argc == 5) {
        return listenToClipboard(millisecondsArgument(args[2]), mode == "listen", narrow(args[3]),
                                 args[4]);
    }
    if ((mode == "escape" || mode == "shift") && argc == 7) {
        return pressKey(mode == "escape" ? VK_ESCAPE : VK_SHIFT, windowArgument(args[2]),
                        numberArgument(args[3]), millisecondsArgument(args[4]), narrow(args[5]),
                        args[6]);
    }
    if (mode == "front" && argc == 6) {
        return comeToFront(windowArgument(args[2]), numberArgument(args[3]), narrow(args[4]),
                           args[5]);
    }
    if (mode == "cover" && argc == 7) {
        return coverButton(windowArgument(args[2]), numberArgument(args[3]),
                           windowArgument(args[4]), narrow(args[5]), args[6]);
    }
    std::fprintf(stderr,
                 "usage: zorvel_e2e_holder file EVENTS PATH | clipboard FIELD OCCURRENCE HOLD-MS "
                 "EVENTS REPORT | listen HOLD-MS EVENTS REPORT | listen-eager HOLD-MS EVENTS "
                 "REPORT | escape|shift FIELD OCCURRENCE HOLD-MS EVENTS REPORT | front FIELD "
                 "OCCURRENCE EVENTS REPORT | cover FIELD OCCURRENCE BUTTON EVENTS REPORT\n");
    return 2;
}
