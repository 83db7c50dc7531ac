// The seam over the real Win32 API: each operation is the one system call it names, with only the
// buffer handling and the resource cleanup that the call needs around it.
#include <algorithm>
#include <climits>
#include <cstring>
#include <cwctype>
#include <iterator>
#include <string>

#include "system/system.h"
#include "system/user32_function.h"

// Need windows.h, which system.h brings in, before them.
#include <mmsystem.h>
#include <shobjidl.h>

namespace {

// Closes a kernel handle when it goes out of scope. The calls that open one tell a failure either
// way: CreateFileW with INVALID_HANDLE_VALUE, OpenProcess and the like with null.
class KernelHandle {
public:
    explicit KernelHandle(HANDLE handle) : handle_(handle) {}
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;
    ~KernelHandle() {
        if (valid()) CloseHandle(handle_);
    }
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// Frees a global memory block unless ownership has passed to the clipboard. The error of the
// call that failed is kept, so that lastError() still reports it after the block is freed.
class GlobalBlock {
public:
    explicit GlobalBlock(HGLOBAL block) : block_(block) {}
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    ~GlobalBlock() {
        if (block_ == nullptr) return;
        DWORD error = GetLastError();
        GlobalFree(block_);
        SetLastError(error);
    }
    HGLOBAL get() const { return block_; }
    void release() { block_ = nullptr; }

private:
    HGLOBAL block_;
};

// The named kernel32 function, or nullptr when this system lacks it.
template <class Function>
Function kernel32Function(const char* name) {
    HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
    if (kernel32 == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(kernel32, name)));
}

// Frees a buffer that FormatMessageW allocated.
class LocalText {
public:
    LocalText() = default;
    LocalText(const LocalText&) = delete;
    LocalText& operator=(const LocalText&) = delete;
    ~LocalText() {
        if (text_ != nullptr) LocalFree(text_);
    }
    wchar_t** receiver() { return &text_; }
    const wchar_t* get() const { return text_; }

private:
    wchar_t* text_ = nullptr;
};

// For the wide calls; wchar_t is UTF-16 on Windows.
const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

}  // namespace

namespace sys {

std::u16string moduleFileName() {
    // A path longer than the buffer is cut to its size: try again with a larger one, up to the
    // longest path there is, 32767 UTF-16 units and the NUL.
    constexpr DWORD largestBuffer = 32768;
    for (DWORD size = MAX_PATH;; size = std::min(2 * size, largestBuffer)) {
        std::u16string path(size, u'\0');
        DWORD length = GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(path.data()), size);
        if (length == 0) return {};
        if (length < size) {
            path.resize(length);
            return path;
        }
        if (size == largestBuffer) break;
    }
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return {};
}

bool fileExists(const std::u16string& path) {
    DWORD attributes = GetFileAttributesW(wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool readFileDenyingWriters(const std::u16string& path, std::string& content) {
    KernelHandle file(CreateFileW(wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;

    std::string data;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0 &&
        static_cast<unsigned long long>(size.QuadPart) < data.max_size()) {
        data.reserve(static_cast<std::size_t>(size.QuadPart));
    }
    // Read until the end, whatever the size said: ReadFile takes at most a DWORD per call.
    constexpr DWORD chunkSize = 1 << 16;
    char chunk[chunkSize];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file.get(), chunk, chunkSize, &read, nullptr)) return false;
        if (read == 0) break;
        data.append(chunk, read);
    }
    content = std::move(data);
    return true;
}

int messageBox(HWND owner, std::u16string_view text, std::u16string_view caption, UINT style) {
    return MessageBoxW(owner, wide(std::u16string(text)), wide(std::u16string(caption)), style);
}

UINT sendInput(UINT count, INPUT* inputs, int recordSize) {
    return SendInput(count, inputs, recordSize);
}

UINT mapVirtualKey(UINT code, UINT mapType) { return MapVirtualKeyA(code, mapType); }

