// The simulated system: the seam's operations on in-memory state, each recorded in the trace.
// Here are the state itself, the trace and its lines, the virtual clock, input, code pages,
// message boxes and the run's caption; the desktop, the clipboard and the files have files of
// their own.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

#include "simulated/simulated_system.h"
#include "simulated/system_sim_state.h"
#include "system/system.h"

using simulated::advanceClock;
using simulated::convertFromUtf16;
using simulated::record;
using simulated::registeredFormats;
using simulated::SimulatedSystem;
using simulated::state;

namespace {

SimulatedSystem freshSystem() {
    SimulatedSystem s;
    s.moduleFileName = u"C:\\Zorvel\\Zorvel.exe";
    s.screenWidth = 1920;
    s.screenHeight = 1080;
    // Set 1 scan codes, as MapVirtualKey gives them for a Japanese 106/109 keyboard.
    s.scanCodes = {{0x09, 0x0f}, {0x11, 0x1d}, {0x28, 0x50}, {0x56, 0x2f}};
    s.windows.push_back(sim::targetForm());
    s.foreground = sim::targetWindow;
    s.formFields = simulated::freshFormFields();
    return s;
}

}  // namespace

namespace simulated {

SimulatedSystem& state() {
    static SimulatedSystem system = freshSystem();
    return system;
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

}  // namespace simulated

namespace {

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

}  // namespace

namespace simulated {

// Not traced: what Windows does for a program reading CF_TEXT as Unicode, not a call of the tool's.
std::u16string ansiToUtf16(std::string_view bytes) {
    const char* from = iconvName(state().ansiCodePage);
    return from == nullptr ? std::u16string() : convertToUtf16(from, bytes);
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

}  // namespace simulated

namespace {

// The changes whose moment has come, in their order; each may schedule more.
void applyDueChanges() {
    SimulatedSystem& s = state();
    while (!s.changesAt.empty() && s.changesAt.begin()->first <= s.clock) {
        std::function<void()> change = std::move(s.changesAt.begin()->second);
        s.changesAt.erase(s.changesAt.begin());
        change();
    }
}

}  // namespace

namespace simulated {

void advanceClock(std::uint64_t ms) {
    state().clock += ms;
    applyDueChanges();
    formCatchUp();
}

}  // namespace simulated

namespace {

std::string handleText(HWND window) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<void*>(window));
    return text;
}

std::string controlKindName(UINT kind) {
    switch (static_cast<sys::ControlKind>(kind)) {
    case sys::ControlKind::edit:
        return "edit";
    case sys::ControlKind::comboBox:
        return "combo box";
    case sys::ControlKind::listBox:
        return "list box";
    case sys::ControlKind::other:
        break;
    }
    return "other";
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
    case Op::promiseClipboardData:
        line = "promiseClipboardData " + formatName(value) + outcome;
        break;
    case Op::clipboardOpenWindow:
        line = "clipboardOpenWindow -> " + handleText(window);
        break;
    case Op::clipboardOwner:
        line = "clipboardOwner -> " + handleText(window);
        break;
    case Op::threadAnswers:
        line = "threadAnswers " + handleText(window) + " " + std::to_string(value) + " ms -> " +
               (result != 0 ? "answered" : "no answer");
        break;
    case Op::focusedWindow:
        line = "focusedWindow " + handleText(window) + " -> " +
               handleText(reinterpret_cast<HWND>(std::uintptr_t{result}));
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
    case Op::windowThreadId:
        line = "windowThreadId " + handleText(window) + " -> " + std::to_string(result);
        break;
    case Op::controlKind:
        line = "controlKind " + handleText(window) + " " + std::to_string(value) + " ms -> " +
               (succeeded ? controlKindName(result) + (item != 0 ? " read-only" : "")
                          : std::string("failed"));
        break;
    case Op::editText:
        line = "editText " + handleText(window) + " " + std::to_string(value) + " ms -> ";
        appendEscaped(line, succeeded ? sim::utf8(wideText) : "failed");
        break;
    case Op::listSelection:
        line = "listSelection " + handleText(window) + " " + controlKindName(result) + " " +
               std::to_string(value) + " ms -> " +
               (succeeded ? std::to_string(item) + " of " + std::to_string(items) : "failed");
        break;
    case Op::listItemText:
        line = "listItemText " + handleText(window) + " " + controlKindName(result) + " " +
               std::to_string(item) + " " + std::to_string(value) + " ms -> ";
        appendEscaped(line, succeeded ? sim::utf8(wideText) : "failed");
        break;
    }
    return line;
}

