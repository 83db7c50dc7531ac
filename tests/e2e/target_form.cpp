// A stand-in for the data-entry form that Zorvel fills, for the end-to-end test and the demo.
//
//   zorvel_target_form.exe RECORD-FILE [OPTION...]
//
// The form walks like the real one: the type field, two choice lists driven by Down presses, six
// text fields, and the enter-one-more button. A click on the button appends the form's values as
// one line to RECORD-FILE (the fields' texts in the ANSI code page, code page 932 bytes in the
// Japanese locale, and the two selected indices, TAB-separated, CR LF at the end) and the same
// line to RECORD-FILE.utf8 with the fields' UTF-16 texts as UTF-8, which holds exactly what the
// fields hold in any locale; then clears the form and puts the focus back in the type field.
// The file is opened, appended to and closed for every record, so a reader sees each record as
// soon as it is entered.
//
// With --check-text3 the form checks its third Tab stop as a form with a validation rule does:
// when that field is left holding e2e::refusedText, it shows a message box of its own, owned by
// the form, a moment later (kCheckDelayMs). While the box is open it counts the key presses and
// mouse button presses its thread receives and writes "<keys> <clicks>" to RECORD-FILE.box,
// anew at the box's opening and at every press; nothing reaches the form while the box is modal,
// so these are what went to the box.
//
// A slow or stuck form, as a real one can be: its thread blocks (Sleep, answering no message and
// taking none of its queued input) for MS milliseconds
//   --pause-leaving=STOP:MS        each time the focus leaves Tab stop STOP (0 is the type field,
//                                  3 to 8 the text fields);
//   --pause-once=RECORD:STOP:MS    once, when the focus leaves Tab stop STOP in record RECORD
//                                  (counted from 1: the records stored so far, plus one); a pause
//                                  longer than Zorvel waits for a paste is a hang to it;
//   --pause-on-save=MS             each time the button has stored a record and cleared the form.
// Each pause, as it begins, appends "<record> <stop> <ms>" ("save" for the stop when it follows a
// store) and CR LF to RECORD-FILE.pauses: a reader knows that it happened and when it ends.
//   --read-only=STOP               Tab stop STOP, a text field, is read-only: a paste leaves it
//                                  as it is, empty.
//
// A form that keeps something else than what was pasted, as real ones do (each STOP an edit field:
// 0 the type field, 3 to 8 the text fields; LIST 1 or 2):
//   --limit=STOP:N                 the field takes at most N characters (EM_SETLIMITTEXT): a
//                                  longer paste is cut without a word;
//   --keep=STOP                    the field keeps its text when the button stores the record, and
//                                  when the focus comes to it the caret stands after that text, so
//                                  that the next paste is appended;
//   --upper=STOP                   the field upper-cases what it takes (ES_UPPERCASE);
//   --keep-list=LIST               the choice list keeps its selection when the record is stored;
//   --default-list=LIST:ITEM       the choice list stands at item ITEM when the form opens and
//   after
//                                  each store, instead of item 0;
//   --watcher                      a second thread of the form's process, with a hidden window,
//                                  listens to the clipboard (AddClipboardFormatListener) and reads
//                                  its Unicode text at every change, whatever marks it carries, as
//                                  a form's own clipboard watcher does. It writes "<reads> <busy>"
//                                  to RECORD-FILE.watcher anew after every change: the reads made
//                                  and the changes when it found the clipboard open elsewhere.
// The options may be combined; without them the form neither pauses nor refuses a paste, and keeps
// exactly what it was given.
#include <windows.h>

#include <array>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e_texts_cp932.h"
#include "target_form_ids.h"

