#include "input/absolute_coordinates.h"

// Unsigned on purpose: the records of points on the primary screen have always been computed
// this way, and stay exactly as they were.
LONG primaryScreenCoordinate(std::int32_t pixel, int screenSize) {
    const std::uint32_t product = static_cast<std::uint32_t>(pixel) * 65535u;
    return static_cast<LONG>(product / static_cast<std::uint32_t>(screenSize));
}

// The system's truncation maps every coordinate from ceil(offset * 65536 / size) up to the next
// pixel's onto this pixel; the smallest of them is the one that does for any size up to 65536.
LONG virtualDeskCoordinate(std::int32_t pixel, int origin, int size) {
    const std::int64_t offset = std::int64_t{pixel} - origin;
    return static_cast<LONG>((offset * 65536 + size - 1) / size);
}
