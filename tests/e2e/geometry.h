// The main window's geometry as another program sees it, against the layout scaled to a DPI.
#pragma once

#include <windows.h>

#include "bench.h"

namespace e2e {

// The frame the system draws around a client area of Zorvel's window at `dpi`.
SIZE frameOf(HWND zorvel, UINT dpi);

// Every control at its layout place scaled to `dpi` (to the pixel at 96 DPI, within one pixel
// otherwise), inside the client area with the layout's 8-pixel margin scaled, no two overlapping,
// labels that never wrap; and the window at 9, 9, no larger than the layout's own client area
// scaled or the controls with their margin need, whichever is more.
void checkGeometry(Checks& checks, HWND zorvel, UINT dpi);

}  // namespace e2e
