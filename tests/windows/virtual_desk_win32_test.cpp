// Absolute moves over the virtual desktop, as the system maps them back (under Wine: one monitor,
// where the virtual desktop is the primary screen).
#include <gtest/gtest.h>

#include <windows.h>

#include "input/absolute_coordinates.h"

namespace {

TEST(Win32VirtualDesk, EveryRecordedPixelIsWhereThePointerLands) {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    POINT before{};
    GetCursorPos(&before);
    int misses = 0;
    // Every column and every row, each once, paired so that both edges are included.
    const int count = width > height ? width : height;
    for (int i = 0; i < count; ++i) {
        const POINT pixel{left + i % width, top + (count - 1 - i) % height};
        INPUT move{};
        move.type = INPUT_MOUSE;
        move.mi.dx = virtualDeskCoordinate(pixel.x, left, width);
        move.mi.dy = virtualDeskCoordinate(pixel.y, top, height);
        move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
        ASSERT_EQ(SendInput(1, &move, sizeof move), 1u);
        POINT landed{};
        GetCursorPos(&landed);
        if ((landed.x != pixel.x || landed.y != pixel.y) && ++misses <= 3) {
            ADD_FAILURE() << pixel.x << "," << pixel.y << " landed on " << landed.x << ","
                          << landed.y;
        }
    }
    EXPECT_EQ(misses, 0) << "of " << count;
    SetCursorPos(before.x, before.y);
}

}  // namespace
