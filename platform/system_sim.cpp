// The simulated system: the seam's operations on in-memory state, each recorded in the trace.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

#include "platform/simulated_system.h"
#include "platform/system.h"

namespace {

constexpr DWORD errorSharingViolation = 32;
constexpr DWORD errorFileNotFound = 2;
constexpr DWORD errorAccessDenied = 5;
constexpr DWORD errorClipboardNotOpen = 1418;

struct SimulatedFile {
    std::string content;
    bool isFolder = false;
    bool heldForWriting = false;
};

struct SimulatedSystem {
    std::u16string moduleFileName;
    std::map<std::u16string, SimulatedFile, std::less<>> files;
    std::uint64_t clock = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    std::map<UINT, UINT> scanCodes;
    POINT cursor{};
    std::optional<DWORD> cursorError;
    bool clipboardOpen = false;
    std::map<UINT, std::string> clipboard;
    std::uint64_t clipboardHeldUntil = 0;
    int clipboardHoldAtOpen = 0;
    std::uint64_t clipboardHoldAtOpenUntil = 0;
    int clipboardOpens = 0;
    sim::Op failingClipboardOp = sim::Op::emptyClipboard;
    int failingClipboardCallsLeft = 0;
    DWORD failingClipboardError = 0;
    DWORD lastError = 0;
    bool tracing = true;
    UINT ansiCodePage = 932;
    LCID systemLocale = 0x0411;
    DWORD formatRegistrationError = 0;
    std::uint64_t operations = 0;
    std::vector<sim::Event> trace;
    struct Desktop {
        int left, top, width, height;
    };
    std::optional<Desktop> virtualDesktop;
    // The user's stop and the run's exact waits.
    struct KeyHold {
        std::uint64_t downAt = 0;
        std::uint64_t upAt = 0;
    };
    std::map<UINT, KeyHold> keyHolds;
    UINT keyAfterSends = 0;
    int sendsUntilKey = 0;
    std::uint64_t keyAfterSendsHoldMs = 0;
    bool timerPeriodRefused = false;
    int timerPeriodsHeld = 0;
    std::optional<DWORD> moduleFileNameError;
    std::uint64_t pauseOvershoot = 0;
    // The desktop: windows from the bottom to the top, the one in front, processes' levels.
    std::vector<sim::Window> windows;
    HWND foreground = nullptr;
    struct Integrity {
        DWORD level = 0x2000;
        bool readable = true;
    };
    std::map<DWORD, Integrity> integrity;
    // Changes due at a moment of the clock, and after a number of sends.
    std::multimap<std::uint64_t, std::function<void()>> changesAt;
    std::vector<std::pair<int, std::function<void()>>> changesAfterSends;
    int sendsUntilRefused = 0;
    bool sendsRefused = false;
    std::uint64_t injectedKeyLag = 0;
    int messageBoxAnswer = IDOK;
    std::u16string caption;
    std::uint64_t lastSendAt = 0;
    std::vector<UINT> lastSendPressed;
};

SimulatedSystem freshSystem() {
    SimulatedSystem s;
    s.moduleFileName = u"C:\\Zorvel\\Zorvel.exe";
    s.screenWidth = 1920;
    s.screenHeight = 1080;
    // Set 1 scan codes, as MapVirtualKey gives them for a Japanese 106/109 keyboard.
    s.scanCodes = {{0x09, 0x0f}, {0x11, 0x1d}, {0x28, 0x50}, {0x56, 0x2f}};
    s.windows.push_back(sim::targetForm());
    s.foreground = sim::targetWindow;
    return s;
}

SimulatedSystem& state() {
    static SimulatedSystem system = freshSystem();
    return system;
}

// Registered clipboard formats by name: the system's, not a program's, so reset() keeps them.
std::map<std::u16string, UINT, std::less<>>& registeredFormats() {
    static std::map<std::u16string, UINT, std::less<>> formats;
    return formats;
}

std::string narrow(std::u16string_view name) {
    std::string text;
    for (char16_t c : name) text += c < 0x80 ? static_cast<char>(c) : '?';
    return text;
}

// A format's number, or the name it was registered under.
std::string formatName(UINT format) {
    for (const auto& [name, number] : registeredFormats()) {
        if (number == format) return narrow(name);
    }
    return std::to_string(format);
}

sim::Event& record(sim::Op op) {
    SimulatedSystem& s = state();
    ++s.operations;
    sim::Event event;
    event.op = op;
    event.at = s.clock;
    static sim::Event scratch;
    if (!s.tracing) {
        scratch = std::move(event);
        return scratch;
    }
    s.trace.push_back(std::move(event));
    return s.trace.back();
}

// Whether this call of `op` is the one that failClipboardCall() chose; it then sets the error.
bool chosenToFail(sim::Op op) {
    SimulatedSystem& s = state();
    if (s.failingClipboardCallsLeft == 0 || s.failingClipboardOp != op) return false;
    if (--s.failingClipboardCallsLeft != 0) return false;
    s.lastError = s.failingClipboardError;
    return true;
}

void appendEscaped(std::string& out, std::string_view bytes) {
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        }
    }
}

