// How long one read-back of a field of the target form takes, measured from outside with the
// calls Zorvel's run makes after a paste: the field's kind, then its text and selection.
#pragma once

#include <windows.h>

#include <string>

// The median of `reads` read-backs of `field`, as a line for the scenario's output.
std::string readBackFigure(HWND field, int reads = 50);
