#include "run/target_guard.h"

#include "platform/system.h"
#include "run/run_pace.h"

namespace {

HWND topLevelAt(POINT point) { return sys::rootWindow(sys::windowFromPoint(point)); }

TargetProgram programOf(HWND window, DWORD process) {
    return {sys::processImagePath(process), sys::windowClassName(window)};
}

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

}  // namespace

TargetProgram programAt(POINT point) {
    const HWND window = topLevelAt(point);
    if (window == nullptr) return {};
    return programOf(window, sys::windowProcessId(window));
}

TTargetGuard::TTargetGuard(POINT first, POINT next, TargetProgram recorded,
                           const TUIController& clickFirst, const TUIController& clickNext)
    : first_(first),
      next_(next),
      recorded_(std::move(recorded)),
      clickFirst_(&clickFirst),
      clickNext_(&clickNext),
      ownProcess_(sys::currentProcessId()) {}

void TTargetGuard::beforeSend(const TUIController& batch) {
    if (&batch == clickFirst_) {
        findTarget();
    } else if (&batch == clickNext_) {
        requireNextPosition();
        requireInFront();
    } else {
        requireInFront();
    }
}

void TTargetGuard::beforeClipboard() const { requireInFront(); }

DWORD TTargetGuard::requireRecordedProgram(HWND window) const {
    if (window == nullptr) stop(StopCause::targetMissing);
    const DWORD process = sys::windowProcessId(window);
    if (process == ownProcess_) stop(StopCause::targetHidden);
    if (!sameProgram(programOf(window, process), recorded_)) stop(StopCause::targetMissing);
    return process;
}

// Found again at every record: a form that opens a new window for each record is followed.
void TTargetGuard::findTarget() {
    target_ = nullptr;
    const HWND window = topLevelAt(first_);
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
    target_ = window;
}

void TTargetGuard::requireNextPosition() const {
    const HWND window = topLevelAt(next_);
    if (window == target_) return;
    requireRecordedProgram(window);
    // The recorded program's, but another of its windows.
    stop(StopCause::targetChanged);
}

void TTargetGuard::requireInFront() const {
    if (target_ == nullptr || sys::foregroundWindow() != target_) stop(StopCause::targetChanged);
}
