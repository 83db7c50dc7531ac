// The coordinates of an absolute pointer move, 0 to 65535 across the area they span.
#pragma once

#include <cstdint>

#include "system/win_types.h"

// Over the primary screen: unsigned 32-bit, factor 65535, divided by the size and truncated. A
// point of the primary screen lands on its pixel or one left of (above) it.
LONG primaryScreenCoordinate(std::int32_t pixel, int screenSize);

// Over the virtual desktop of all monitors, for a pixel with origin <= pixel < origin + size: the
// smallest coordinate that the system maps back (origin + coordinate * size / 65536, truncated)
// onto the pixel itself.
LONG virtualDeskCoordinate(std::int32_t pixel, int origin, int size);
