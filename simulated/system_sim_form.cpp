// The simulated target form's thread: the input the run sends it, handled in order, as late as
// its pauses make it; the focus it moves; the pastes it reads; whether it answers a message.
#include <algorithm>
#include <cstdint>

#include "simulated/simulated_system.h"
#include "simulated/system_sim_state.h"
#include "system/system.h"

using simulated::record;
using simulated::SimulatedSystem;
using simulated::state;

namespace {

using Kind = SimulatedSystem::FormInput::Kind;

bool ofTargetProcess(HWND window) {
    const sim::Window* found = simulated::findWindow(window);
    return found != nullptr && found->processId == sim::targetProcessId;
}

Kind kindOf(const INPUT* inputs, UINT count) {
    bool control = false;
    for (UINT i = 0; i < count; ++i) {
        const INPUT& input = inputs[i];
        if (input.type == INPUT_MOUSE && (input.mi.dwFlags & MOUSEEVENTF_LEFTDOWN) != 0) {
            return Kind::click;
        }
        if (input.type != INPUT_KEYBOARD) continue;
        const bool down = (input.ki.dwFlags & KEYEVENTF_KEYUP) == 0;
        if (input.ki.wVk == VK_CONTROL) control = down;
        if (down && input.ki.wVk == 'V' && control) return Kind::paste;
        if (down && input.ki.wVk == 9) return Kind::tab;  // VK_TAB
    }
    return Kind::other;
}

void handle(const SimulatedSystem::FormInput& input) {
    SimulatedSystem& s = state();
    switch (input.kind) {
    case Kind::click:
        s.formStop = 0;
        break;
    case Kind::tab:
        ++s.formStop;
        break;
    case Kind::paste:
        if (s.stopsTakingNoPaste.count(s.formStop) != 0) break;
        s.formPastes.push_back(
            {s.formStop, simulated::readClipboardAs(s.foreground).value_or(u""), s.clock});
        break;
    case Kind::other:
        break;
    }
}

bool busy() { return state().clock < state().formBusyUntil; }

}  // namespace

namespace simulated {

void formReceives(const INPUT* inputs, UINT count) {
    SimulatedSystem& s = state();
    if (!ofTargetProcess(s.foreground)) return;  // the input went to another program
    SimulatedSystem::FormInput input{kindOf(inputs, count), s.clock, 0, false};
    if (input.kind == Kind::paste) {
        auto pause = s.formPauses.find(++s.formPastesComing);
        if (pause != s.formPauses.end()) {
            input.pauseMs = pause->second.first;
            input.answering = pause->second.second;
        }
    }
    s.formQueue.push_back(input);
    formCatchUp();
}

void formCatchUp() {
    SimulatedSystem& s = state();
    while (!s.formQueue.empty()) {
        SimulatedSystem::FormInput& input = s.formQueue.front();
        const std::uint64_t comesTo = std::max(input.sentAt, s.formBusyUntil);
        if (input.pauseMs != 0) {
            s.formBusyUntil = comesTo + input.pauseMs;
            s.formBusyAnswering = input.answering;
            input.pauseMs = 0;
        }
        if (s.clock < std::max(comesTo, s.formBusyUntil)) return;
        // Its paste waits for the text, and all that comes after waits behind it.
        if (input.kind == Kind::paste && s.stopsTakingNoPaste.count(s.formStop) == 0 &&
            textReadWaitsForZorvel()) {
            return;
        }
        const SimulatedSystem::FormInput handled = input;
        s.formQueue.pop_front();
        handle(handled);
    }
}

}  // namespace simulated

namespace sim {

HWND formField(int stop) {
    if (stop == 0) return targetTypeField;
    return reinterpret_cast<HWND>(std::uintptr_t{0x7c0} + static_cast<std::uintptr_t>(stop));
}
const std::vector<FormPaste>& formPastes() { return state().formPastes; }
void pauseFormBeforePaste(int nthPaste, std::uint64_t ms, bool answering) {
    state().formPauses[state().formPastesComing + nthPaste] = {ms, answering};
}
void setStopTakesNoPaste(int stop) { state().stopsTakingNoPaste.insert(stop); }

}  // namespace sim

namespace sys {

bool threadAnswers(HWND window, DWORD timeoutMs) {
    SimulatedSystem& s = state();
    const std::size_t at = s.trace.size();
    const std::uint64_t startedAt = s.clock;
    {
        sim::Event& event = record(sim::Op::threadAnswers);
        event.window = window;
        event.value = timeoutMs;
    }
    // SendMessageTimeout lets in what other threads send meanwhile: what waited for Zorvel's
    // thread is handled first.
    const simulated::SentMessagesHandled handled;
    simulated::formCatchUp();
    bool answered = !ofTargetProcess(window) || !busy() || s.formBusyAnswering;
    if (!answered) {
        // Blocks until the thread answers, or for the whole timeout. A thread whose pause ends
        // meanwhile answers first: its queued input waits for the next look at it.
        const std::uint64_t waited = std::min<std::uint64_t>(timeoutMs, s.formBusyUntil - s.clock);
        s.clock += waited;
        answered = !busy();
    }
    if (s.tracing && at < s.trace.size()) s.trace[at].result = answered ? 1 : 0;
    if (sim::Step* step = simulated::noteStep(s, sim::StepKind::targetLook)) {
        step->window = window;
        step->answerLook = true;
        step->done = answered;
        step->ms = static_cast<UINT>(s.clock - startedAt);
    }
    return answered;
}

HWND focusedWindow(HWND window) {
    sim::Event& event = record(sim::Op::focusedWindow);
    event.window = window;
    const HWND focus = ofTargetProcess(window) ? sim::formField(state().formStop) : nullptr;
    event.result = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(focus));
    if (sim::Step* step = simulated::noteStep(state(), sim::StepKind::targetLook))
        step->window = window;
    return focus;
}

}  // namespace sys