int systemMetrics(int index) { return GetSystemMetrics(index); }

bool openClipboard(HWND owner) { return OpenClipboard(owner) != 0; }

bool emptyClipboard() { return EmptyClipboard() != 0; }

bool setClipboardData(UINT format, std::string_view bytes) {
    GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    if (block.get() == nullptr) return false;
    void* target = GlobalLock(block.get());
    if (target == nullptr) return false;
    std::memcpy(target, bytes.data(), bytes.size());
    GlobalUnlock(block.get());
    // On success the clipboard owns the block; only a refused block is ours to free.
    if (SetClipboardData(format, block.get()) == nullptr) return false;
    block.release();
    return true;
}

bool closeClipboard() { return CloseClipboard() != 0; }

bool promiseClipboardData(UINT format) {
    // Without data the call returns null whether or not it worked; only the error tells.
    SetLastError(ERROR_SUCCESS);
    SetClipboardData(format, nullptr);
    return GetLastError() == ERROR_SUCCESS;
}

HWND clipboardOpenWindow() { return GetOpenClipboardWindow(); }

HWND clipboardOwner() { return GetClipboardOwner(); }

// Sleeps until `milliseconds` have passed, waking only to handle the messages that other threads
// send (PeekMessage with PM_QS_SENDMESSAGE handles those and returns nothing); posted messages and
// input stay queued.
namespace {

// Blocks for `milliseconds`, handling the messages other threads send meanwhile; with
// `endAfterSent`, returns as soon as it has handled any.
void pauseHandlingSent(DWORD milliseconds, bool endAfterSent) {
    const std::uint64_t start = monotonicMicroseconds();
    DWORD left = milliseconds;
    for (;;) {
        if (MsgWaitForMultipleObjectsEx(0, nullptr, left, QS_SENDMESSAGE, 0) != WAIT_OBJECT_0)
            return;
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        if (endAfterSent) return;
        const std::uint64_t passedMs = (monotonicMicroseconds() - start) / 1000;
        if (passedMs >= milliseconds) return;
        left = milliseconds - static_cast<DWORD>(passedMs);
    }
}

}  // namespace

void sleep(DWORD milliseconds) { pauseHandlingSent(milliseconds, true); }

void retryPause(DWORD milliseconds) { pauseHandlingSent(milliseconds, false); }

bool cursorPos(POINT& position) { return GetCursorPos(&position) != 0; }

DWORD lastError() { return GetLastError(); }

std::u16string errorText(DWORD code) {
    LocalText buffer;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(buffer.receiver()), 0, nullptr);
    if (length == 0 || buffer.get() == nullptr) return {};
    std::u16string text(reinterpret_cast<const char16_t*>(buffer.get()), length);
    // System messages end in CR LF; the text goes into a message of its own.
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n')) text.pop_back();
    return text;
}

UINT ansiCodePage() { return GetACP(); }

std::u16string toUtf16(UINT codePage, std::string_view bytes) {
    // An empty input is an error to MultiByteToWideChar, and a size beyond INT_MAX cannot be
    // passed at all.
    if (bytes.empty() || bytes.size() > INT_MAX) return {};
    const int byteCount = static_cast<int>(bytes.size());
    int length = MultiByteToWideChar(codePage, 0, bytes.data(), byteCount, nullptr, 0);
    if (length <= 0) return {};
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    length = MultiByteToWideChar(codePage, 0, bytes.data(), byteCount,
                                 reinterpret_cast<wchar_t*>(text.data()), length);
    if (length <= 0) return {};
    text.resize(static_cast<std::size_t>(length));
    return text;
}

LCID systemDefaultLocale() { return GetSystemDefaultLCID(); }

UINT registerClipboardFormat(std::u16string_view name) {
    const std::wstring terminated(name.begin(), name.end());
    return RegisterClipboardFormatW(terminated.c_str());
}

SHORT asyncKeyState(int virtualKey) { return GetAsyncKeyState(virtualKey); }