std::string describeInput(const INPUT& input) {
    char buffer[96];
    if (input.type == INPUT_KEYBOARD) {
        std::snprintf(buffer, sizeof buffer, "key vk=0x%02x scan=0x%02x flags=0x%x", input.ki.wVk,
                      input.ki.wScan, static_cast<unsigned>(input.ki.dwFlags));
    } else if (input.type == INPUT_MOUSE) {
        std::snprintf(buffer, sizeof buffer, "mouse dx=%ld dy=%ld flags=0x%x",
                      static_cast<long>(input.mi.dx), static_cast<long>(input.mi.dy),
                      static_cast<unsigned>(input.mi.dwFlags));
    } else {
        std::snprintf(buffer, sizeof buffer, "type=%u", static_cast<unsigned>(input.type));
    }
    return buffer;
}

// glibc's name for each code page the simulation converts from.
const char* iconvName(UINT codePage) {
    switch (codePage) {
    case 932:
        return "CP932";
    case 1252:
        return "CP1252";
    case 65001:
        return "UTF-8";
    default:
        return nullptr;
    }
}

// glibc's conversions from the code pages, each opened on its first use and kept until the
// program ends: opening one costs far more than converting a text, and a run converts five texts
// a record.
class Conversions {
public:
    Conversions() = default;
    Conversions(const Conversions&) = delete;
    Conversions& operator=(const Conversions&) = delete;
    ~Conversions() {
        for (const auto& [name, conversion] : opened_) {
            if (conversion != failed()) iconv_close(conversion);
        }
    }
    // The conversion to UTF-16 from `from`, or failed() when glibc has none.
    iconv_t from(const char* from) {
        auto found = opened_.find(from);
        if (found == opened_.end()) {
            found = opened_.emplace(from, iconv_open("UTF-16LE", from)).first;
        }
        return found->second;
    }
    static iconv_t failed() { return reinterpret_cast<iconv_t>(-1); }

private:
    std::map<std::string, iconv_t, std::less<>> opened_;
};

std::u16string convertToUtf16(const char* from, std::string_view bytes) {
    static Conversions conversions;
    iconv_t conversion = conversions.from(from);
    if (conversion == Conversions::failed()) return {};
    iconv(conversion, nullptr, nullptr, nullptr, nullptr);  // a fresh start for every text
    std::u16string text;
    char* in = const_cast<char*>(bytes.data());  // iconv's signature; it does not write there
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char16_t buffer[256];
        char* out = reinterpret_cast<char*>(buffer);
        std::size_t outLeft = sizeof buffer;
        std::size_t done = iconv(conversion, &in, &inLeft, &out, &outLeft);
        text.append(buffer, (sizeof buffer - outLeft) / sizeof(char16_t));
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            text.push_back(u'\uFFFD');
            ++in;
            --inLeft;
        }
    }
    return text;
}

// UTF-16 in a code page, with glibc's tables; a character the code page lacks becomes "?", the
// default character of 932 and 1252, as WideCharToMultiByte without best fit makes it (one for
// each UTF-16 unit, as Wine does for a surrogate pair).
std::string convertFromUtf16(const char* to, std::u16string_view text) {
    iconv_t handle = iconv_open(to, "UTF-16LE");
    if (handle == reinterpret_cast<iconv_t>(-1)) return {};
    std::string bytes;
    char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
    std::size_t inLeft = text.size() * sizeof(char16_t);
    while (inLeft > 0) {
        char buffer[256];
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t done = iconv(handle, &in, &inLeft, &out, &outLeft);
        bytes.append(buffer, sizeof buffer - outLeft);
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            bytes.push_back('?');
            in += sizeof(char16_t);
            inLeft -= sizeof(char16_t);
        }
    }
    iconv_close(handle);
    return bytes;
}

// The desktop window: what lies under a point where no window is; it has no top-level window.
const HWND desktopWindow = reinterpret_cast<HWND>(std::uintptr_t{0x10010});

bool inside(POINT point, int left, int top, int width, int height) {
    return point.x >= left && point.x < left + width && point.y >= top && point.y < top + height;
}

// The top-level window of a window or of one of its children.
const sim::Window* findWindow(HWND handle) {
    for (const sim::Window& window : state().windows) {
        if (window.handle == handle) return &window;
        for (const sim::Child& child : window.children) {
            if (child.handle == handle) return &window;
        }
    }
    return nullptr;
}

