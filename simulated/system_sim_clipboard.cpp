// The simulated clipboard, which another program can hold open, and its registered formats.
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "simulated/simulated_system.h"
#include "simulated/system_sim_state.h"
#include "system/system.h"

using simulated::errorAccessDenied;
using simulated::errorClipboardNotOpen;
using simulated::record;
using simulated::registeredFormats;
using simulated::SimulatedSystem;
using simulated::state;

namespace simulated {

// Registered clipboard formats by name: the system's, not a program's, so reset() keeps them.
std::map<std::u16string, UINT, std::less<>>& registeredFormats() {
    static std::map<std::u16string, UINT, std::less<>> formats;
    return formats;
}

}  // namespace simulated

namespace {

// The message goes to the procedure of the window that owns the clipboard, when that is one of
// Zorvel's.
void sendToOwner(UINT message, WPARAM wParam) {
    SimulatedSystem& s = state();
    auto found = s.windowProcedures.find(s.clipboardOwner);
    if (found == s.windowProcedures.end()) return;
    const SimulatedSystem::Procedure procedure = found->second;
    procedure.procedure(procedure.context, message, wParam);
}

bool needsRender(UINT format) {
    const SimulatedSystem& s = state();
    return s.clipboard.count(format) == 0 && s.promisedFormats.count(format) != 0;
}

// A program reading a text asks for CF_UNICODETEXT; Windows makes it from CF_TEXT where only that
// is there, asking the owner for CF_TEXT where only that is promised.
UINT textFormatRead() {
    const SimulatedSystem& s = state();
    return s.clipboard.count(CF_UNICODETEXT) != 0 || s.promisedFormats.count(CF_UNICODETEXT) != 0
               ? CF_UNICODETEXT
               : CF_TEXT;
}

// Another program (or a test looking) opens the clipboard, reads `format` and closes it; a
// promised format is asked of its owner first. False when the clipboard is held open.
bool readAs(HWND window, UINT format, bool traced) {
    SimulatedSystem& s = state();
    if (s.clipboardOpen || s.clock < s.clipboardHeldUntil) return false;
    s.clipboardOpen = true;
    s.clipboardOpenWindow = window;
    if (needsRender(format)) {
        const bool tracing = s.tracing;
        s.tracing = tracing && traced;
        sendToOwner(WM_RENDERFORMAT, format);
        s.tracing = tracing;
        s.promisedFormats.erase(format);
        if (traced) simulated::noteRendered(window, format);
    }
    s.clipboardOpen = false;
    s.clipboardOpenWindow = nullptr;
    return true;
}

// Anyone's EmptyClipboard while there is an owner tells that owner its content is gone.
void contentDestroyed() {
    SimulatedSystem& s = state();
    if (s.clipboardOwner != nullptr) sendToOwner(WM_DESTROYCLIPBOARD, 0);
    s.clipboard.clear();
    s.promisedFormats.clear();
}

// Whether this call of `op` is the one that failClipboardCall() chose; it then sets the error.
bool chosenToFail(sim::Op op) {
    SimulatedSystem& s = state();
    if (s.failingClipboardCallsLeft == 0 || s.failingClipboardOp != op) return false;
    if (--s.failingClipboardCallsLeft != 0) return false;
    s.lastError = s.failingClipboardError;
    return true;
}

// A store into the clipboard works only while it is open, and unless it is the call chosen to
// fail; either failure sets the error.
bool storeCallWorks(sim::Op op) {
    if (!state().clipboardOpen) {
        state().lastError = errorClipboardNotOpen;
        return false;
    }
    return !chosenToFail(op);
}

}  // namespace

namespace sim {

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
    readAs(nullptr, CF_TEXT, false);
    const auto& clipboard = state().clipboard;
    auto found = clipboard.find(CF_TEXT);
    if (hasText) *hasText = found != clipboard.end();
    if (found == clipboard.end()) return {};
    const std::string& bytes = found->second;
    return bytes.substr(0, bytes.find('\0'));
}
std::u16string clipboardUnicodeText() {
    readAs(nullptr, CF_UNICODETEXT, false);
    const auto& clipboard = state().clipboard;
    auto found = clipboard.find(CF_UNICODETEXT);
    if (found == clipboard.end()) return {};
    return simulated::unicodeTextIn(found->second);
}
void setClipboardText(std::string text) {
    contentDestroyed();
    state().clipboardOwner = nullptr;
    state().clipboard[CF_TEXT] = std::move(text) + '\0';
}
std::optional<std::u16string> readClipboard(HWND window) {
    return simulated::readClipboardAs(window);
}
bool clipboardPromises(UINT format) { return state().promisedFormats.count(format) != 0; }
void setWindowProcedure(HWND window, WindowProcedure procedure, void* context) {
    state().windowProcedures[window] = {procedure, context};
}
void destroyZorvelWindow(HWND window) {
    SimulatedSystem& s = state();
    if (s.clipboardOwner == window) {
        sendToOwner(WM_RENDERALLFORMATS, 0);
        s.clipboardOwner = nullptr;
    }
    s.windowProcedures.erase(window);
}
void setClipboardManager(bool reads, DWORD processId) {
    state().clipboardManager = reads;
    if (!reads) return;
    Window manager;
    manager.handle = clipboardManagerWindow;
    manager.processId = processId;
    manager.className = u"ClipboardManager";
    manager.visible = false;
    addWindow(manager);
}
UINT registeredFormat(std::u16string_view name) {
    auto found = registeredFormats().find(name);
    return found == registeredFormats().end() ? 0 : found->second;
}
void refuseFormatRegistration(DWORD errorCode) { state().formatRegistrationError = errorCode; }

}  // namespace sim

