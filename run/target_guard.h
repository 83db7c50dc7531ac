// Where the run's input goes. At every record the run finds the first program's window under the
// first click's point again, and each send of the record goes out only while that window is in
// front. Whatever else is found (another program's window, Zorvel's own, none, the target minimised
// or behind another window, another control under a click's point), the run stops before its next
// send. The guard only looks: where each click goes, the click itself tells (TFollowedClick).
#pragma once

#include "input/place_note.h"
#include "system/win_types.h"

class TTargetGuard {
public:
    // `program` is the one noted under the first position: each record's target must be its.
    explicit TTargetGuard(TargetProgram program);

    // Before the click on the first position, going to `point`, where `noted` was noted: the
    // top-level window there must be the noted program's, not Zorvel's own, not minimised; it is
    // the record's target (and, at the run's first record, it must not run at a higher integrity
    // level than Zorvel). The control there must be the noted one. Throws ERunStop otherwise.
    void beforeFirstClick(POINT point, const PlaceNote& noted);
    // Before the click on the next position: the window there must be the record's target, in
    // front, and the control there the noted one. Throws ERunStop otherwise.
    void beforeNextClick(POINT point, const PlaceNote& noted) const;
    // Before a send of keys, and before a clipboard step of a paste: the record's target must be
    // in front. Throws ERunStop otherwise.
    void beforeKeys() const { requireInFront(); }
    void beforeClipboard() const { requireInFront(); }
    // The record's target, found at its click on the first position (null before).
    HWND target() const { return target_; }

private:
    void requireInFront() const;
    // Throws for a window that is none, Zorvel's own, or another program's; returns its process.
    DWORD requireRecordedProgram(HWND window) const;

    TargetProgram program_;
    DWORD ownProcess_;
    HWND target_ = nullptr;
    bool levelCompared_ = false;
};
