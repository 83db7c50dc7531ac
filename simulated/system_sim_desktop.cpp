// The simulated desktop: top-level windows and their child windows, the one in front, and the
// processes that own them.
#include <cstdint>
#include <string>
#include <vector>

#include "simulated/simulated_system.h"
#include "simulated/system_sim_state.h"
#include "system/system.h"

using simulated::findWindow;
using simulated::record;
using simulated::SimulatedSystem;
using simulated::state;

namespace simulated {

const sim::Window* findWindow(HWND handle) {
    for (const sim::Window& window : state().windows) {
        if (window.handle == handle) return &window;
        for (const sim::Child& child : window.children) {
            if (child.handle == handle) return &window;
        }
        // The form's fields past its type field have no place of their own on it; they belong to
        // whichever window of the form's program is there (one moved or made anew too).
        if (window.processId == sim::targetProcessId &&
            window.handle != sim::clipboardManagerWindow && isFormField(handle)) {
            return &window;
        }
    }
    return nullptr;
}

}  // namespace simulated

namespace {

// The desktop window: what lies under a point where no window is; it has no top-level window.
const HWND desktopWindow = reinterpret_cast<HWND>(std::uintptr_t{0x10010});

bool inside(POINT point, int left, int top, int width, int height) {
    return point.x >= left && point.x < left + width && point.y >= top && point.y < top + height;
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

}  // namespace

namespace simulated {

HWND windowAt(POINT point) {
    const auto& windows = state().windows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!it->visible || !inside(point, it->left, it->top, it->width, it->height)) continue;
        return childAt(*it, point, false);
    }
    return nullptr;
}

}  // namespace simulated

namespace sim {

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

}  // namespace sim

namespace sys {

HWND windowFromPoint(POINT point) {
    sim::Event& event = record(sim::Op::windowFromPoint);
    event.point = point;
    if (sim::Step* step = simulated::noteStep(state(), sim::StepKind::pointLook))
        step->point = point;
    const HWND found = simulated::windowAt(point);
    event.window = found != nullptr ? found : desktopWindow;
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
    simulated::noteStep(state(), sim::StepKind::frontLook);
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
    const SimulatedSystem::FormField* field = simulated::fieldOf(window);
    event.wideText = child != nullptr   ? child->className
                     : field != nullptr ? simulated::fieldClassName(*field)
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

}  // namespace sys