// The last child of the window under the point, or the window itself.
HWND childAt(const sim::Window& window, POINT point, bool disabledToo) {
    HWND found = window.handle;
    for (const sim::Child& child : window.children) {
        if ((child.enabled || disabledToo) &&
            inside(point, window.left + child.left, window.top + child.top, child.width,
                   child.height)) {
            found = child.handle;
        }
    }
    return found;
}

const sim::Child* findChild(const sim::Window& window, HWND handle) {
    for (const sim::Child& child : window.children) {
        if (child.handle == handle) return &child;
    }
    return nullptr;
}

// The changes whose moment has come, in their order; each may schedule more.
void applyDueChanges() {
    SimulatedSystem& s = state();
    while (!s.changesAt.empty() && s.changesAt.begin()->first <= s.clock) {
        std::function<void()> change = std::move(s.changesAt.begin()->second);
        s.changesAt.erase(s.changesAt.begin());
        change();
    }
}

void advanceClock(std::uint64_t ms) {
    state().clock += ms;
    applyDueChanges();
}

std::string handleText(HWND window) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<void*>(window));
    return text;
}

// A path in the trace: as the system got it, and in UTF-8 for the trace's lines.
void tracePath(sim::Event& event, std::u16string_view path) {
    event.wideText = path;
    event.text = convertFromUtf16("UTF-8", path);
}

}  // namespace