void reset() {
    state() = freshSystem();
    simulated::clearSteps();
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
std::uint64_t now() { return state().clock; }
void setTracing(bool on) { state().tracing = on; }
const std::vector<Event>& trace() { return state().trace; }
std::vector<std::string> describedTrace() {
    std::vector<std::string> lines;
    for (const Event& event : state().trace) lines.push_back(event.describe());
    return lines;
}
std::uint64_t operationCount() { return state().operations; }
void clearTrace() {
    state().trace.clear();
    simulated::clearSteps();
}
void setAnsiCodePage(UINT codePage) { state().ansiCodePage = codePage; }
void setSystemLocale(LCID locale) { state().systemLocale = locale; }
void setPauseOvershoot(std::uint64_t ms) { state().pauseOvershoot = ms; }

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

int messageBox(HWND owner, std::u16string_view text, std::u16string_view caption, UINT style) {
    sim::Event& event = record(sim::Op::messageBox);
    event.owner = owner;
    event.wideText = text;
    event.caption = caption;
    event.value = style;
    event.result = static_cast<UINT>(state().messageBoxAnswer);
    if (sim::Step* step = simulated::noteStep(state(), sim::StepKind::messageBox)) {
        step->window = owner;
        step->text = text;
        step->boxCaption = caption;
        step->style = style;
        step->answer = state().messageBoxAnswer;
    }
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
    simulated::noteSend(inputs, count, inserted == count);
    if (inserted != 0) simulated::formReceives(inputs, count);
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

void sleep(DWORD milliseconds) {
    record(sim::Op::sleep).value = milliseconds;
    const SimulatedSystem& s = state();
    if (sim::Step* step = simulated::noteStep(s, sim::StepKind::wait)) step->ms = milliseconds;
    const simulated::SentMessagesHandled handled;
    advanceClock(milliseconds + s.pauseOvershoot);
}

void retryPause(DWORD milliseconds) {
    record(sim::Op::retryPause).value = milliseconds;
    if (sim::Step* step = simulated::noteStep(state(), sim::StepKind::retryPause)) {
        step->ms = milliseconds;
    }
    const simulated::SentMessagesHandled handled;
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
    if (sim::Step* step = simulated::noteStep(state(), sim::StepKind::conversion)) {
        step->codePage = codePage;
        step->bytes = bytes;
        step->text = converted;
    }
    return converted;
}

LCID systemDefaultLocale() {
    sim::Event& event = record(sim::Op::systemDefaultLocale);
    event.result = state().systemLocale;
    return state().systemLocale;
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
    if (sim::Step* step = simulated::noteStep(s, sim::StepKind::keyLook)) {
        step->key = static_cast<UINT>(virtualKey);
        step->done = down;
    }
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
    if (sim::Step* step = simulated::noteStep(state(), sim::StepKind::dropQueuedKeys)) {
        step->key = static_cast<UINT>(virtualKey);
    }
}

bool disableWindowsGhosting() {
    record(sim::Op::disableWindowsGhosting);
    return true;
}

void setWindowCaption(HWND window, std::u16string_view caption) {
    sim::Event& event = record(sim::Op::setWindowCaption);
    event.window = window;
    event.wideText = caption;
    state().caption = caption;
    if (sim::Step* step = simulated::noteStep(state(), sim::StepKind::caption))
        step->text = caption;
}

void taskbarProgress(HWND window, std::uint64_t completed, std::uint64_t total) {
    sim::Event& event = record(sim::Op::taskbarProgress);
    event.window = window;
    event.completed = completed;
    event.total = total;
}

void taskbarProgressEnd(HWND window) { record(sim::Op::taskbarProgressEnd).window = window; }

}  // namespace sys