namespace {

constexpr char kClassName[] = "ZorvelTargetForm";
constexpr int kChoiceCount = 16;  // items "0" to "15"; the selected index is the count of Downs
constexpr UINT_PTR kCheckTimer = 1;
constexpr UINT kCheckDelayMs = 100;  // well inside the wait that follows the run's Tab

using namespace e2e;  // the control ids

enum class Kind { edit, choice };

struct Row {
    int id;
    Kind kind;
    std::string_view label;
};

// In Tab order: the order of creation is the order of the Tab stops.
constexpr std::array<Row, 9> kRows{{
    {kTypeField, Kind::edit, e2e::typeLabel},
    {kChoice1, Kind::choice, e2e::choice1Label},
    {kChoice2, Kind::choice, e2e::choice2Label},
    {kText3, Kind::edit, e2e::text3Label},
    {kText4, Kind::edit, e2e::text4Label},
    {kText5, Kind::edit, e2e::text5Label},
    {kText6, Kind::edit, e2e::text6Label},
    {kText7, Kind::edit, e2e::text7Label},
    {kText8, Kind::edit, e2e::text8Label},
}};

constexpr int kLeft = 20, kTop = 200;  // below Zorvel's window, which opens at 9, 9
constexpr int kLabelX = 16, kLabelWidth = 90, kFieldX = 110, kFieldWidth = 320;
constexpr int kRowTop = 16, kRowPitch = 34, kFieldHeight = 24;
constexpr int kButtonWidth = 200, kButtonHeight = 32;
constexpr int kClientWidth = kFieldX + kFieldWidth + 24;
constexpr int kButtonTop = kRowTop + static_cast<int>(kRows.size()) * kRowPitch + 6;
constexpr int kClientHeight = kButtonTop + kButtonHeight + 16;

// A pause of the form's thread when the focus leaves a Tab stop: in every record, or once in one.
struct LeavingPause {
    int stop = 0;
    DWORD ms = 0;
    int record = 0;  // 0: every record
    bool done = false;
};

// How an edit field of the form treats what it takes.
struct FieldOptions {
    bool readOnly = false;
    DWORD limit = 0;  // characters; 0: the edit control's own
    bool keep = false;
    bool upper = false;
};

// How a choice list starts each record.
struct ListOptions {
    bool keep = false;
    int defaultItem = 0;
};

struct Form {
    std::wstring recordFile;
    HFONT font = nullptr;
    bool checkText3 = false;
    std::vector<LeavingPause> leavingPauses;
    DWORD saveMs = 0;
    std::array<FieldOptions, kRows.size()> fields{};  // by Tab stop
    std::array<ListOptions, 2> lists{};               // choice lists 1 and 2
    bool watcher = false;
    int storedRecords = 0;
};
Form form;

// What the form's own message box received while it was open.
struct BoxInput {
    bool open = false;
    int keys = 0;
    int clicks = 0;
};
BoxInput boxInput;

std::string textOf(HWND control) {
    // GetWindowTextA: the text in the ANSI code page, the bytes the record file must hold.
    const int length = GetWindowTextLengthA(control);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(control, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

std::string utf8TextOf(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(control, wide.data(), length + 1);
    if (copied <= 0) return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), copied, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), copied, text.data(), size, nullptr, nullptr);
    return text;
}

std::string recordLine(HWND window, std::string (*fieldText)(HWND)) {
    std::string line;
    for (const Row& row : kRows) {
        if (row.id != kRows.front().id) line += '\t';
        HWND control = GetDlgItem(window, row.id);
        if (row.kind == Kind::choice) {
            line += std::to_string(SendMessageA(control, CB_GETCURSEL, 0, 0));
        } else {
            line += fieldText(control);
        }
    }
    return line + "\r\n";
}

void appendRecord(const std::wstring& path, const std::string& line) {
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        MessageBoxA(nullptr, "Cannot open the record file", "target form", MB_OK | MB_ICONERROR);
        return;
    }
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    FlushFileBuffers(file);
    CloseHandle(file);
}

// The Tab stop of a control, or -1.
int stopOf(int id) {
    for (size_t stop = 0; stop < kRows.size(); ++stop) {
        if (kRows[stop].id == id) return static_cast<int>(stop);
    }
    return -1;
}

// The options of choice list 1 or 2, which stand at the Tab stops 1 and 2.
ListOptions& listAt(size_t stop) { return form.lists.at(stop - 1); }

void clearForm(HWND window) {
    for (size_t stop = 0; stop < kRows.size(); ++stop) {
        HWND control = GetDlgItem(window, kRows[stop].id);
        if (kRows[stop].kind == Kind::choice) {
            const ListOptions& list = listAt(stop);
            if (!list.keep) SendMessageA(control, CB_SETCURSEL, list.defaultItem, 0);
        } else if (!form.fields[stop].keep) {
            SetWindowTextA(control, "");
        }
    }
    SetFocus(GetDlgItem(window, kTypeField));
}