std::uint64_t monotonicMicroseconds() {
    // Documented never to fail from Windows XP on; the frequency is fixed at boot.
    static const std::uint64_t frequency = [] {
        LARGE_INTEGER value{};
        QueryPerformanceFrequency(&value);
        return static_cast<std::uint64_t>(value.QuadPart);
    }();
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    const auto ticks = static_cast<std::uint64_t>(counter.QuadPart);
    // In two parts, so that ticks * 1000000 cannot overflow.
    return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}

bool beginTimerPeriod(UINT milliseconds) { return timeBeginPeriod(milliseconds) == TIMERR_NOERROR; }

void endTimerPeriod(UINT milliseconds) { timeEndPeriod(milliseconds); }

void removeQueuedKeyMessages(int virtualKey) {
    constexpr UINT inputOnly = PM_QS_INPUT;
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE | inputOnly) &&
           (message.message == WM_KEYDOWN || message.message == WM_KEYUP) &&
           message.wParam == static_cast<WPARAM>(virtualKey)) {
        PeekMessageA(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE | inputOnly);
    }
}

HWND windowFromPoint(POINT point) { return WindowFromPoint(point); }

HWND rootWindow(HWND window) { return window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr; }

HWND foregroundWindow() { return GetForegroundWindow(); }

bool isMinimized(HWND window) { return IsIconic(window) != 0; }

HWND childWindowAt(HWND window, POINT point) {
    HWND found = window;
    for (;;) {
        POINT inClient = point;
        if (ScreenToClient(found, &inClient) == 0) return found;
        const HWND child =
            ChildWindowFromPointEx(found, inClient, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (child == nullptr || child == found) return found;
        found = child;
    }
}

bool isWindow(HWND window) { return IsWindow(window) != 0; }

bool isWindowVisible(HWND window) { return IsWindowVisible(window) != 0; }

bool windowTopLeft(HWND window, POINT& topLeft) {
    RECT frame{};
    if (GetWindowRect(window, &frame) == 0) return false;
    topLeft = {frame.left, frame.top};
    return true;
}

bool threadAnswers(HWND window, DWORD timeoutMs) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result) != 0;
}

HWND focusedWindow(HWND window) {
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    if (thread == 0) return nullptr;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(thread, &info) == 0) return nullptr;
    return info.hwndFocus;
}

int controlId(HWND window) {
    // A top-level window's ID is its menu's handle: only a child has a control ID.
    if (window == nullptr || (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0) return 0;
    return GetDlgCtrlID(window);
}

DWORD windowProcessId(HWND window) {
    DWORD processId = 0;
    if (window == nullptr || GetWindowThreadProcessId(window, &processId) == 0) return 0;
    return processId;
}

std::u16string windowClassName(HWND window) {
    // A class name has at most 256 characters.
    wchar_t name[257] = {};
    const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return std::u16string(reinterpret_cast<const char16_t*>(name),
                          length > 0 ? static_cast<std::size_t>(length) : 0);
}

namespace {

// Asks the window's thread and waits for its answer at most `timeoutMs`, at once giving up on a
// hung thread. Only for messages whose pointers, if any, the system carries across processes.
bool ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs,
         DWORD_PTR& answer) {
    answer = 0;
    return window != nullptr && SendMessageTimeoutW(window, message, wParam, lParam,
                                                    SMTO_ABORTIFHUNG, timeoutMs, &answer) != 0;
}

bool startsWithNoCase(const wchar_t* text, const wchar_t* prefix) {
    for (; *prefix != L'\0'; ++text, ++prefix) {
        if (std::towlower(*text) != std::towlower(*prefix)) return false;
    }
    return true;
}

std::u16string mapped(std::u16string_view text, DWORD flags) {
    if (text.empty()) return {};
    const auto* source = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int needed =
        LCMapStringEx(L"ja-JP", flags, source, length, nullptr, 0, nullptr, nullptr, 0);
    if (needed <= 0) return std::u16string(text);
    std::u16string result(static_cast<std::size_t>(needed), u'\0');
    const int written =
        LCMapStringEx(L"ja-JP", flags, source, length, reinterpret_cast<wchar_t*>(result.data()),
                      needed, nullptr, nullptr, 0);
    if (written <= 0) return std::u16string(text);
    result.resize(static_cast<std::size_t>(written));
    return result;
}

}  // namespace

