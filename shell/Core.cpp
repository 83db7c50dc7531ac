#include "shell/Core.h"

#include "forms/mouse.h"
#include "run/entry_run.h"
#include "text/int_to_str.h"

TCore* Core = nullptr;

void TCore::execClick(TObject*) {
    runEntry(Handle(), RecordedPositions{firstPosX, firstPosY, nextPosX, nextPosY}, noted, lastRun,
             Owner().Clipboard);
}

namespace {

// The position is read at the press: the user rests the pointer on the target and presses the
// focused button with Space or Enter. A failed read raises before anything is stored. The window,
// its program and the control under the pointer are noted with it.
void recordPointer(std::int32_t& x, std::int32_t& y, PlaceNote& place, TEdit& xBox, TEdit& yBox) {
    const POINT position = Mouse.CursorPos();
    x = position.x;
    y = position.y;
    place = placeAt(position);
    xBox.SetText(IntToStr(x));
    yBox.SetText(IntToStr(y));
}

}  // namespace

void TCore::getFirstXYClick(TObject*) {
    recordPointer(firstPosX, firstPosY, noted.first, firstX, firstY);
}

void TCore::getNextXYClick(TObject*) {
    recordPointer(nextPosX, nextPosY, noted.next, nextX, nextY);
}
