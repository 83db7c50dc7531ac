// The outer size of the main window for the frames that systems draw: the layout's 488 x 157 as
// long as its client area holds every control with the 8-pixel margin, grown just enough if not.
#include <gtest/gtest.h>

#include <windows.h>

#include "forms/forms_win32.h"
#include "shell/Core.h"
#include "shell/core_layout.h"

namespace {

TEST(FormSize, KeepsTheLayoutsSizeUnlessTheFrameLeavesTooLittleRoom) {
    TApplication application;
    const TCore unbuilt(application);
    const FormLayout& layout = formLayout(unbuilt);
    struct Case {
        const char* frame;
        UINT dpi;
        SIZE frameAtLayoutDpi;
        SIZE frameAtDpi;
        SIZE outer;
    };
    // The controls reach 469 x 121 at 96 DPI (704 x 182 at 144): a client area of 477 x 129
    // (716 x 194) holds them with the margin.
    const Case cases[] = {
        {"Wine's", 96, {8, 27}, {8, 27}, {488, 157}},
        {"Windows 10's", 96, {16, 39}, {16, 39}, {493, 168}},
        {"exactly enough", 96, {11, 28}, {11, 28}, {488, 157}},
        {"one pixel short", 96, {12, 29}, {12, 29}, {489, 158}},
        {"short in width only", 96, {14, 20}, {14, 20}, {491, 157}},
        {"short in height only", 96, {4, 32}, {4, 32}, {488, 161}},
        {"Wine's", 144, {8, 27}, {10, 38}, {730, 233}},
        {"Windows 10's", 144, {16, 39}, {22, 53}, {738, 247}},
        {"Wine's", 120, {8, 27}, {10, 32}, {610, 195}},
        {"Windows 10's", 192, {16, 39}, {32, 72}, {986, 330}},
    };
    for (const Case& c : cases) {
        const SIZE outer = formOuterSize(layout, c.dpi, c.frameAtLayoutDpi, c.frameAtDpi);
        EXPECT_EQ(outer.cx, c.outer.cx) << c.frame << " frame at " << c.dpi;
        EXPECT_EQ(outer.cy, c.outer.cy) << c.frame << " frame at " << c.dpi;
    }
}

}  // namespace