DWORD windowThreadId(HWND window) {
    return window == nullptr ? 0 : GetWindowThreadProcessId(window, nullptr);
}

bool controlKind(HWND window, DWORD timeoutMs, ControlKind& kind, bool& readOnly) {
    kind = ControlKind::other;
    readOnly = false;
    // A class name has at most 256 characters.
    wchar_t base[257] = {};
    if (window == nullptr || RealGetWindowClassW(window, base, std::size(base) - 1) == 0) {
        return false;
    }
    if (startsWithNoCase(base, L"ComboBox")) {
        kind = ControlKind::comboBox;
    } else if (startsWithNoCase(base, L"ListBox")) {
        kind = ControlKind::listBox;
    } else if ((startsWithNoCase(base, L"Edit") && base[4] == L'\0') ||
               startsWithNoCase(base, L"RichEdit")) {
        kind = ControlKind::edit;
    } else {
        DWORD_PTR code = 0;
        if (!ask(window, WM_GETDLGCODE, 0, 0, timeoutMs, code)) return false;
        if ((code & DLGC_HASSETSEL) != 0) kind = ControlKind::edit;
    }
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    // A password box gives its text to no other program: nothing to read back.
    if (kind == ControlKind::edit && (style & ES_PASSWORD) != 0) kind = ControlKind::other;
    readOnly =
        (style & WS_DISABLED) != 0 || (kind == ControlKind::edit && (style & ES_READONLY) != 0);
    return true;
}

bool editText(HWND window, DWORD timeoutMs, std::u16string& text, DWORD& selectionStart,
              DWORD& selectionEnd) {
    text.clear();
    selectionStart = selectionEnd = 0;
    DWORD_PTR length = 0;
    if (!ask(window, WM_GETTEXTLENGTH, 0, 0, timeoutMs, length)) return false;
    // Room for a text grown between the two questions; what does not fit is read as cut.
    std::wstring buffer(static_cast<std::size_t>(length) + 64, L'\0');
    DWORD_PTR copied = 0;
    if (!ask(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()), timeoutMs,
             copied)) {
        return false;
    }
    buffer.resize(std::min<std::size_t>(copied, buffer.size() - 1));
    text.assign(buffer.begin(), buffer.end());
    // Both ends in one answer, each in 16 bits: the only form that crosses processes.
    DWORD_PTR selection = 0;
    if (!ask(window, EM_GETSEL, 0, 0, timeoutMs, selection)) return false;
    selectionStart = LOWORD(selection);
    selectionEnd = HIWORD(selection);
    return true;
}

bool listSelection(HWND window, ControlKind kind, DWORD timeoutMs, int& selected, int& count) {
    const bool combo = kind == ControlKind::comboBox;
    DWORD_PTR answer = 0;
    if (!ask(window, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0, timeoutMs, answer)) return false;
    selected = static_cast<int>(static_cast<LRESULT>(answer));
    if (!ask(window, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0, timeoutMs, answer)) return false;
    count = static_cast<int>(static_cast<LRESULT>(answer));
    if (selected < 0) selected = -1;
    return count >= 0;
}

bool listItemText(HWND window, ControlKind kind, int index, DWORD timeoutMs, std::u16string& text) {
    text.clear();
    const bool combo = kind == ControlKind::comboBox;
    DWORD_PTR length = 0;
    if (!ask(window, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(index), 0,
             timeoutMs, length) ||
        static_cast<LRESULT>(length) < 0) {
        return false;
    }
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!ask(window, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
             reinterpret_cast<LPARAM>(buffer.data()), timeoutMs, copied) ||
        static_cast<LRESULT>(copied) < 0) {
        return false;
    }
    buffer.resize(std::min<std::size_t>(copied, buffer.size() - 1));
    text.assign(buffer.begin(), buffer.end());
    return true;
}

