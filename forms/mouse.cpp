#include "forms/mouse.h"

#include "base/exception.h"
#include "system/system.h"

TMouse Mouse;

POINT TMouse::CursorPos() const {
    POINT position{};
    if (!sys::cursorPos(position)) RaiseLastOSError();
    return position;
}
