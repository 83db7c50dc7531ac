// A batch of system input records, built once and handed to the system in one call as often as
// needed.
#pragma once

#include <cstdint>

#include "system/win_types.h"

class TUIController {
public:
    TUIController() : cursor(inputs) {}

    // Each append throws Exception, before writing anything, when the batch has no room for it.

    // down: non-zero for a key press, zero for a release.
    void addKey(std::uint16_t virtualKey, std::int32_t down);
    // An absolute pointer move to screen pixel (x, y): over the primary screen for a point on it,
    // over the virtual desktop for a point on another monitor. Throws Exception when the system
    // reports a screen (or desktop) width or height of 0, or when the point lies off the desktop.
    void addMoveTo(std::int32_t x, std::int32_t y);
    // A left-button press and release, wherever the pointer is.
    void addLeftClick();
    // All filled records, in one SendInput call; returns how many of them the system took.
    UINT send();
    // The number of filled records.
    UINT count() const { return static_cast<UINT>(cursor - inputs); }
    // Empties the batch, for filling it anew.
    void clear() { cursor = inputs; }

    static constexpr int capacity = 1000;

private:
    void requireRoom(int records) const;

    INPUT inputs[capacity];
    INPUT* cursor;
};

// Whether an absolute pointer move can reach screen pixel (x, y): it lies on the primary screen or
// on the virtual desktop of all monitors. Throws Exception when the system reports a screen (or
// desktop) width or height of 0.
bool onDesktop(std::int32_t x, std::int32_t y);

// Fills the batch anew with a click at screen pixel (x, y): an absolute pointer move there and a
// left click. Throws as addMoveTo does.
void fillClick(TUIController& batch, std::int32_t x, std::int32_t y);
