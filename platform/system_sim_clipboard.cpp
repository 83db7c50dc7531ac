// The simulated clipboard, which another program can hold open, and its registered formats.
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/simulated_system.h"
#include "platform/system.h"
#include "platform/system_sim_state.h"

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

// Whether this call of `op` is the one that failClipboardCall() chose; it then sets the error.
bool chosenToFail(sim::Op op) {
    SimulatedSystem& s = state();
    if (s.failingClipboardCallsLeft == 0 || s.failingClipboardOp != op) return false;
    if (--s.failingClipboardCallsLeft != 0) return false;
    s.lastError = s.failingClipboardError;
    return true;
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
UINT registeredFormat(std::u16string_view name) {
    auto found = registeredFormats().find(name);
    return found == registeredFormats().end() ? 0 : found->second;
}
void refuseFormatRegistration(DWORD errorCode) { state().formatRegistrationError = errorCode; }

}  // namespace sim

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
