#include "geometry.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop.h"

namespace e2e {
namespace {

constexpr UINT kLayoutDpi = 96;
constexpr SIZE kLayoutOuter{488, 157};
constexpr int kMargin = 8;

struct Placed {
    int id;
    RECT layout;  // left, top, width, height at 96 DPI
    bool label;
};

// Zorvel's layout at 96 DPI.
constexpr Placed kControls[] = {
    {kLabel1 + 0, {316, 20, 8, 12}, true},  {kLabel1 + 1, {396, 20, 8, 12}, true},
    {kLabel1 + 2, {316, 60, 8, 12}, true},  {kLabel1 + 3, {396, 60, 8, 12}, true},
    {kLabel1 + 4, {8, 20, 58, 12}, true},   {kLabel1 + 5, {8, 60, 58, 12}, true},
    {kLabel1 + 6, {8, 100, 58, 12}, true},  {kExec, {72, 88, 233, 33}, false},
    {kGetFirstXY, {72, 8, 233, 33}, false}, {kGetNextXY, {72, 48, 233, 33}, false},
    {kFirstX, {332, 16, 57, 20}, false},    {kFirstY, {412, 16, 57, 20}, false},
    {kNextX, {332, 56, 57, 20}, false},     {kNextY, {412, 56, 57, 20}, false},
};

int scaled(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), kLayoutDpi); }

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string rectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           sizeText(r.right - r.left, r.bottom - r.top);
}

bool within(LONG actual, int expected, int tolerance) {
    return std::abs(actual - expected) <= tolerance;
}

}  // namespace

SIZE frameOf(HWND zorvel, UINT dpi) {
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(zorvel, GWL_STYLE)),
                             FALSE, static_cast<DWORD>(GetWindowLongPtrW(zorvel, GWL_EXSTYLE)),
                             dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void checkGeometry(Checks& checks, HWND zorvel, UINT dpi) {
    const std::string at = " at " + std::to_string(dpi) + " DPI";
    checks.require(GetDpiForWindow(zorvel) == dpi,
                   "Zorvel's window reports " + std::to_string(dpi) + " DPI",
                   std::to_string(GetDpiForWindow(zorvel)));
    RECT outer{};
    GetWindowRect(zorvel, &outer);
    RECT client{};
    GetClientRect(zorvel, &client);
    const SIZE frame = frameOf(zorvel, dpi);
    checks.expect(
        (outer.right - outer.left) - client.right == frame.cx &&
            (outer.bottom - outer.top) - client.bottom == frame.cy,
        "the window's frame is the system's " + sizeText(frame.cx, frame.cy) + at,
        "window " + rectText(outer) + ", client " + sizeText(client.right, client.bottom));
    checks.expect(outer.left == 9 && outer.top == 9, "the window opens at 9,9", rectText(outer));

    const int tolerance = dpi == kLayoutDpi ? 0 : 1;
    std::vector<RECT> placed;
    int right = 0;
    int bottom = 0;
    for (const Placed& c : kControls) {
        const std::string name = "control " + std::to_string(c.id);
        HWND control = GetDlgItem(zorvel, c.id);
        if (!checks.expect(control != nullptr, name + " exists")) continue;
        const RECT r = rectInParent(control);
        placed.push_back(r);
        right = std::max<int>(right, r.right);
        bottom = std::max<int>(bottom, r.bottom);
        const RECT expected{scaled(c.layout.left, dpi), scaled(c.layout.top, dpi),
                            scaled(c.layout.left, dpi) + scaled(c.layout.right, dpi),
                            scaled(c.layout.top, dpi) + scaled(c.layout.bottom, dpi)};
        checks.expect(within(r.left, expected.left, tolerance) &&
                          within(r.top, expected.top, tolerance) &&
                          within(r.right - r.left, expected.right - expected.left, tolerance) &&
                          within(r.bottom - r.top, expected.bottom - expected.top, tolerance),
                      name + " at " + rectText(expected) + at, rectText(r));
        checks.expect(
            r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom,
            name + " lies whole inside the client area", rectText(r));
        if (c.label) {
            const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
            checks.expect((style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP, name + " never wraps");
        }
    }
    int overlaps = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        for (size_t j = i + 1; j < placed.size(); ++j) {
            RECT common{};
            if (IntersectRect(&common, &placed[i], &placed[j])) ++overlaps;
        }
    }
    checks.expect(overlaps == 0, "no two controls overlap", std::to_string(overlaps) + " pairs");

    // The layout's client area is what its outer size leaves inside this system's frame at 96 DPI,
    // scaled; the window grows only where the controls and their margin need more.
    const SIZE frameAtLayoutDpi = frameOf(zorvel, kLayoutDpi);
    const int margin = scaled(kMargin, dpi);
    const int neededWidth = right + margin;
    const int neededHeight = bottom + margin;
    const int width = std::max(scaled(kLayoutOuter.cx - frameAtLayoutDpi.cx, dpi), neededWidth);
    const int height = std::max(scaled(kLayoutOuter.cy - frameAtLayoutDpi.cy, dpi), neededHeight);
    checks.expect(client.right == width && client.bottom == height,
                  "the client area is " + sizeText(width, height) + ": the controls need " +
                      sizeText(neededWidth, neededHeight) + " with their margin",
                  sizeText(client.right, client.bottom));
}

}  // namespace e2e