namespace simulated {

std::optional<std::u16string> readClipboardAs(HWND window) {
    SimulatedSystem& s = state();
    if (!readAs(window, textFormatRead(), true)) return std::nullopt;
    auto found = s.clipboard.find(CF_UNICODETEXT);
    if (found != s.clipboard.end()) return unicodeTextIn(found->second);
    found = s.clipboard.find(CF_TEXT);
    if (found == s.clipboard.end()) return std::u16string();
    const std::string& bytes = found->second;
    return ansiToUtf16(std::string_view(bytes).substr(0, bytes.find('\0')));
}

bool textReadWaitsForZorvel() {
    const SimulatedSystem& s = state();
    return !s.zorvelHandlesSent && (s.managerReadDue || needsRender(textFormatRead()));
}

std::u16string unicodeTextIn(const std::string& data) {
    std::u16string text(data.size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), data.data(), text.size() * sizeof(char16_t));
    return text.substr(0, text.find(u'\0'));
}

void clipboardClosedByZorvel() {
    SimulatedSystem& s = state();
    if (!s.clipboardManager) return;
    if (textReadWaitsForZorvel()) {
        s.managerReadDue = true;
    } else {
        readClipboardAs(sim::clipboardManagerWindow);
    }
}

SentMessagesHandled::SentMessagesHandled() : outer_(state().zorvelHandlesSent) {
    SimulatedSystem& s = state();
    s.zorvelHandlesSent = true;
    if (outer_) return;
    if (s.managerReadDue) {
        s.managerReadDue = false;
        readClipboardAs(sim::clipboardManagerWindow);
    }
    formCatchUp();
}

SentMessagesHandled::~SentMessagesHandled() { state().zorvelHandlesSent = outer_; }

}  // namespace simulated

namespace sys {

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
    simulated::noteClipboardOpen(owner, event.succeeded);
    if (event.succeeded) {
        s.clipboardOpen = true;
        s.clipboardOpenWindow = owner;
    } else {
        s.lastError = errorAccessDenied;
    }
    return event.succeeded;
}

bool emptyClipboard() {
    sim::Event& event = record(sim::Op::emptyClipboard);
    bool emptied = false;
    if (!state().clipboardOpen) {
        state().lastError = errorClipboardNotOpen;
    } else if (!chosenToFail(sim::Op::emptyClipboard)) {
        emptied = true;
    }
    event.succeeded = emptied;
    simulated::noteClipboardCall(event);
    // The event is written in full first: the owner's procedure may add to the trace.
    if (emptied) {
        contentDestroyed();
        state().clipboardOwner = state().clipboardOpenWindow;
    }
    return emptied;
}

bool setClipboardData(UINT format, std::string_view bytes) {
    sim::Event& event = record(sim::Op::setClipboardData);
    event.value = format;
    event.text = bytes;
    event.succeeded = storeCallWorks(sim::Op::setClipboardData);
    if (event.succeeded) {
        state().clipboard[format] = std::string(bytes);
        state().promisedFormats.erase(format);
    }
    simulated::noteClipboardCall(event);
    return event.succeeded;
}

bool promiseClipboardData(UINT format) {
    sim::Event& event = record(sim::Op::promiseClipboardData);
    event.value = format;
    event.succeeded = storeCallWorks(sim::Op::promiseClipboardData);
    if (event.succeeded) {
        state().clipboard.erase(format);
        state().promisedFormats.insert(format);
    }
    simulated::noteClipboardCall(event);
    return event.succeeded;
}

bool closeClipboard() {
    const bool closed = state().clipboardOpen;
    record(sim::Op::closeClipboard).succeeded = closed;
    state().clipboardOpen = false;
    state().clipboardOpenWindow = nullptr;
    simulated::noteClipboardClosed();
    // The manager's read may add to the trace, and move the event recorded.
    if (closed) simulated::clipboardClosedByZorvel();
    return closed;
}

HWND clipboardOpenWindow() {
    sim::Event& event = record(sim::Op::clipboardOpenWindow);
    event.window = state().clipboardOpenWindow;
    return state().clipboardOpenWindow;
}

HWND clipboardOwner() {
    sim::Event& event = record(sim::Op::clipboardOwner);
    event.window = state().clipboardOwner;
    return state().clipboardOwner;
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

}  // namespace sys
