#include "run/target_guard.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "run/run_stop.h"
#include "system/system.h"

namespace {

// Paths compare as Windows compares them, without regard to the case of ASCII letters: one program
// started by two differently written paths is the same.
bool samePath(std::u16string_view a, std::u16string_view b) {
    auto fold = [](char16_t c) {
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// Where the system would not tell a program's path, its window class alone decides.
bool sameProgram(const TargetProgram& a, const TargetProgram& b) {
    if (a.windowClass != b.windowClass) return false;
    return a.path.empty() || b.path.empty() || samePath(a.path, b.path);
}

[[noreturn]] void stop(StopCause cause) { throw ERunStop{cause}; }

// The control under the point: the same class and the same ID as noted, or none where none was.
void requireNotedControl(HWND under, HWND window, const PlaceNote& noted) {
    const bool hasControl = under != window;
    if (hasControl != noted.hasControl) stop(StopCause::fieldMissing);
    if (hasControl && (sys::windowClassName(under) != noted.controlClass ||
                       sys::controlId(under) != noted.controlId)) {
        stop(StopCause::fieldMissing);
    }
}

}  // namespace

TTargetGuard::TTargetGuard(TargetProgram program)
    : program_(std::move(program)), ownProcess_(sys::currentProcessId()) {}

DWORD TTargetGuard::requireRecordedProgram(HWND window) const {
    if (window == nullptr) stop(StopCause::targetMissing);
    const DWORD process = sys::windowProcessId(window);
    if (process == ownProcess_) stop(StopCause::targetHidden);
    if (!sameProgram(programOf(window, process), program_)) stop(StopCause::targetMissing);
    return process;
}

// Found again at every record: a form that opens a new window for each record is followed.
void TTargetGuard::beforeFirstClick(POINT point, const PlaceNote& noted) {
    target_ = nullptr;
    const HWND window = sys::rootWindow(sys::windowFromPoint(point));
    const DWORD process = requireRecordedProgram(window);
    if (sys::isMinimized(window)) stop(StopCause::targetMissing);
    // A program running at a higher level drops every input without a word: once per run, before
    // anything is sent. A level that cannot be read is no reason to stop.
    if (!levelCompared_) {
        levelCompared_ = true;
        DWORD targetLevel = 0;
        DWORD ownLevel = 0;
        if (sys::processIntegrityLevel(process, targetLevel) &&
            sys::processIntegrityLevel(ownProcess_, ownLevel) && targetLevel > ownLevel) {
            stop(StopCause::targetElevated);
        }
    }
    requireNotedControl(sys::childWindowAt(window, point), window, noted);
    target_ = window;
}

void TTargetGuard::beforeNextClick(POINT point, const PlaceNote& noted) const {
    const HWND window = sys::rootWindow(sys::windowFromPoint(point));
    if (window != target_) {
        requireRecordedProgram(window);
        // The recorded program's, but another of its windows.
        stop(StopCause::targetChanged);
    }
    requireNotedControl(sys::childWindowAt(window, point), window, noted);
    requireInFront();
}

void TTargetGuard::requireInFront() const {
    if (target_ == nullptr || sys::foregroundWindow() != target_) stop(StopCause::targetChanged);
}
