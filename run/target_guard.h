// Where the run's input goes. STEP1 notes which program owns the window under the pointer; at
// every record the run finds that program's window under the first position again, and each send
// of the record goes out only while that window is in front. Whatever else is found (another
// program's window, Zorvel's own, none, the target minimised or behind another window), the run
// stops before its next send.
#pragma once

#include <string>

#include "input/Uicontroller.h"
#include "platform/win_types.h"

// The program of a top-level window: its executable's full path (empty where the system would not
// tell it) and the window's class.
struct TargetProgram {
    std::u16string path;
    std::u16string windowClass;
};

// The program of the top-level window under the screen point; nothing at all where there is none.
TargetProgram programAt(POINT point);

class TTargetGuard {
public:
    // `clickFirst` and `clickNext` are the run's two click batches, told apart from the others by
    // who they are: before them the guard looks under the positions, before any other batch it
    // looks at the window in front.
    TTargetGuard(POINT first, POINT next, TargetProgram recorded, const TUIController& clickFirst,
                 const TUIController& clickNext);

    // Before the batch is sent. At the click on the first position: the top-level window there
    // must be the recorded program's, not Zorvel's own, not minimised; it is the record's target
    // (and, at the run's first record, it must not run at a higher integrity level than Zorvel).
    // At the click on the next position: the window there must be the record's target, in front.
    // Before any other batch: the record's target must be in front. Throws ERunStop otherwise.
    void beforeSend(const TUIController& batch);
    // Before a clipboard step of a paste: the record's target must be in front.
    void beforeClipboard() const;

private:
    void findTarget();
    void requireNextPosition() const;
    void requireInFront() const;
    // Throws for a window that is none, Zorvel's own, or another program's; returns its process.
    DWORD requireRecordedProgram(HWND window) const;

    POINT first_;
    POINT next_;
    TargetProgram recorded_;
    const TUIController* clickFirst_;
    const TUIController* clickNext_;
    DWORD ownProcess_;
    HWND target_ = nullptr;
    bool levelCompared_ = false;
};
