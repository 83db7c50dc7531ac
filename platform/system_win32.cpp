// The seam over the real Win32 API: each operation is the one system call it names, with only the
// buffer handling and the resource cleanup that the call needs around it.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "platform/system.h"
#include "platform/user32_function.h"

// Needs windows.h, which system.h brings in, before it.
#include <mmsystem.h>

namespace {

// Closes a kernel handle when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (valid()) CloseHandle(handle_);
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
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

constexpr UINT shiftJis = 932;

// For the wide calls; wchar_t is UTF-16 on Windows.
const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

}  // namespace

namespace sys {

std::string moduleFileName() {
    // A path longer than the buffer is cut to its size: try again with a larger one, up to the
    // longest path there is, 32767 UTF-16 characters of up to three bytes each in UTF-8.
    constexpr DWORD largestBuffer = 3 * 32768;
    for (DWORD size = MAX_PATH;; size = std::min(2 * size, largestBuffer)) {
        std::string path(size, '\0');
        DWORD length = GetModuleFileNameA(nullptr, path.data(), size);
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

bool fileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool readFileDenyingWriters(const std::string& path, std::string& content) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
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

// The texts come in code page 932 whatever the system's ANSI code page is: the wide call shows
// them right on every system. Bytes that are no character are shown as MessageBoxA would show
// them on a code page 932 system (no MB_ERR_INVALID_CHARS).
int messageBox(HWND owner, std::string_view text, std::string_view caption, UINT style) {
    return MessageBoxW(owner, wide(toUtf16(shiftJis, text)), wide(toUtf16(shiftJis, caption)),
                       style);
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

void sleep(DWORD milliseconds) { Sleep(milliseconds); }

void retryPause(DWORD milliseconds) { Sleep(milliseconds); }

bool cursorPos(POINT& position) { return GetCursorPos(&position) != 0; }

DWORD lastError() { return GetLastError(); }

// Our messages are code page 932: the system's text is asked for as UTF-16 and converted to it,
// which on a code page 932 system gives the bytes that FormatMessageA gives.
std::string errorText(DWORD code) {
    LocalText buffer;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(buffer.receiver()), 0, nullptr);
    if (length == 0 || buffer.get() == nullptr) return {};
    std::u16string text(reinterpret_cast<const char16_t*>(buffer.get()), length);
    // System messages end in CR LF; the text goes into a message of its own.
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n')) text.pop_back();
    return fromUtf16(shiftJis, text);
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

// ---- Texts in code page 932 and paths in the ANSI code page ----

std::string fromUtf16(UINT codePage, std::u16string_view text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    // No best fit: "é" that 932 lacks shows as "?", not as an "e" that was never there. UTF-8
    // takes no flags.
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const auto* units = reinterpret_cast<const wchar_t*>(text.data());
    const int unitCount = static_cast<int>(text.size());
    int size = WideCharToMultiByte(codePage, flags, units, unitCount, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    size = WideCharToMultiByte(codePage, flags, units, unitCount, bytes.data(), size, nullptr,
                               nullptr);
    bytes.resize(static_cast<std::size_t>(size > 0 ? size : 0));
    return bytes;
}

bool isLeadByte(UINT codePage, unsigned char byte) { return IsDBCSLeadByteEx(codePage, byte) != 0; }

bool disableWindowsGhosting() {
    static const auto disable = user32Function<void(WINAPI*)()>("DisableProcessWindowsGhosting");
    if (disable == nullptr) return false;
    disable();
    return true;
}

}  // namespace sys
