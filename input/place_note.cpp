#include "input/place_note.h"

#include "system/system.h"

TargetProgram programOf(HWND window, DWORD process) {
    return {sys::processImagePath(process), sys::windowClassName(window)};
}

PlaceNote placeAt(POINT point) {
    PlaceNote place;
    const HWND window = sys::rootWindow(sys::windowFromPoint(point));
    if (window == nullptr) return place;
    place.window = window;
    place.processId = sys::windowProcessId(window);
    place.program = programOf(window, place.processId);
    if (!sys::windowTopLeft(window, place.windowTopLeft)) return {};
    // The control is the deepest child window there by where the child windows lie. Unlike the
    // window a click reaches (WindowFromPoint), a control disabled for now is found too: a button
    // greyed out at the capture and enabled once the form is filled is the same control.
    const HWND under = sys::childWindowAt(window, point);
    if (under != window) {
        place.hasControl = true;
        place.controlClass = sys::windowClassName(under);
        place.controlId = sys::controlId(under);
    }
    return place;
}
