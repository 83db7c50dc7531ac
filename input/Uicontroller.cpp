#include "input/Uicontroller.h"

#include <string>

#include "base/exception.h"
#include "input/absolute_coordinates.h"
#include "system/system.h"
#include "text/message_text.h"
#include "texts_cp932.h"

namespace {

bool within(std::int32_t pixel, std::int64_t origin, std::int64_t size) {
    return pixel >= origin && pixel < origin + size;
}

// Where an absolute move to a screen pixel goes: its coordinates and the area they span, or off
// the desktop.
struct AbsoluteMove {
    bool onDesktop = false;
    LONG dx = 0;
    LONG dy = 0;
    DWORD span = 0;
};

// Throws Exception when the system reports a screen (or desktop) width or height of 0.
AbsoluteMove absoluteMoveTo(std::int32_t x, std::int32_t y) {
    const int width = sys::systemMetrics(SM_CXSCREEN);
    const int height = sys::systemMetrics(SM_CYSCREEN);
    // Without a screen size there is no position to move to; a batch that clicked into a corner
    // and carried on would enter records into whatever lies there.
    if (width == 0 || height == 0) {
        throw Exception(fromCp932(texts::screenSizeUnknown));
    }
    if (within(x, 0, width) && within(y, 0, height)) {
        return {true, primaryScreenCoordinate(x, width), primaryScreenCoordinate(y, height), 0};
    }
    // A point on another monitor: coordinates over the primary screen would put it at that
    // screen's edge, so they span the rectangle around all monitors instead.
    const int left = sys::systemMetrics(SM_XVIRTUALSCREEN);
    const int top = sys::systemMetrics(SM_YVIRTUALSCREEN);
    const int desktopWidth = sys::systemMetrics(SM_CXVIRTUALSCREEN);
    const int desktopHeight = sys::systemMetrics(SM_CYVIRTUALSCREEN);
    if (desktopWidth <= 0 || desktopHeight <= 0) {
        throw Exception(fromCp932(texts::screenSizeUnknown));
    }
    if (!within(x, left, desktopWidth) || !within(y, top, desktopHeight)) return {};
    return {true, virtualDeskCoordinate(x, left, desktopWidth),
            virtualDeskCoordinate(y, top, desktopHeight), MOUSEEVENTF_VIRTUALDESK};
}

}  // namespace

void TUIController::requireRoom(int records) const {
    if (cursor - inputs > capacity - records) {
        throw Exception(fromCp932(texts::inputBatchFull));
    }
}

void TUIController::addKey(std::uint16_t virtualKey, std::int32_t down) {
    requireRoom(1);
    cursor->type = INPUT_KEYBOARD;
    cursor->ki.wVk = virtualKey;
    // Looked up now: a later send keeps this scan code even if the keyboard layout changes.
    cursor->ki.wScan = static_cast<WORD>(sys::mapVirtualKey(virtualKey, MAPVK_VK_TO_VSC));
    cursor->ki.dwFlags = down != 0 ? 0 : KEYEVENTF_KEYUP;
    cursor->ki.time = 0;
    cursor->ki.dwExtraInfo = 0;
    ++cursor;
}

void TUIController::addMoveTo(std::int32_t x, std::int32_t y) {
    requireRoom(1);
    const AbsoluteMove move = absoluteMoveTo(x, y);
    // Off the desktop (a monitor unplugged or moved since the position was recorded): the
    // system would move the pointer to the desktop's edge and the run would click there.
    if (!move.onDesktop) throw Exception(fromCp932(texts::positionOffDesktop));
    cursor->type = INPUT_MOUSE;
    cursor->mi.dx = move.dx;
    cursor->mi.dy = move.dy;
    cursor->mi.mouseData = 0;
    cursor->mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | move.span;
    cursor->mi.time = 0;
    cursor->mi.dwExtraInfo = 0;
    ++cursor;
}

void TUIController::addLeftClick() {
    requireRoom(2);
    // No move flag: press and release happen wherever the pointer is by then.
    for (DWORD button : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
        cursor->type = INPUT_MOUSE;
        cursor->mi.dx = 0;
        cursor->mi.dy = 0;
        cursor->mi.mouseData = 0;
        cursor->mi.dwFlags = button;
        cursor->mi.time = 0;
        cursor->mi.dwExtraInfo = 0;
        ++cursor;
    }
}

UINT TUIController::send() {
    return sys::sendInput(count(), inputs, static_cast<int>(sizeof(INPUT)));
}

bool onDesktop(std::int32_t x, std::int32_t y) { return absoluteMoveTo(x, y).onDesktop; }

void fillClick(TUIController& batch, std::int32_t x, std::int32_t y) {
    batch.clear();
    batch.addMoveTo(x, y);
    batch.addLeftClick();
}
