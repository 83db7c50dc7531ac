// The coordinates of absolute pointer moves against the system's mapping back to pixels.
#include <gtest/gtest.h>

#include <cstdint>

#include "input/absolute_coordinates.h"

namespace {

// The system's mapping of a coordinate back to a pixel: origin + coordinate * size / 65536.
std::int64_t mappedBack(LONG coordinate, int origin, int size) {
    return origin + std::int64_t{coordinate} * size / 65536;
}

TEST(AbsoluteCoordinates, EveryPixelOfTheVirtualDesktopMapsBackOntoItself) {
    struct Span {
        int origin, size;
    };
    const Span spans[] = {{0, 1},    {-1, 2},        {-1080, 2160},   {-1280, 4800},
                          {0, 1023}, {-7680, 15360}, {-40000, 65535}, {-32768, 65536}};
    for (const Span& span : spans) {
        SCOPED_TRACE(std::to_string(span.origin) + " + " + std::to_string(span.size));
        int misses = 0;
        for (int pixel = span.origin; pixel < span.origin + span.size; ++pixel) {
            const LONG coordinate = virtualDeskCoordinate(pixel, span.origin, span.size);
            const bool exact = mappedBack(coordinate, span.origin, span.size) == pixel &&
                               coordinate >= 0 && coordinate <= 65535;
            if (!exact && ++misses <= 3) ADD_FAILURE() << pixel << " -> " << coordinate;
        }
        EXPECT_EQ(misses, 0);
    }
}

}  // namespace