namespace sim {

std::string Event::describe() const {
    std::string line;
    const char* outcome = succeeded ? "" : " -> failed";
    switch (op) {
    case Op::moduleFileName:
        line = "moduleFileName -> ";
        if (succeeded) {
            appendEscaped(line, text);
        } else {
            line += "failed";
        }
        break;
    case Op::fileExists:
        line = "fileExists ";
        appendEscaped(line, text);
        line += succeeded ? " -> yes" : " -> no";
        break;
    case Op::readFile:
        line = "readFile ";
        appendEscaped(line, text);
        line += outcome;
        break;
    case Op::messageBox: {
        char head[64];
        std::snprintf(head, sizeof head,
                      "messageBox owner=%p style=0x%x caption=", static_cast<void*>(owner), value);
        line = head;
        appendEscaped(line, sim::utf8(caption));
        line += " text=";
        appendEscaped(line, sim::utf8(wideText));
        break;
    }
    case Op::sendInput:
        line = "sendInput " + std::to_string(inputs.size()) + " size=" + std::to_string(recordSize);
        for (const INPUT& input : inputs) line += " [" + describeInput(input) + "]";
        break;
    case Op::mapVirtualKey:
        line = "mapVirtualKey " + std::to_string(value) + " -> " + std::to_string(result);
        break;
    case Op::systemMetrics:
        line = "systemMetrics " + std::to_string(value) + " -> " +
               std::to_string(static_cast<int>(result));
        break;
    case Op::openClipboard:
        line = std::string("openClipboard") + outcome;
        break;
    case Op::emptyClipboard:
        line = std::string("emptyClipboard") + outcome;
        break;
    case Op::setClipboardData:
        line = "setClipboardData " + formatName(value) + " ";
        appendEscaped(line, text);
        line += outcome;
        break;
    case Op::closeClipboard:
        line = std::string("closeClipboard") + outcome;
        break;
    case Op::sleep:
        line = "sleep " + std::to_string(value);
        break;
    case Op::retryPause:
        line = "retryPause " + std::to_string(value);
        break;
    case Op::cursorPos:
        line = "cursorPos";
        line += outcome;
        break;
    case Op::ansiCodePage:
        line = "ansiCodePage -> " + std::to_string(result);
        break;
    case Op::toUtf16:
        line = "toUtf16 " + std::to_string(value) + " ";
        appendEscaped(line, text);
        break;
    case Op::systemDefaultLocale:
        line = "systemDefaultLocale -> " + std::to_string(result);
        break;
    case Op::registerClipboardFormat:
        line = "registerClipboardFormat " + narrow(wideText) + " -> " + std::to_string(result);
        break;
    case Op::asyncKeyState:
        line = "asyncKeyState " + std::to_string(value) + (result != 0 ? " -> down" : " -> up");
        break;
    case Op::monotonicClock:
        line = "monotonicClock -> " + std::to_string(at) + " ms";
        break;
    case Op::beginTimerPeriod:
        line = "beginTimerPeriod " + std::to_string(value) + outcome;
        break;
    case Op::endTimerPeriod:
        line = "endTimerPeriod " + std::to_string(value);
        break;
    case Op::removeQueuedKeyMessages:
        line = "removeQueuedKeyMessages " + std::to_string(value);
        break;
    case Op::disableWindowsGhosting:
        line = "disableWindowsGhosting";
        break;
    case Op::windowFromPoint:
        line = "windowFromPoint " + std::to_string(point.x) + "," + std::to_string(point.y) +
               " -> " + handleText(window);
        break;
    case Op::rootWindow:
        line = "rootWindow " + handleText(owner) + " -> " + handleText(window);
        break;
    case Op::foregroundWindow:
        line = "foregroundWindow -> " + handleText(window);
        break;
    case Op::isMinimized:
        line = "isMinimized " + handleText(window) + (result != 0 ? " -> yes" : " -> no");
        break;
    case Op::childWindowAt:
        line = "childWindowAt " + handleText(owner) + " " + std::to_string(point.x) + "," +
               std::to_string(point.y) + " -> " + handleText(window);
        break;
    case Op::isWindow:
        line = "isWindow " + handleText(window) + (result != 0 ? " -> yes" : " -> no");
        break;
    case Op::isWindowVisible:
        line = "isWindowVisible " + handleText(window) + (result != 0 ? " -> yes" : " -> no");
        break;
    case Op::windowTopLeft:
        line = "windowTopLeft " + handleText(window) + " -> " +
               (succeeded ? std::to_string(point.x) + "," + std::to_string(point.y) : "failed");
        break;
    case Op::controlId:
        line = "controlId " + handleText(window) + " -> " + std::to_string(result);
        break;
    case Op::windowProcessId:
        line = "windowProcessId " + handleText(window) + " -> " + std::to_string(result);
        break;
    case Op::windowClassName:
        line = "windowClassName " + handleText(window) + " -> ";
        appendEscaped(line, sim::utf8(wideText));
        break;
    case Op::processImagePath:
        line = "processImagePath " + std::to_string(value) + " -> ";
        appendEscaped(line, succeeded ? sim::utf8(wideText) : "refused");
        break;
    case Op::processIntegrityLevel: {
        char level[16];
        std::snprintf(level, sizeof level, "0x%x", result);
        line = "processIntegrityLevel " + std::to_string(value) + " -> " +
               (succeeded ? std::string(level) : std::string("refused"));
        break;
    }
    case Op::currentProcessId:
        line = "currentProcessId -> " + std::to_string(result);
        break;
    case Op::setWindowCaption:
        line = "setWindowCaption " + handleText(window) + " ";
        appendEscaped(line, sim::utf8(wideText));
        break;
    case Op::taskbarProgress:
        line = "taskbarProgress " + handleText(window) + " " + std::to_string(completed) + "/" +
               std::to_string(total);
        break;
    case Op::taskbarProgressEnd:
        line = "taskbarProgressEnd " + handleText(window);
        break;
    }
    return line;
}

void reset() { state() = freshSystem(); }

void setModuleFileName(std::u16string_view path) {
    state().moduleFileName = path;
    state().moduleFileNameError.reset();
}
void setModuleFileName(std::string_view utf8Path) { setModuleFileName(utf16(utf8Path)); }
void addFile(std::u16string_view path, std::string content) {
    state().files[std::u16string(path)] = SimulatedFile{std::move(content)};
}
void addFile(std::string_view utf8Path, std::string content) {
    addFile(utf16(utf8Path), std::move(content));
}
void addFolder(std::u16string_view path) {
    state().files[std::u16string(path)] = SimulatedFile{{}, true};
}
void addFolder(std::string_view utf8Path) { addFolder(utf16(utf8Path)); }
void holdFileForWriting(std::u16string_view path, bool held) {
    state().files[std::u16string(path)].heldForWriting = held;
}
void holdFileForWriting(std::string_view utf8Path, bool held) {
    holdFileForWriting(utf16(utf8Path), held);
}
void setScreenSize(int width, int height) {
    state().screenWidth = width;
    state().screenHeight = height;
}
void setScanCode(UINT virtualKey, UINT scanCode) { state().scanCodes[virtualKey] = scanCode; }
void setCursorPos(POINT position) {
    state().cursor = position;
    state().cursorError.reset();
}
void failCursorPos(DWORD errorCode) { state().cursorError = errorCode; }
void holdClipboardUntil(std::uint64_t untilMs) { state().clipboardHeldUntil = untilMs; }
void holdClipboardAtOpen(int nthOpen, std::uint64_t untilMs) {
    state().clipboardHoldAtOpen = state().clipboardOpens + nthOpen;
    state().clipboardHoldAtOpenUntil = untilMs;
}
void failClipboardCall(Op op, int nthCall, DWORD errorCode) {
    state().failingClipboardOp = op;
    state().failingClipboardCallsLeft = nthCall;
    state().failingClipboardError = errorCode;
}
std::string clipboardText(bool* hasText) {
    const auto& clipboard = state().clipboard;
    auto found = clipboard.find(CF_TEXT);
    if (hasText) *hasText = found != clipboard.end();
    if (found == clipboard.end()) return {};
    const std::string& bytes = found->second;
    return bytes.substr(0, bytes.find('\0'));
}
std::u16string clipboardUnicodeText() {
    const auto& clipboard = state().clipboard;
    auto found = clipboard.find(CF_UNICODETEXT);
    if (found == clipboard.end()) return {};
    std::u16string text(found->second.size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), found->second.data(), text.size() * sizeof(char16_t));
    return text.substr(0, text.find(u'\0'));
}
void setClipboardText(std::string text) {
    state().clipboard.clear();
    state().clipboard[CF_TEXT] = std::move(text) + '\0';
}
std::uint64_t now() { return state().clock; }
void setTracing(bool on) { state().tracing = on; }
const std::vector<Event>& trace() { return state().trace; }
std::vector<std::string> describedTrace() {
    std::vector<std::string> lines;
    for (const Event& event : state().trace) lines.push_back(event.describe());
    return lines;
}
std::uint64_t operationCount() { return state().operations; }
void clearTrace() { state().trace.clear(); }
void setAnsiCodePage(UINT codePage) { state().ansiCodePage = codePage; }
void setSystemLocale(LCID locale) { state().systemLocale = locale; }
UINT registeredFormat(std::u16string_view name) {
    auto found = registeredFormats().find(name);
    return found == registeredFormats().end() ? 0 : found->second;
}
void refuseFormatRegistration(DWORD errorCode) { state().formatRegistrationError = errorCode; }
void failModuleFileName(DWORD errorCode) { state().moduleFileNameError = errorCode; }
void setPauseOvershoot(std::uint64_t ms) { state().pauseOvershoot = ms; }

