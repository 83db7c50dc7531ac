#include "read_back_figure.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "system/system.h"

std::string readBackFigure(HWND field, int reads) {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    std::u16string text;
    for (int i = 0; i < reads; ++i) {
        LARGE_INTEGER start{};
        LARGE_INTEGER end{};
        QueryPerformanceCounter(&start);
        sys::ControlKind kind = sys::ControlKind::other;
        bool readOnly = false;
        DWORD selectionStart = 0;
        DWORD selectionEnd = 0;
        const bool read = sys::controlKind(field, 250, kind, readOnly) &&
                          sys::editText(field, 250, text, selectionStart, selectionEnd);
        QueryPerformanceCounter(&end);
        if (!read) return "read-back: the field did not answer";
        times.push_back(static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 /
                        static_cast<double>(frequency.QuadPart));
    }
    std::sort(times.begin(), times.end());
    char line[120];
    std::snprintf(line, sizeof line,
                  "read-back of one field: median %.3f ms of %d (from %.3f to %.3f)",
                  times[times.size() / 2], reads, times.front(), times.back());
    return line;
}
