#include "input/followed_click.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "system/system.h"

namespace {

bool samePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// A pixel that a moved window's corner and the offset add up to; far outside the desktop it is
// kept in range, and no window is found there.
LONG sum(LONG base, LONG from, LONG to) {
    const std::int64_t pixel = std::int64_t{base} + to - from;
    return static_cast<LONG>(std::clamp<std::int64_t>(pixel, INT32_MIN, INT32_MAX));
}

}  // namespace

TFollowedClick::TFollowedClick(POINT recorded, PlaceNote noted)
    : recorded_(recorded),
      noted_(std::move(noted)),
      batch_(std::make_unique<TUIController>()),
      aimedAt_(recorded) {
    fillClick(*batch_, recorded.x, recorded.y);
}

// The noted window counts while it is there and shown; a handle that names another program's
// window now, or a window hidden away, leaves the recorded position.
POINT TFollowedClick::pointNow() const {
    POINT topLeft{};
    if (noted_.window == nullptr || !sys::isWindow(noted_.window) ||
        sys::windowProcessId(noted_.window) != noted_.processId ||
        !sys::isWindowVisible(noted_.window) || !sys::windowTopLeft(noted_.window, topLeft)) {
        return recorded_;
    }
    return {sum(recorded_.x, noted_.windowTopLeft.x, topLeft.x),
            sum(recorded_.y, noted_.windowTopLeft.y, topLeft.y)};
}

bool TFollowedClick::aimAt(POINT point) {
    if (samePoint(point, aimedAt_)) return true;
    // Asked before the batch is emptied: a click that cannot go there leaves it as it was.
    if (!onDesktop(point.x, point.y)) return false;
    fillClick(*batch_, point.x, point.y);
    aimedAt_ = point;
    return true;
}
