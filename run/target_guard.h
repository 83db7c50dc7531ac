// Where the run's input goes. STEP1 and STEP2 note, besides each position, the top-level window
// under it, where that window stood, its program, and the control the position lies on. Each click
// goes to its position's offset from where that window stands now, so that it follows a form that
// was moved; where that window is gone or hidden (a form that opens a new window for each record),
// to the recorded position. At every record the run finds the first program's window under the
// first click's point again, and each send of the record goes out only while that window is in
// front. Whatever else is found (another program's window, Zorvel's own, none, the target minimised
// or behind another window, another control under a click's point), the run stops before its next
// send.
#pragma once

#include <string>

#include "input/Uicontroller.h"
#include "system/win_types.h"

// The program of a top-level window: its executable's full path (empty where the system would not
// tell it) and the window's class.
struct TargetProgram {
    std::u16string path;
    std::u16string windowClass;
};

// What the capture notes under the pointer besides the position itself; never shown.
struct PlaceNote {
    TargetProgram program;
    HWND window = nullptr;  // the top-level window there; null where there was none
    // Its process: a closed window's handle that names another program's window later is not it.
    DWORD processId = 0;
    POINT windowTopLeft{};  // where the window's top-left corner stood, in screen pixels
    // The control under the position: a child window's class and control ID. A point on the
    // top-level window itself (a browser's page, a form's background) has none.
    bool hasControl = false;
    std::u16string controlClass;
    int controlId = 0;
};

// What STEP1 and STEP2 noted. Only the first's program is the target's.
struct NotedPlaces {
    PlaceNote first;
    PlaceNote next;
};

// The top-level window under the screen point, its program and the control there; nothing at all
// where there is no window.
PlaceNote placeAt(POINT point);

class TTargetGuard {
public:
    // `clickFirst` and `clickNext` are the run's two click batches, aimed at `first` and `next`,
    // and told apart from the others by who they are: before them the guard looks under the
    // points they go to, before any other batch it looks at the window in front.
    TTargetGuard(POINT first, POINT next, NotedPlaces noted, TUIController& clickFirst,
                 TUIController& clickNext);

    // Before the batch is sent. A click goes to its point as the noted window stands now, and its
    // batch is aimed anew only when that point is not the one it is aimed at. At the click on
    // the first position: the top-level window there must be the noted program's, not Zorvel's
    // own, not minimised; it is the record's target (and, at the run's first record, it must not
    // run at a higher integrity level than Zorvel). At the click on the next position: the window
    // there must be the record's target, in front. At either click the control there must be the
    // noted one. Before any other batch: the record's target must be in front. Throws ERunStop
    // otherwise, before the batch is touched.
    void beforeSend(TUIController& batch);
    // Before a clipboard step of a paste: the record's target must be in front.
    void beforeClipboard() const;
    // The record's target, found at its click on the first position (null before), and its
    // process.
    HWND target() const { return target_; }
    DWORD targetProcess() const { return targetProcess_; }

private:
    // One of the two clicks: the position recorded, what was noted there, its batch and the point
    // the batch is aimed at now.
    struct Click {
        POINT recorded;
        PlaceNote noted;
        TUIController* batch;
        POINT aimedAt;
    };

    static POINT pointNow(const Click& click);
    static void aim(Click& click, POINT point);
    void findTarget(POINT point);
    void requireNextPosition(POINT point) const;
    void requireInFront() const;
    // Throws for a window that is none, Zorvel's own, or another program's; returns its process.
    DWORD requireRecordedProgram(HWND window) const;

    Click first_;
    Click next_;
    DWORD ownProcess_;
    HWND target_ = nullptr;
    DWORD targetProcess_ = 0;
    bool levelCompared_ = false;
};
