#include "shell/Core.h"

#include "platform/int_to_str.h"
#include "platform/mouse.h"
#include "run/entry_run.h"

TCore* Core = nullptr;

void TCore::execClick(TObject*) {
    runEntry(Handle(), RecordedPositions{firstPosX, firstPosY, nextPosX, nextPosY}, firstProgram,
             lastRun);
}

namespace {

// The position is read at the press: the user rests the pointer on the target and presses the
// focused button with Space or Enter. A failed read raises before anything is stored. The program
// under the pointer is noted with it.
void recordPointer(std::int32_t& x, std::int32_t& y, TargetProgram& program, TEdit& xBox,
                   TEdit& yBox) {
    const POINT position = Mouse.CursorPos();
    x = position.x;
    y = position.y;
    program = programAt(position);
    xBox.SetText(IntToStr(x));
    yBox.SetText(IntToStr(y));
}

}  // namespace

void TCore::getFirstXYClick(TObject*) {
    recordPointer(firstPosX, firstPosY, firstProgram, firstX, firstY);
}

void TCore::getNextXYClick(TObject*) {
    recordPointer(nextPosX, nextPosY, nextProgram, nextX, nextY);
}