std::u16string foldCaseAndWidth(std::u16string_view text) {
    return mapped(mapped(text, LCMAP_UPPERCASE), LCMAP_HALFWIDTH);
}

std::u16string processImagePath(DWORD processId) {
    using Query = BOOL(WINAPI*)(HANDLE, DWORD, wchar_t*, DWORD*);
    static const auto query = kernel32Function<Query>("QueryFullProcessImageNameW");
    if (query == nullptr) return {};
    // The limited right is granted for most processes, also for one running as administrator.
    KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.valid()) return {};
    std::u16string path(32768, u'\0');
    DWORD length = static_cast<DWORD>(path.size());
    if (!query(process.get(), 0, reinterpret_cast<wchar_t*>(path.data()), &length)) return {};
    path.resize(length);
    return path;
}

bool processIntegrityLevel(DWORD processId, DWORD& level) {
    // Zorvel's own through its pseudo handle, which is never closed; another's opened with the
    // least right that reads its token.
    const bool own = processId == GetCurrentProcessId();
    KernelHandle other(own ? nullptr
                           : OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!own && !other.valid()) return false;
    HANDLE token = nullptr;
    if (!OpenProcessToken(own ? GetCurrentProcess() : other.get(), TOKEN_QUERY, &token)) {
        return false;
    }
    KernelHandle tokenHandle(token);
    // The label holds a SID of a few sub-authorities: a small buffer, aligned for the structure.
    alignas(TOKEN_MANDATORY_LABEL) BYTE buffer[128];
    DWORD size = 0;
    if (!GetTokenInformation(token, TokenIntegrityLevel, buffer, sizeof buffer, &size))
        return false;
    const PSID sid = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer)->Label.Sid;
    if (sid == nullptr || !IsValidSid(sid)) return false;
    const UCHAR parts = *GetSidSubAuthorityCount(sid);
    if (parts == 0) return false;
    level = *GetSidSubAuthority(sid, parts - 1);
    return true;
}

DWORD currentProcessId() { return GetCurrentProcessId(); }

void setWindowCaption(HWND window, std::u16string_view caption) {
    SetWindowTextW(window, wide(std::u16string(caption)));
}

namespace {

// The taskbar's progress interface, made on the first use on the run's thread and kept for the
// process's life; null where the system has none (before Windows 7, or no taskbar at all).
ITaskbarList3* taskbar() {
    static ITaskbarList3* const list = [] {
        // The main window's thread: a single-threaded apartment. Already initialised otherwise is
        // no obstacle; the object is made all the same.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ITaskbarList3* made = nullptr;
        if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_ITaskbarList3, reinterpret_cast<void**>(&made))) ||
            made == nullptr) {
            return static_cast<ITaskbarList3*>(nullptr);
        }
        if (FAILED(made->HrInit())) {
            made->Release();
            return static_cast<ITaskbarList3*>(nullptr);
        }
        return made;
    }();
    return list;
}

}  // namespace

void taskbarProgress(HWND window, std::uint64_t completed, std::uint64_t total) {
    if (ITaskbarList3* list = taskbar()) {
        list->SetProgressState(window, TBPF_NORMAL);
        list->SetProgressValue(window, completed, total);
    }
}

void taskbarProgressEnd(HWND window) {
    if (ITaskbarList3* list = taskbar()) list->SetProgressState(window, TBPF_NOPROGRESS);
}

bool disableWindowsGhosting() {
    static const auto disable = user32Function<void(WINAPI*)()>("DisableProcessWindowsGhosting");
    if (disable == nullptr) return false;
    disable();
    return true;
}

}  // namespace sys
