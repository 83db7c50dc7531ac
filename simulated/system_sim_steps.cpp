// The run's steps as the simulated system sees them happen: its input decoded into clicks at
// pixels, keys and pastes; each open of the clipboard with what was stored in it; the pauses, the
// looks and the boxes. Recorded only while tracing is on.
#include <cstdint>
#include <optional>

#include "simulated/simulated_system.h"
#include "simulated/system_sim_state.h"

using simulated::SimulatedSystem;
using simulated::state;

namespace {

// Kept apart from the rest of the system's state, which every operation reaches.
struct StepLog {
    std::vector<sim::Step> steps;
    std::optional<std::size_t> openClipboard;  // the step of the OpenClipboard now open
};

StepLog& log() {
    static StepLog log;
    return log;
}

// The pixel a normalised absolute coordinate lands on. Over the primary screen the system maps
// coordinate c onto pixel ceil(c * size / 65535), which gives back every pixel p that was written
// as p * 65535 / size; over the virtual desktop it truncates c * size / 65536 from the desktop's
// edge.
std::int64_t primaryPixel(LONG coordinate, int size) {
    const std::int64_t pixel = (std::int64_t{coordinate} * size + 65534) / 65535;
    return pixel < size ? pixel : size - 1;
}
std::int64_t desktopPixel(LONG coordinate, int origin, int size) {
    return origin + std::int64_t{coordinate} * size / 65536;
}

// A record as the run's batches make every one of theirs: no timestamp, no extra information.
bool plain(const INPUT& input) {
    return input.type == INPUT_KEYBOARD
               ? input.ki.time == 0 && input.ki.dwExtraInfo == 0
               : input.mi.mouseData == 0 && input.mi.time == 0 && input.mi.dwExtraInfo == 0;
}

std::optional<POINT> movedTo(const INPUT& move) {
    if (move.type != INPUT_MOUSE || !plain(move)) return std::nullopt;
    const SimulatedSystem& s = state();
    constexpr DWORD absolute = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    if (move.mi.dwFlags == absolute) {
        return POINT{static_cast<LONG>(primaryPixel(move.mi.dx, s.screenWidth)),
                     static_cast<LONG>(primaryPixel(move.mi.dy, s.screenHeight))};
    }
    if (move.mi.dwFlags == (absolute | MOUSEEVENTF_VIRTUALDESK)) {
        const SimulatedSystem::Desktop desktop = s.virtualDesktop.value_or(
            SimulatedSystem::Desktop{0, 0, s.screenWidth, s.screenHeight});
        return POINT{static_cast<LONG>(desktopPixel(move.mi.dx, desktop.left, desktop.width)),
                     static_cast<LONG>(desktopPixel(move.mi.dy, desktop.top, desktop.height))};
    }
    return std::nullopt;
}

bool isButton(const INPUT& input, DWORD flags) {
    return input.type == INPUT_MOUSE && plain(input) && input.mi.dx == 0 && input.mi.dy == 0 &&
           input.mi.dwFlags == flags;
}

// A press (or release) of `virtualKey` with the scan code this keyboard has for it.
bool isKey(const INPUT& input, UINT virtualKey, bool down) {
    const auto& scanCodes = state().scanCodes;
    const auto scan = scanCodes.find(virtualKey);
    return input.type == INPUT_KEYBOARD && plain(input) && input.ki.wVk == virtualKey &&
           scan != scanCodes.end() && input.ki.wScan == scan->second &&
           input.ki.dwFlags == (down ? 0u : DWORD{KEYEVENTF_KEYUP});
}

}  // namespace

namespace simulated {

std::optional<POINT> pointMovedTo(const INPUT* inputs, UINT count) {
    for (UINT i = 0; i < count; ++i) {
        if (const std::optional<POINT> point = movedTo(inputs[i])) return point;
    }
    return std::nullopt;
}

sim::Step& addStep(sim::StepKind kind) {
    sim::Step& step = log().steps.emplace_back();
    step.kind = kind;
    step.at = state().clock;
    return step;
}

void clearSteps() {
    log().steps.clear();
    log().openClipboard.reset();
}

void noteSend(const INPUT* inputs, UINT count, bool taken) {
    sim::Step* step = noteStep(state(), sim::StepKind::send);
    if (step == nullptr) return;
    step->done = taken;
    if (count == 3 && isButton(inputs[1], MOUSEEVENTF_LEFTDOWN) &&
        isButton(inputs[2], MOUSEEVENTF_LEFTUP)) {
        if (const std::optional<POINT> point = movedTo(inputs[0])) {
            step->kind = sim::StepKind::click;
            step->point = *point;
            return;
        }
    }
    constexpr UINT control = VK_CONTROL;
    if (count == 4 && isKey(inputs[0], control, true) && isKey(inputs[1], 'V', true) &&
        isKey(inputs[2], control, false) && isKey(inputs[3], 'V', false)) {
        step->kind = sim::StepKind::paste;
        return;
    }
    if (count == 2 && inputs[0].type == INPUT_KEYBOARD &&
        isKey(inputs[0], inputs[0].ki.wVk, true) && isKey(inputs[1], inputs[0].ki.wVk, false)) {
        step->kind = sim::StepKind::key;
        step->key = inputs[0].ki.wVk;
        return;
    }
    step->inputs.assign(inputs, inputs + count);
}

void noteClipboardOpen(HWND owner, bool opened) {
    SimulatedSystem& s = state();
    sim::Step* step = noteStep(state(), sim::StepKind::clipboard);
    if (step == nullptr) return;
    step->window = owner;
    step->done = opened;
    step->codePage = s.ansiCodePage;
    step->locale = s.systemLocale;
    if (opened) log().openClipboard = log().steps.size() - 1;
}

void noteClipboardCall(const sim::Event& call) {
    SimulatedSystem& s = state();
    if (!s.tracing || !log().openClipboard) return;
    log().steps[*log().openClipboard].calls.push_back(
        {call.op, call.succeeded, call.value, call.text, call.describe()});
}

void noteClipboardClosed() {
    if (state().tracing && log().openClipboard) log().steps[*log().openClipboard].closed = true;
    log().openClipboard.reset();
}

void noteRendered(HWND window, UINT format) {
    sim::Step* step = noteStep(state(), sim::StepKind::rendered);
    if (step == nullptr) return;
    const sim::Window* reader = findWindow(window);
    step->window = window;
    step->process = reader != nullptr ? reader->processId : 0;
    step->format = format;
    const auto given = state().clipboard.find(format);
    step->done = given != state().clipboard.end();
    if (step->done) step->bytes = given->second;
}

}  // namespace simulated

namespace sim {

const std::vector<Step>& steps() { return log().steps; }

}  // namespace sim
