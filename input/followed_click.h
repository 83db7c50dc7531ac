// A click that follows the form it was recorded on. It goes to its recorded position's offset
// from where the window noted there stands now, so that it reaches the same field of a form that
// was moved; where that window is gone, hidden or another program's now (a form that opens a new
// window for each record), to the recorded position. Its batch is filled anew only for another
// point: where the form stands as it stood, the batch is the one built at the start.
#pragma once

#include <memory>

#include "input/Uicontroller.h"
#include "input/place_note.h"
#include "system/win_types.h"

class TFollowedClick {
public:
    // Its batch, a click at `recorded`, is built now. Throws as fillClick does.
    TFollowedClick(POINT recorded, PlaceNote noted);

    TUIController& batch() { return *batch_; }
    const PlaceNote& noted() const { return noted_; }
    // Where the click goes now, by where the noted window stands now.
    POINT pointNow() const;
    // Aims the batch at `point`, filling it anew only when it is aimed elsewhere. Returns false,
    // leaving the batch as it is, when the point lies off the desktop. Throws Exception when the
    // system reports a screen size of 0.
    [[nodiscard]] bool aimAt(POINT point);

private:
    POINT recorded_;
    PlaceNote noted_;
    std::unique_ptr<TUIController> batch_;
    POINT aimedAt_;
};
