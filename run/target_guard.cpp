#include "run/target_guard.h"

#include <algorithm>
#include <cstdint>

#include "run/run_pace.h"
#include "system/system.h"

namespace {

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

bool samePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// A pixel that a moved window's corner and the offset add up to; far outside the desktop it is
// kept in range, and no window is found there.
LONG sum(LONG base, LONG from, LONG to) {
    const std::int64_t pixel = std::int64_t{base} + to - from;
    return static_cast<LONG>(std::clamp<std::int64_t>(pixel, INT32_MIN, INT32_MAX));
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

PlaceNote placeAt(POINT point) {
    PlaceNote place;
    const HWND window = sys::rootWindow(sys::windowFromPoint(point));
    if (window == nullptr) return place;
    place.window = window;
    place.processId = sys::windowProcessId(window);
    place.program = programOf(window, place.processId);
    if (!sys::windowTopLeft(window, place.windowTopLeft)) return {};
    // The control is the deepest child window there by where the child windows lie. Unlike the
    // window a click reaches (WindowFromPoint), a control disabled for now is found too: a button
    // greyed out at the capture and enabled once the form is filled is the same control.
    const HWND under = sys::childWindowAt(window, point);
    if (under != window) {
        place.hasControl = true;
        place.controlClass = sys::windowClassName(under);
        place.controlId = sys::controlId(under);
    }
    return place;
}

TTargetGuard::TTargetGuard(POINT first, POINT next, NotedPlaces noted, TUIController& clickFirst,
                           TUIController& clickNext)
    : first_{first, std::move(noted.first), &clickFirst, first},
      next_{next, std::move(noted.next), &clickNext, next},
      ownProcess_(sys::currentProcessId()) {}

void TTargetGuard::beforeSend(TUIController& batch) {
    if (&batch == first_.batch) {
        const POINT point = pointNow(first_);
        findTarget(point);
        aim(first_, point);
    } else if (&batch == next_.batch) {
        const POINT point = pointNow(next_);
        requireNextPosition(point);
        requireInFront();
        aim(next_, point);
    } else {
        requireInFront();
    }
}

// The noted window counts while it is there and shown; a handle that names another program's
// window now, or a window hidden away, leaves the recorded position.
POINT TTargetGuard::pointNow(const Click& click) {
    const PlaceNote& noted = click.noted;
    POINT topLeft{};
    if (noted.window == nullptr || !sys::isWindow(noted.window) ||
        sys::windowProcessId(noted.window) != noted.processId ||
        !sys::isWindowVisible(noted.window) || !sys::windowTopLeft(noted.window, topLeft)) {
        return click.recorded;
    }
    return {sum(click.recorded.x, noted.windowTopLeft.x, topLeft.x),
            sum(click.recorded.y, noted.windowTopLeft.y, topLeft.y)};
}

// Aimed anew only for another point: where the form stands as it stood, the batch is the one
// built at the start, record for record.
void TTargetGuard::aim(Click& click, POINT point) {
    if (samePoint(point, click.aimedAt)) return;
    fillClick(*click.batch, point.x, point.y);
    click.aimedAt = point;
}

void TTargetGuard::beforeClipboard() const { requireInFront(); }

DWORD TTargetGuard::requireRecordedProgram(HWND window) const {
    if (window == nullptr) stop(StopCause::targetMissing);
    const DWORD process = sys::windowProcessId(window);
    if (process == ownProcess_) stop(StopCause::targetHidden);
    if (!sameProgram(programOf(window, process), first_.noted.program))
        stop(StopCause::targetMissing);
    return process;
}

// Found again at every record: a form that opens a new window for each record is followed.
void TTargetGuard::findTarget(POINT point) {
    target_ = nullptr;
    targetProcess_ = 0;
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
    requireNotedControl(sys::childWindowAt(window, point), window, first_.noted);
    target_ = window;
    targetProcess_ = process;
}

void TTargetGuard::requireNextPosition(POINT point) const {
    const HWND window = sys::rootWindow(sys::windowFromPoint(point));
    if (window != target_) {
        requireRecordedProgram(window);
        // The recorded program's, but another of its windows.
        stop(StopCause::targetChanged);
    }
    requireNotedControl(sys::childWindowAt(window, point), window, next_.noted);
}

void TTargetGuard::requireInFront() const {
    if (target_ == nullptr || sys::foregroundWindow() != target_) stop(StopCause::targetChanged);
}