Window targetForm() {
    return {targetWindow,
            targetProcessId,
            u"TargetForm",
            u"C:\\Target\\target.exe",
            0,
            0,
            1920,
            1080,
            false,
            {{targetTypeField, u"Edit", 101, 50, 180, 300, 40},
             {targetButton, u"Button", 110, 250, 380, 200, 40}}};
}
void addWindow(const Window& window) {
    removeWindow(window.handle);
    state().windows.push_back(window);
}
void removeWindow(HWND window) {
    auto& windows = state().windows;
    std::erase_if(windows, [&](const Window& w) { return w.handle == window; });
    if (state().foreground == window) state().foreground = nullptr;
}
void setMinimized(HWND window, bool minimized) {
    for (Window& w : state().windows) {
        if (w.handle == window) w.minimized = minimized;
    }
}
void moveWindow(HWND window, int left, int top) {
    for (Window& w : state().windows) {
        if (w.handle == window) {
            w.left = left;
            w.top = top;
        }
    }
}
void setWindowVisible(HWND window, bool visible) {
    for (Window& w : state().windows) {
        if (w.handle == window) w.visible = visible;
    }
}
void setForegroundWindow(HWND window) { state().foreground = window; }
void setIntegrityLevel(DWORD processId, DWORD level, bool readable) {
    state().integrity[processId] = {level, readable};
}
void at(std::uint64_t atMs, std::function<void()> change) {
    state().changesAt.emplace(atMs, std::move(change));
}
void afterSends(int nthSend, std::function<void()> change) {
    state().changesAfterSends.emplace_back(nthSend, std::move(change));
}
void refuseSendInput(int fromNthSend) {
    state().sendsUntilRefused = fromNthSend;
    state().sendsRefused = false;
}
void setInjectedKeyLag(std::uint64_t ms) { state().injectedKeyLag = ms; }
void answerMessageBoxes(int answer) { state().messageBoxAnswer = answer; }
std::u16string windowCaption() { return state().caption; }
std::string utf8(std::u16string_view text) { return convertFromUtf16("UTF-8", text); }
std::u16string utf16(std::string_view utf8Text) { return convertToUtf16("UTF-8", utf8Text); }

void setVirtualDesktop(int left, int top, int width, int height) {
    state().virtualDesktop = SimulatedSystem::Desktop{left, top, width, height};
}
void holdKeyDown(UINT virtualKey, std::uint64_t downAtMs, std::uint64_t upAtMs) {
    state().keyHolds[virtualKey] = {downAtMs, upAtMs};
}
void holdKeyDownAfterSends(UINT virtualKey, int nthSend, std::uint64_t holdMs) {
    state().keyHolds.erase(virtualKey);
    state().keyAfterSends = virtualKey;
    state().sendsUntilKey = nthSend;
    state().keyAfterSendsHoldMs = holdMs;
}
void refuseTimerPeriod(bool refused) { state().timerPeriodRefused = refused; }
int timerPeriodsHeld() { return state().timerPeriodsHeld; }

}  // namespace sim