// Blocks the form's thread, after telling RECORD-FILE.pauses.
void pause(int record, std::string_view stop, DWORD ms) {
    appendRecord(form.recordFile + L".pauses", std::to_string(record) + " " + std::string(stop) +
                                                   " " + std::to_string(ms) + "\r\n");
    Sleep(ms);
}

void pauseLeaving(int stop) {
    const int record = form.storedRecords + 1;
    for (LeavingPause& leaving : form.leavingPauses) {
        if (leaving.stop != stop || leaving.done) continue;
        if (leaving.record != 0 && leaving.record != record) continue;
        leaving.done = leaving.record != 0;
        pause(record, std::to_string(stop), leaving.ms);
    }
}

// Writes RECORD-FILE<suffix> anew, holding `line`.
void replaceReport(const wchar_t* suffix, const std::string& line) {
    HANDLE file = CreateFileW((form.recordFile + suffix).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

void writeBoxReport() {
    replaceReport(L".box",
                  std::to_string(boxInput.keys) + " " + std::to_string(boxInput.clicks) + "\r\n");
}

// A kept field: the dialog manager selects a field's whole text when Tab brings the focus to it,
// and a paste would replace it. The form puts the caret after the text instead, as forms that
// carry a value over do, so that the next paste is appended.
void caretAfterText(HWND edit) {
    const LRESULT length = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(length), length);
}

// The form's own clipboard watcher, on a thread of its own: it reads every text put on the
// clipboard as it lands, while the form's thread may be busy or paused.
struct Watcher {
    int reads = 0;
    int busy = 0;
    std::wstring lastText;  // as a watcher keeps it for a preview or a history
};
Watcher watcher;

constexpr char kWatcherClassName[] = "ZorvelTargetWatcher";

void readClipboard(HWND window) {
    if (OpenClipboard(window)) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const void* text = GlobalLock(data)) {
                watcher.lastText = static_cast<const wchar_t*>(text);
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        ++watcher.reads;
    } else {
        ++watcher.busy;
    }
    replaceReport(L".watcher",
                  std::to_string(watcher.reads) + " " + std::to_string(watcher.busy) + "\r\n");
}

