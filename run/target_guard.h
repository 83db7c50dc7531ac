// Where the run's input goes. At every record the run finds the first program's window under the
// first click's point again, and each send of the record goes out only while that window is in
// front. Whatever else is found (another program's window, Zorvel's own, none, the target minimised
// or behind another window, another control under a click's point, a click's point off the
// desktop), the run stops before its next send. The two clicks follow the form they were recorded
// on (TFollowedClick); the guard checks where they go.
#pragma once

#include "input/Uicontroller.h"
#include "input/followed_click.h"
#include "input/place_note.h"
#include "system/win_types.h"

class TTargetGuard {
public:
    // `clickFirst` and `clickNext` are the run's two click batches, aimed at `first` and `next`,
    // and told apart from the others by who they are: before them the guard looks under the
    // points they go to, before any other batch it looks at the window in front.
    TTargetGuard(POINT first, POINT next, NotedPlaces noted, TUIController& clickFirst,
                 TUIController& clickNext);

    // Before the batch is sent. A click goes to its point as the noted window stands now. At the
    // click on the first position: the top-level window there must be the noted program's, not
    // Zorvel's own, not minimised; it is the record's target (and, at the run's first record, it
    // must not run at a higher integrity level than Zorvel). At the click on the next position:
    // the window there must be the record's target, in front. At either click the control there
    // must be the noted one, and the point on the desktop. Before any other batch: the record's
    // target must be in front. Throws ERunStop otherwise, before the batch is touched.
    void beforeSend(TUIController& batch);
    // Before a clipboard step of a paste: the record's target must be in front.
    void beforeClipboard() const;
    // The record's target, found at its click on the first position (null before), and its
    // process.
    HWND target() const { return target_; }
    DWORD targetProcess() const { return targetProcess_; }

private:
    void findTarget(POINT point);
    void requireNextPosition(POINT point) const;
    void requireInFront() const;
    // Throws for a window that is none, Zorvel's own, or another program's; returns its process.
    DWORD requireRecordedProgram(HWND window) const;

    TFollowedClick first_;
    TFollowedClick next_;
    DWORD ownProcess_;
    HWND target_ = nullptr;
    DWORD targetProcess_ = 0;
    bool levelCompared_ = false;
};