namespace sys {

std::u16string moduleFileName() {
    sim::Event& event = record(sim::Op::moduleFileName);
    if (state().moduleFileNameError) {
        state().lastError = *state().moduleFileNameError;
        event.succeeded = false;
        return {};
    }
    tracePath(event, state().moduleFileName);
    return state().moduleFileName;
}

bool fileExists(const std::u16string& path) {
    sim::Event& event = record(sim::Op::fileExists);
    tracePath(event, path);
    auto found = state().files.find(path);
    event.succeeded = found != state().files.end() && !found->second.isFolder;
    return event.succeeded;
}

bool readFileDenyingWriters(const std::u16string& path, std::string& content) {
    sim::Event& event = record(sim::Op::readFile);
    tracePath(event, path);
    auto found = state().files.find(path);
    if (found == state().files.end()) {
        state().lastError = errorFileNotFound;
        event.succeeded = false;
    } else if (found->second.isFolder) {
        state().lastError = errorAccessDenied;
        event.succeeded = false;
    } else if (found->second.heldForWriting) {
        state().lastError = errorSharingViolation;
        event.succeeded = false;
    } else {
        content = found->second.content;
    }
    return event.succeeded;
}

int messageBox(HWND owner, std::u16string_view text, std::u16string_view caption, UINT style) {
    sim::Event& event = record(sim::Op::messageBox);
    event.owner = owner;
    event.wideText = text;
    event.caption = caption;
    event.value = style;
    event.result = static_cast<UINT>(state().messageBoxAnswer);
    return state().messageBoxAnswer;
}

UINT sendInput(UINT count, INPUT* inputs, int recordSize) {
    sim::Event& event = record(sim::Op::sendInput);
    if (state().tracing) event.inputs.assign(inputs, inputs + count);
    event.recordSize = recordSize;
    SimulatedSystem& s = state();
    if (s.sendsUntilRefused > 0 && --s.sendsUntilRefused == 0) s.sendsRefused = true;
    event.result = s.sendsRefused ? 0 : count;
    event.succeeded = !s.sendsRefused;
    if (!s.sendsRefused) {
        s.lastSendAt = s.clock;
        s.lastSendPressed.clear();
        for (UINT i = 0; i < count; ++i) {
            if (inputs[i].type == INPUT_KEYBOARD && (inputs[i].ki.dwFlags & KEYEVENTF_KEYUP) == 0) {
                s.lastSendPressed.push_back(inputs[i].ki.wVk);
            }
        }
    }
    if (s.sendsUntilKey > 0 && --s.sendsUntilKey == 0) {
        s.keyHolds[s.keyAfterSends] = {s.clock, s.clock + s.keyAfterSendsHoldMs};
    }
    // Each change counts its sends down; those that reach zero happen now, in their order.
    std::vector<std::function<void()>> due;
    auto& pending = s.changesAfterSends;
    for (auto it = pending.begin(); it != pending.end();) {
        if (--it->first == 0) {
            due.push_back(std::move(it->second));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    const UINT inserted = event.result;
    for (auto& change : due) change();
    return inserted;
}

UINT mapVirtualKey(UINT code, UINT mapType) {
    sim::Event& event = record(sim::Op::mapVirtualKey);
    event.value = code;
    UINT scan = 0;
    if (mapType == MAPVK_VK_TO_VSC) {
        auto found = state().scanCodes.find(code);
        if (found != state().scanCodes.end()) scan = found->second;
    }
    event.result = scan;
    return scan;
}

int systemMetrics(int index) {
    sim::Event& event = record(sim::Op::systemMetrics);
    event.value = static_cast<UINT>(index);
    const SimulatedSystem& s = state();
    const SimulatedSystem::Desktop desktop =
        s.virtualDesktop.value_or(SimulatedSystem::Desktop{0, 0, s.screenWidth, s.screenHeight});
    int answer = 0;
    switch (index) {
    case SM_CXSCREEN:
        answer = s.screenWidth;
        break;
    case SM_CYSCREEN:
        answer = s.screenHeight;
        break;
    case SM_XVIRTUALSCREEN:
        answer = desktop.left;
        break;
    case SM_YVIRTUALSCREEN:
        answer = desktop.top;
        break;
    case SM_CXVIRTUALSCREEN:
        answer = desktop.width;
        break;
    case SM_CYVIRTUALSCREEN:
        answer = desktop.height;
        break;
    default:
        break;
    }
    event.result = static_cast<UINT>(answer);
    return answer;
}

bool openClipboard(HWND owner) {
    SimulatedSystem& s = state();
    sim::Event& event = record(sim::Op::openClipboard);
    event.owner = owner;
    ++s.clipboardOpens;
    if (s.clipboardHoldAtOpen != 0 && s.clipboardOpens >= s.clipboardHoldAtOpen) {
        s.clipboardHeldUntil = s.clipboardHoldAtOpenUntil;
        s.clipboardHoldAtOpen = 0;
    }
    event.succeeded = !s.clipboardOpen && s.clock >= s.clipboardHeldUntil;
    if (event.succeeded) {
        s.clipboardOpen = true;
    } else {
        s.lastError = errorAccessDenied;
    }
    return event.succeeded;
}

bool emptyClipboard() {
    sim::Event& event = record(sim::Op::emptyClipboard);
    if (!state().clipboardOpen) {
        state().lastError = errorClipboardNotOpen;
        event.succeeded = false;
    } else if (chosenToFail(sim::Op::emptyClipboard)) {
        event.succeeded = false;
    } else {
        state().clipboard.clear();
    }
    return event.succeeded;
}

bool setClipboardData(UINT format, std::string_view bytes) {
    sim::Event& event = record(sim::Op::setClipboardData);
    event.value = format;
    event.text = bytes;
    if (!state().clipboardOpen) {
        state().lastError = errorClipboardNotOpen;
        event.succeeded = false;
    } else if (chosenToFail(sim::Op::setClipboardData)) {
        event.succeeded = false;
    } else {
        state().clipboard[format] = std::string(bytes);
    }
    return event.succeeded;
}

bool closeClipboard() {
    sim::Event& event = record(sim::Op::closeClipboard);
    event.succeeded = state().clipboardOpen;
    state().clipboardOpen = false;
    return event.succeeded;
}

void sleep(DWORD milliseconds) {
    record(sim::Op::sleep).value = milliseconds;
    advanceClock(milliseconds + state().pauseOvershoot);
}

void retryPause(DWORD milliseconds) {
    record(sim::Op::retryPause).value = milliseconds;
    advanceClock(milliseconds);
}

bool cursorPos(POINT& position) {
    sim::Event& event = record(sim::Op::cursorPos);
    if (state().cursorError) {
        state().lastError = *state().cursorError;
        event.succeeded = false;
        return false;
    }
    position = state().cursor;
    return true;
}

DWORD lastError() { return state().lastError; }

std::u16string errorText(DWORD code) {
    const std::string text = "simulated system error " + std::to_string(code);
    return std::u16string(text.begin(), text.end());
}

UINT ansiCodePage() {
    sim::Event& event = record(sim::Op::ansiCodePage);
    event.result = state().ansiCodePage;
    return state().ansiCodePage;
}

std::u16string toUtf16(UINT codePage, std::string_view bytes) {
    sim::Event& event = record(sim::Op::toUtf16);
    event.value = codePage;
    event.text = bytes;
    const char* from = iconvName(codePage);
    if (from == nullptr) return {};
    std::u16string converted = convertToUtf16(from, bytes);
    if (state().tracing) event.wideText = converted;
    return converted;
}

LCID systemDefaultLocale() {
    sim::Event& event = record(sim::Op::systemDefaultLocale);
    event.result = state().systemLocale;
    return state().systemLocale;
}

UINT registerClipboardFormat(std::u16string_view name) {
    sim::Event& event = record(sim::Op::registerClipboardFormat);
    event.wideText = name;
    if (state().formatRegistrationError != 0) {
        state().lastError = state().formatRegistrationError;
        event.succeeded = false;
        return 0;
    }
    auto& formats = registeredFormats();
    auto found = formats.find(name);
    if (found == formats.end()) {
        constexpr UINT firstRegisteredFormat = 0xC000;
        const auto next = firstRegisteredFormat + static_cast<UINT>(formats.size());
        found = formats.emplace(std::u16string(name), next).first;
    }
    event.result = found->second;
    return found->second;
}

SHORT asyncKeyState(int virtualKey) {
    sim::Event& event = record(sim::Op::asyncKeyState);
    event.value = static_cast<UINT>(virtualKey);
    const auto& holds = state().keyHolds;
    auto found = holds.find(static_cast<UINT>(virtualKey));
    const std::uint64_t now = state().clock;
    const SimulatedSystem& s = state();
    const bool stillInjected = now < s.lastSendAt + s.injectedKeyLag &&
                               std::find(s.lastSendPressed.begin(), s.lastSendPressed.end(),
                                         static_cast<UINT>(virtualKey)) != s.lastSendPressed.end();
    const bool down = stillInjected || (found != holds.end() && now >= found->second.downAt &&
                                        now < found->second.upAt);
    event.result = down ? 0x8000 : 0;
    return static_cast<SHORT>(down ? 0x8000 : 0);
}

std::uint64_t monotonicMicroseconds() {
    record(sim::Op::monotonicClock);
    return state().clock * 1000;
}

bool beginTimerPeriod(UINT milliseconds) {
    sim::Event& event = record(sim::Op::beginTimerPeriod);
    event.value = milliseconds;
    event.succeeded = !state().timerPeriodRefused;
    if (event.succeeded) ++state().timerPeriodsHeld;
    return event.succeeded;
}

void endTimerPeriod(UINT milliseconds) {
    record(sim::Op::endTimerPeriod).value = milliseconds;
    --state().timerPeriodsHeld;
}

void removeQueuedKeyMessages(int virtualKey) {
    record(sim::Op::removeQueuedKeyMessages).value = static_cast<UINT>(virtualKey);
}

bool disableWindowsGhosting() {
    record(sim::Op::disableWindowsGhosting);
    return true;
}

HWND windowFromPoint(POINT point) {
    sim::Event& event = record(sim::Op::windowFromPoint);
    event.point = point;
    event.window = desktopWindow;
    const auto& windows = state().windows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!it->visible || !inside(point, it->left, it->top, it->width, it->height)) continue;
        event.window = childAt(*it, point, false);
        break;
    }
    return event.window;
}

HWND rootWindow(HWND window) {
    sim::Event& event = record(sim::Op::rootWindow);
    event.owner = window;
    const sim::Window* found = findWindow(window);
    event.window = found != nullptr ? found->handle : nullptr;
    return event.window;
}

HWND foregroundWindow() {
    sim::Event& event = record(sim::Op::foregroundWindow);
    event.window = state().foreground;
    return event.window;
}

bool isMinimized(HWND window) {
    sim::Event& event = record(sim::Op::isMinimized);
    event.window = window;
    const sim::Window* found = findWindow(window);
    event.result = found != nullptr && found->minimized ? 1 : 0;
    return event.result != 0;
}

HWND childWindowAt(HWND window, POINT point) {
    sim::Event& event = record(sim::Op::childWindowAt);
    event.owner = window;
    event.point = point;
    const sim::Window* found = findWindow(window);
    event.window =
        found == nullptr || found->handle != window ? window : childAt(*found, point, true);
    return event.window;
}

bool isWindow(HWND window) {
    sim::Event& event = record(sim::Op::isWindow);
    event.window = window;
    event.result = findWindow(window) != nullptr ? 1 : 0;
    return event.result != 0;
}

bool isWindowVisible(HWND window) {
    sim::Event& event = record(sim::Op::isWindowVisible);
    event.window = window;
    const sim::Window* found = findWindow(window);
    event.result = found != nullptr && found->visible ? 1 : 0;
    return event.result != 0;
}

bool windowTopLeft(HWND window, POINT& topLeft) {
    sim::Event& event = record(sim::Op::windowTopLeft);
    event.window = window;
    const sim::Window* found = findWindow(window);
    event.succeeded = found != nullptr;
    if (found == nullptr) return false;
    const sim::Child* child = findChild(*found, window);
    event.point = {found->left + (child != nullptr ? child->left : 0),
                   found->top + (child != nullptr ? child->top : 0)};
    topLeft = event.point;
    return true;
}

int controlId(HWND window) {
    sim::Event& event = record(sim::Op::controlId);
    event.window = window;
    const sim::Window* found = findWindow(window);
    const sim::Child* child = found != nullptr ? findChild(*found, window) : nullptr;
    event.result = child != nullptr ? static_cast<UINT>(child->id) : 0;
    return child != nullptr ? child->id : 0;
}

DWORD windowProcessId(HWND window) {
    sim::Event& event = record(sim::Op::windowProcessId);
    event.window = window;
    const sim::Window* found = findWindow(window);
    event.result = found != nullptr ? found->processId : 0;
    return event.result;
}

std::u16string windowClassName(HWND window) {
    sim::Event& event = record(sim::Op::windowClassName);
    event.window = window;
    const sim::Window* found = findWindow(window);
    const sim::Child* child = found != nullptr ? findChild(*found, window) : nullptr;
    event.wideText = child != nullptr   ? child->className
                     : found != nullptr ? found->className
                                        : std::u16string();
    return event.wideText;
}

std::u16string processImagePath(DWORD processId) {
    sim::Event& event = record(sim::Op::processImagePath);
    event.value = processId;
    for (const sim::Window& window : state().windows) {
        if (window.processId == processId && !window.imagePath.empty()) {
            event.wideText = window.imagePath;
            return event.wideText;
        }
    }
    event.succeeded = false;
    return {};
}

bool processIntegrityLevel(DWORD processId, DWORD& level) {
    sim::Event& event = record(sim::Op::processIntegrityLevel);
    event.value = processId;
    const SimulatedSystem::Integrity integrity = state().integrity[processId];
    event.succeeded = integrity.readable;
    if (!integrity.readable) return false;
    event.result = integrity.level;
    level = integrity.level;
    return true;
}

DWORD currentProcessId() {
    sim::Event& event = record(sim::Op::currentProcessId);
    event.result = sim::zorvelProcessId;
    return event.result;
}

void setWindowCaption(HWND window, std::u16string_view caption) {
    sim::Event& event = record(sim::Op::setWindowCaption);
    event.window = window;
    event.wideText = caption;
    state().caption = caption;
}

void taskbarProgress(HWND window, std::uint64_t completed, std::uint64_t total) {
    sim::Event& event = record(sim::Op::taskbarProgress);
    event.window = window;
    event.completed = completed;
    event.total = total;
}

void taskbarProgressEnd(HWND window) { record(sim::Op::taskbarProgressEnd).window = window; }

}  // namespace sys