LRESULT CALLBACK watcherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLIPBOARDUPDATE) {
        readClipboard(window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

DWORD WINAPI watchClipboard(LPVOID) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = watcherProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kWatcherClassName;
    if (RegisterClassExA(&windowClass) == 0) return 1;
    // A window that is never shown: a message-only one.
    HWND window = CreateWindowExA(0, kWatcherClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  windowClass.hInstance, nullptr);
    if (window == nullptr || !AddClipboardFormatListener(window)) return 1;
    replaceReport(L".watcher", "0 0\r\n");
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
}

// Thread hooks: they see every key and mouse message the thread takes from its queue, also in the
// message box's own modal loop.
LRESULT CALLBACK countKeys(int code, WPARAM wParam, LPARAM lParam) {
    constexpr LPARAM kReleased = static_cast<LPARAM>(1) << 31;
    if (code == HC_ACTION && boxInput.open && (lParam & kReleased) == 0) {
        ++boxInput.keys;
        writeBoxReport();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK countClicks(int code, WPARAM wParam, LPARAM lParam) {
    const bool press = wParam == WM_LBUTTONDOWN || wParam == WM_RBUTTONDOWN ||
                       wParam == WM_NCLBUTTONDOWN || wParam == WM_NCRBUTTONDOWN;
    if (code == HC_ACTION && boxInput.open && press) {
        ++boxInput.clicks;
        writeBoxReport();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void showRefusal(HWND window) {
    boxInput = {.open = true};
    writeBoxReport();
    const std::string text(e2e::refusedMessage);
    const std::string caption(e2e::formCaption);
    MessageBoxA(window, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
    boxInput.open = false;
}

HWND createControl(HWND parent, const char* className, std::string_view text, DWORD style, int id,
                   int x, int y, int width, int height) {
    const std::string caption(text);
    HWND control = CreateWindowExA(
        0, className, caption.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(form.font), FALSE);
    return control;
}

void createControls(HWND window) {
    int y = kRowTop;
    for (size_t stop = 0; stop < kRows.size(); ++stop) {
        const Row& row = kRows[stop];
        createControl(window, "STATIC", row.label, SS_LEFT, -1, kLabelX, y + 4, kLabelWidth,
                      kFieldHeight - 4);
        if (row.kind == Kind::choice) {
            // The drop-down part is the combo box's height; the closed box shows one line.
            HWND box =
                createControl(window, "COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                              row.id, kFieldX, y, kFieldWidth / 2, 240);
            for (int item = 0; item < kChoiceCount; ++item) {
                SendMessageA(box, CB_ADDSTRING, 0,
                             reinterpret_cast<LPARAM>(std::to_string(item).c_str()));
            }
            SendMessageA(box, CB_SETCURSEL, listAt(stop).defaultItem, 0);
        } else {
            const FieldOptions& field = form.fields[stop];
            const DWORD style =
                (field.readOnly ? ES_READONLY : 0) | (field.upper ? ES_UPPERCASE : 0);
            HWND edit =
                createControl(window, "EDIT", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | style,
                              row.id, kFieldX, y, kFieldWidth, kFieldHeight);
            if (field.limit > 0) SendMessageA(edit, EM_SETLIMITTEXT, field.limit, 0);
        }
        y += kRowPitch;
    }
    createControl(window, "BUTTON", e2e::enterOneMoreCaption, WS_TABSTOP | BS_PUSHBUTTON,
                  kEnterOneMore, kFieldX, kButtonTop, kButtonWidth, kButtonHeight);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createControls(window);
        return 0;
    case WM_COMMAND:
        if (form.checkText3 && LOWORD(wParam) == kText3 && HIWORD(wParam) == EN_KILLFOCUS &&
            textOf(reinterpret_cast<HWND>(lParam)) == e2e::refusedText) {
            SetTimer(window, kCheckTimer, kCheckDelayMs, nullptr);
        }
        if (const int stop = stopOf(LOWORD(wParam)); stop >= 0) {
            const bool choice = kRows[static_cast<size_t>(stop)].kind == Kind::choice;
            if (HIWORD(wParam) == (choice ? CBN_KILLFOCUS : EN_KILLFOCUS)) pauseLeaving(stop);
            if (!choice && HIWORD(wParam) == EN_SETFOCUS &&
                form.fields[static_cast<size_t>(stop)].keep) {
                caretAfterText(reinterpret_cast<HWND>(lParam));
            }
        }
        if (LOWORD(wParam) == kEnterOneMore && HIWORD(wParam) == BN_CLICKED) {
            // The UTF-8 line first: a reader waiting for the record file then finds both.
            appendRecord(form.recordFile + L".utf8", recordLine(window, utf8TextOf));
            appendRecord(form.recordFile, recordLine(window, textOf));
            ++form.storedRecords;
            clearForm(window);
            if (form.saveMs > 0) pause(form.storedRecords, "save", form.saveMs);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kCheckTimer) {
            KillTimer(window, kCheckTimer);
            showRefusal(window);
        }
        return 0;
    case WM_ACTIVATE:
        // Like a dialog: activation puts the focus on a field, never on the frame.
        DefWindowProcA(window, message, wParam, lParam);
        if (LOWORD(wParam) != WA_INACTIVE && GetFocus() == window)
            SetFocus(GetDlgItem(window, kTypeField));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// The numbers of an option's value "A:B:C", when it holds exactly `count` of them.
std::optional<std::vector<DWORD>> numbersOf(std::wstring_view value, size_t count) {
    std::vector<DWORD> numbers;
    const std::wstring text(value);
    const wchar_t* at = text.c_str();
    for (;;) {
        wchar_t* end = nullptr;
        const unsigned long number = std::wcstoul(at, &end, 10);
        if (!std::iswdigit(*at) || end == at) return std::nullopt;
        numbers.push_back(static_cast<DWORD>(number));
        if (*end == L'\0') break;
        if (*end != L':') return std::nullopt;
        at = end + 1;
    }
    if (numbers.size() != count) return std::nullopt;
    return numbers;
}

bool isStop(DWORD stop) { return stop < kRows.size(); }
bool isEditStop(DWORD stop) { return isStop(stop) && kRows[stop].kind == Kind::edit; }
bool isList(DWORD list) { return list == 1 || list == 2; }

// Takes one command-line option into `form`; false when it is none of the form's.
bool takeOption(std::wstring_view option) {
    const auto valueOf = [&](std::wstring_view name) -> std::optional<std::wstring_view> {
        if (!option.starts_with(name)) return std::nullopt;
        return option.substr(name.size());
    };
    if (option == L"--check-text3") {
        form.checkText3 = true;
        return true;
    }
    if (const auto value = valueOf(L"--pause-leaving=")) {
        const auto numbers = numbersOf(*value, 2);
        if (!numbers || !isStop((*numbers)[0])) return false;
        form.leavingPauses.push_back(
            {.stop = static_cast<int>((*numbers)[0]), .ms = (*numbers)[1]});
        return true;
    }
    if (const auto value = valueOf(L"--pause-once=")) {
        const auto numbers = numbersOf(*value, 3);
        if (!numbers || (*numbers)[0] == 0 || !isStop((*numbers)[1])) return false;
        form.leavingPauses.push_back({.stop = static_cast<int>((*numbers)[1]),
                                      .ms = (*numbers)[2],
                                      .record = static_cast<int>((*numbers)[0])});
        return true;
    }
    if (const auto value = valueOf(L"--pause-on-save=")) {
        const auto numbers = numbersOf(*value, 1);
        if (!numbers) return false;
        form.saveMs = (*numbers)[0];
        return true;
    }
    // An edit field's option that only turns something on: its value is the field's Tab stop.
    const auto fieldFlag = [&](std::wstring_view value, bool FieldOptions::*flag) {
        const auto numbers = numbersOf(value, 1);
        if (!numbers || !isEditStop((*numbers)[0])) return false;
        form.fields[(*numbers)[0]].*flag = true;
        return true;
    };
    if (const auto value = valueOf(L"--read-only="))
        return fieldFlag(*value, &FieldOptions::readOnly);
    if (const auto value = valueOf(L"--keep=")) return fieldFlag(*value, &FieldOptions::keep);
    if (const auto value = valueOf(L"--upper=")) return fieldFlag(*value, &FieldOptions::upper);
    if (const auto value = valueOf(L"--limit=")) {
        const auto numbers = numbersOf(*value, 2);
        if (!numbers || !isEditStop((*numbers)[0]) || (*numbers)[1] == 0) return false;
        form.fields[(*numbers)[0]].limit = (*numbers)[1];
        return true;
    }
    if (const auto value = valueOf(L"--keep-list=")) {
        const auto numbers = numbersOf(*value, 1);
        if (!numbers || !isList((*numbers)[0])) return false;
        form.lists.at((*numbers)[0] - 1).keep = true;
        return true;
    }
    if (const auto value = valueOf(L"--default-list=")) {
        const auto numbers = numbersOf(*value, 2);
        if (!numbers || !isList((*numbers)[0]) || (*numbers)[1] >= kChoiceCount) return false;
        form.lists.at((*numbers)[0] - 1).defaultItem = static_cast<int>((*numbers)[1]);
        return true;
    }
    if (option == L"--watcher") {
        form.watcher = true;
        return true;
    }
    return false;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    bool usable = argv != nullptr && argc >= 2;
    for (int i = 2; usable && i < argc; ++i) usable = takeOption(argv[i]);
    if (!usable) {
        MessageBoxA(nullptr,
                    "usage: zorvel_target_form RECORD-FILE [--check-text3] "
                    "[--pause-leaving=STOP:MS] [--pause-once=RECORD:STOP:MS] "
                    "[--pause-on-save=MS] [--read-only=STOP] [--limit=STOP:N] [--keep=STOP] "
                    "[--upper=STOP] [--keep-list=LIST] [--default-list=LIST:ITEM] [--watcher]",
                    "target form", MB_OK | MB_ICONERROR);
        return 2;
    }
    form.recordFile = argv[1];
    LocalFree(argv);
    form.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));

    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    if (RegisterClassExA(&windowClass) == 0) return 1;

    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const std::string caption(e2e::formCaption);
    HWND window = CreateWindowExA(0, kClassName, caption.c_str(), style, kLeft, kTop,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    SetFocus(GetDlgItem(window, kTypeField));
    if (form.checkText3) {
        SetWindowsHookExA(WH_KEYBOARD, countKeys, nullptr, GetCurrentThreadId());
        SetWindowsHookExA(WH_MOUSE, countClicks, nullptr, GetCurrentThreadId());
    }
    if (form.watcher) {
        HANDLE thread = CreateThread(nullptr, 0, watchClipboard, nullptr, 0, nullptr);
        if (thread == nullptr) return 1;
        CloseHandle(thread);
    }

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // Tab and Shift+Tab move between the Tab stops, as in a dialog.
        if (IsDialogMessageA(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
