// The main window built at 144 DPI, where the fonts can be read: run in a prefix whose LogPixels
// is 144 (ctest's e2e_high_dpi_window) and skipped at any other DPI.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "forms/forms_win32.h"
#include "shell/Core.h"
#include "shell/core_layout.h"
#include "texts_cp932.h"

namespace {

int systemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// One and a half times a layout value, to within a pixel either way.
void expectOneAndAHalf(LONG actual, int layout, const char* what) {
    EXPECT_LE(std::abs(actual - layout * 1.5), 1.0) << what << " " << actual << " for " << layout;
}

TEST(HighDpiWindow, ControlsAndFontsAreOneAndAHalfTimesTheLayout) {
    if (const int dpi = systemDpi(); dpi != 144)
        GTEST_SKIP() << "the system is at " << dpi << " DPI";
    TApplication application;
    application.Initialize();
    TCore* core = nullptr;
    application.CreateForm(core);
    ASSERT_NE(core, nullptr);
    HWND window = core->Handle();
    EXPECT_EQ(GetDpiForWindow(window), 144u);

    RECT outer{};
    GetWindowRect(window, &outer);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(outer.right - outer.left, 730);
    EXPECT_EQ(outer.bottom - outer.top, 233);
    EXPECT_EQ(client.right, 720);
    EXPECT_EQ(client.bottom, 195);

    std::vector<RECT> placed;
    for (const ControlLayout& layout : formLayout(*core).controls) {
        const TControl& control = layout.member.bind(*core);
        SCOPED_TRACE(layout.id);
        RECT r{};
        GetWindowRect(control.Handle(), &r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        placed.push_back(r);
        expectOneAndAHalf(r.left, layout.bounds.left, "left");
        expectOneAndAHalf(r.top, layout.bounds.top, "top");
        expectOneAndAHalf(r.right - r.left, layout.bounds.width, "width");
        expectOneAndAHalf(r.bottom - r.top, layout.bounds.height, "height");
        EXPECT_LE(r.right + 12, client.right) << "8 pixels of margin, scaled";
        EXPECT_LE(r.bottom + 12, client.bottom) << "8 pixels of margin, scaled";

        LOGFONTA font{};
        auto handle = reinterpret_cast<HGDIOBJ>(SendMessageA(control.Handle(), WM_GETFONT, 0, 0));
        ASSERT_NE(handle, nullptr);
        ASSERT_NE(GetObjectA(handle, sizeof font, &font), 0);
        EXPECT_EQ(font.lfHeight, -18);
        EXPECT_EQ(font.lfWeight, layout.font == ControlFont::bold ? FW_BOLD : FW_NORMAL);
        EXPECT_EQ(std::string(font.lfFaceName), texts::uiFontFace);
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        for (size_t j = i + 1; j < placed.size(); ++j) {
            RECT common{};
            EXPECT_FALSE(IntersectRect(&common, &placed[i], &placed[j])) << i << " and " << j;
        }
    }
}

}  // namespace
