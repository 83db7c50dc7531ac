// The simulated target form's thread: the input the run sends it, handled in order, as late as
// its pauses make it; the focus it moves; the pastes it reads; whether it answers a message.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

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
        if (down && input.ki.wVk == 9) return Kind::tab;      // VK_TAB
        if (down && input.ki.wVk == 0x28) return Kind::down;  // VK_DOWN
    }
    return Kind::other;
}

void handle(const SimulatedSystem::FormInput& input) {
    SimulatedSystem& s = state();
    switch (input.kind) {
    case Kind::click:
        if (input.onButton) simulated::formSavesRecord();
        s.formStop = 0;
        simulated::fieldGetsFocus(0);
        break;
    case Kind::tab:
        if (s.singleTextBox) {
            simulated::fieldTakesTab(s.formStop);
            break;
        }
        ++s.formStop;
        simulated::fieldGetsFocus(s.formStop);
        break;
    case Kind::down:
        simulated::fieldTakesDown(s.formStop);
        break;
    case Kind::paste: {
        if (simulated::fieldTakesNoPaste(s.formStop)) break;
        // A clipboard manager waiting for the render of what it reads holds the clipboard open:
        // the form's OpenClipboard fails, and its paste reads nothing.
        std::optional<std::u16string> text;
        if (!s.managerReadDue) text = simulated::readClipboardAs(s.foreground);
        s.formPastes.push_back({s.formStop, text.value_or(u""), s.clock});
        simulated::fieldTakesPaste(s.formStop, text);
        break;
    }
    case Kind::other:
        break;
    }
}

bool busy() { return state().clock < state().formBusyUntil; }

// The form's button for one more record: the one reset() makes, or the button of another window
// of the form's program (the form moved, or made anew).
bool isFormButton(HWND window) {
    if (window == sim::targetButton) return true;
    const sim::Window* form = simulated::findWindow(window);
    if (form == nullptr || form->processId != sim::targetProcessId) return false;
    for (const sim::Child& child : form->children) {
        if (child.handle == window) return child.className == u"Button";
    }
    return false;
}

}  // namespace

namespace simulated {

void formReceives(const INPUT* inputs, UINT count) {
    SimulatedSystem& s = state();
    if (!ofTargetProcess(s.foreground)) return;  // the input went to another program
    SimulatedSystem::FormInput input;
    input.kind = kindOf(inputs, count);
    input.sentAt = s.clock;
    if (input.kind == Kind::click) {
        const std::optional<POINT> point = pointMovedTo(inputs, count);
        input.onButton = point && isFormButton(windowAt(*point));
    }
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
    // A thread inside a handler (its paste asking Zorvel for the text) handles no more input, nor
    // one that answers a read before it takes the input queued.
    if (s.formInHandler || s.formReadAnswered) return;
    while (!s.formQueue.empty()) {
        SimulatedSystem::FormInput& input = s.formQueue.front();
        if (input.kind == Kind::tab && !input.leavePauseSet) {
            input.leavePauseSet = true;
            auto pause = s.leavingPauses.find(s.formStop);
            if (pause != s.leavingPauses.end() && !s.singleTextBox) {
                input.pauseMs = pause->second.first;
                input.answering = pause->second.second;
            }
        }
        const std::uint64_t comesTo = std::max(input.sentAt, s.formBusyUntil);
        if (input.pauseMs != 0) {
            s.formBusyUntil = comesTo + input.pauseMs;
            s.formBusyAnswering = input.answering;
            input.pauseMs = 0;
        }
        if (s.clock < std::max(comesTo, s.formBusyUntil)) return;
        // Its paste waits for the text, and all that comes after waits behind it.
        if (input.kind == Kind::paste && !fieldTakesNoPaste(s.formStop) && !s.managerReadDue &&
            textReadWaitsForZorvel()) {
            input.waitedForText = true;
            return;
        }
        const SimulatedSystem::FormInput handled = input;
        s.formQueue.pop_front();
        s.formInHandler = true;
        handle(handled);
        s.formInHandler = false;
        // A read sent meanwhile is answered as the paste's handler returns.
        if (s.formReadDue && handled.waitedForText) {
            s.formReadAnswered = true;
            return;
        }
    }
}

bool formThreadAnswers(HWND window, DWORD timeoutMs, std::uint64_t& blockedMs, bool read) {
    SimulatedSystem& s = state();
    const std::uint64_t startedAt = s.clock;
    blockedMs = 0;
    // Inside a handler the thread waits on a message of its own to Zorvel, and answers what is
    // sent to it meanwhile, the input it is handling not taken yet.
    if (s.formInHandler) return true;
    // SendMessageTimeout lets in what other threads send meanwhile: what waited for Zorvel's
    // thread is handled first.
    s.formReadDue = read;
    const SentMessagesHandled handled;
    formCatchUp();
    s.formReadDue = false;
    s.formReadAnswered = false;
    bool answered = !ofTargetProcess(window) || !busy() || s.formBusyAnswering;
    if (!answered) {
        // Blocks until the thread answers, or for the whole timeout. A thread whose pause ends
        // meanwhile answers first: its queued input waits for the next look at it.
        const std::uint64_t waited = std::min<std::uint64_t>(timeoutMs, s.formBusyUntil - s.clock);
        s.clock += waited;
        answered = !busy();
    }
    blockedMs = s.clock - startedAt;
    return answered;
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
void pauseFormLeavingStop(int stop, std::uint64_t ms, bool answering) {
    state().leavingPauses[stop] = {ms, answering};
}

}  // namespace sim

namespace sys {

bool threadAnswers(HWND window, DWORD timeoutMs) {
    SimulatedSystem& s = state();
    const std::size_t at = s.trace.size();
    {
        sim::Event& event = record(sim::Op::threadAnswers);
        event.window = window;
        event.value = timeoutMs;
    }
    std::uint64_t blockedMs = 0;
    const bool answered = simulated::formThreadAnswers(window, timeoutMs, blockedMs, false);
    if (s.tracing && at < s.trace.size()) s.trace[at].result = answered ? 1 : 0;
    if (sim::Step* step = simulated::noteStep(s, sim::StepKind::targetLook)) {
        step->window = window;
        step->answerLook = true;
        step->done = answered;
        step->ms = static_cast<UINT>(blockedMs);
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
