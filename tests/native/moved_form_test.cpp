// The clicks on a form that moved, on the simulated desktop: each goes to its position's offset
// from where the window noted under it stands now, or to the recorded position where that window
// is gone; either way only onto the control noted there, or the run stops before the click.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "input/place_note.h"
#include "main_window_clipboard.h"
#include "run/entry_run.h"
#include "simulated/simulated_system.h"
#include "texts_utf16.h"
#include "trace_steps.h"

namespace {

using namespace trace_steps;

HWND handle(std::uintptr_t value) { return reinterpret_cast<HWND>(value); }

const HWND form = handle(0x800);

// A form of 600 x 400 at 400, 300: the type field, a choice list and a text field one below the
// other, 34 pixels apart, and the button for one more record further down. `first` is the handle
// of its first child; the others follow.
sim::Window formAt(HWND window, int left, int top, std::uintptr_t first) {
    return {window,
            sim::targetProcessId,
            u"TargetForm",
            u"C:\\Target\\target.exe",
            left,
            top,
            600,
            400,
            false,
            {{handle(first), u"Edit", 101, 50, 20, 300, 24},
             {handle(first + 1), u"ComboBox", 102, 50, 54, 150, 24},
             {handle(first + 2), u"Edit", 104, 50, 88, 300, 24},
             {handle(first + 3), u"Button", 110, 50, 300, 200, 32}}};
}

// On the type field and on the button of the form where it stands at the capture.
constexpr RecordedPositions recorded{500, 330, 550, 616};

// One record whose clicks went to `first` and `next` ("click 500,330").
Steps recordClicking(const std::string& first, const std::string& next) {
    Steps steps;
    for (const std::string& step : recordSteps("T", JournalRecord{3, 1, "A", "B", "C"})) {
        if (step == "click first" || step == "click next") {
            steps.push_back(step == "click first" ? first : next);
        } else {
            steps.push_back(step);
        }
    }
    return steps;
}

// The record's steps up to its click on the type field, which is not sent.
Steps upToTheFirstClick() { return {"wait 500"}; }

// Its steps up to its click on the button, which is not sent.
Steps upToTheNextClick(const std::string& first) {
    Steps steps = recordClicking(first, "");
    steps.pop_back();
    return steps;
}

std::string fieldMissing(int entered, bool partLine) {
    return warning(texts_utf16::stopFieldMissing, entered, partLine);
}

std::string offDesktop(int entered, bool partLine) {
    return warning(texts_utf16::stopPositionOffDesktop, entered, partLine);
}

const Steps completed = {"completion message"};

// The completion message of a run with `fields` Tab stops it could not read back.
std::string completedUnchecked(int fields) {
    return "notice " + sim::utf8(std::u16string(texts_utf16::completion) + u"\n" +
                                 expected::message(texts_utf16::uncheckedFields,
                                                   expected::ascii(std::to_string(fields))));
}

class MovedForm : public ::testing::Test {
protected:
    void SetUp() override {
        sim::reset();
        sim::removeWindow(sim::targetWindow);
        sim::addWindow(formAt(form, 400, 300, 0x801));
        sim::setForegroundWindow(form);
        sim::setClipboardText("before the run");
        sim::addFile("C:\\Zorvel\\conf.txt", "T\r\n");
        sim::addFile("C:\\Zorvel\\journal.txt", "3\t1\tA\tB\tC\r\n3\t1\tA\tB\tC\r\n");
    }

    // STEP1 and STEP2 as the user does them, then the run of the two records.
    static Steps captureAndRun(const std::function<void()>& change,
                               TRunMemory& memory = freshMemory()) {
        const NotedPlaces noted{placeAt({recorded.firstPosX, recorded.firstPosY}),
                                placeAt({recorded.nextPosX, recorded.nextPosY})};
        change();
        runEntry(owner, recorded, noted, memory, main_window::freshClipboard(owner));
        return runSteps();
    }
};

// A record takes 4900 ms from 2000 on: its click on the type field at +500, on the button at +4900.
TEST_F(MovedForm, EachClickGoesToTheNotedFieldOrTheRunStops) {
    struct Case {
        const char* name;
        std::function<void()> change;
        Steps steps;  // every click with its point, up to the notice, which ends them
    };
    const Case cases[] = {
        {"where it was", [] {},
         concat({initialWait, recordClicking("click 500,330", "click 550,616"),
                 recordClicking("click 500,330", "click 550,616"), completed})},
        {"moved 200 px right before the run, the positions now beside it",
         [] { sim::moveWindow(form, 600, 300); },
         concat({initialWait, recordClicking("click 700,330", "click 750,616"),
                 recordClicking("click 700,330", "click 750,616"), completed})},
        {"moved 34 px up, the type field's position now on the choice list",
         [] { sim::moveWindow(form, 400, 266); },
         concat({initialWait, recordClicking("click 500,296", "click 550,582"),
                 recordClicking("click 500,296", "click 550,582"), completed})},
        {"moved between two records",
         [] { sim::at(7000, [] { sim::moveWindow(form, 300, 350); }); },
         concat({initialWait, recordClicking("click 500,330", "click 550,616"),
                 recordClicking("click 400,380", "click 450,666"), completed})},
        {"moved within a record and back between records",
         [] {
             sim::at(4000, [] { sim::moveWindow(form, 410, 320); });
             sim::at(7000, [] { sim::moveWindow(form, 400, 300); });
         },
         concat({initialWait, recordClicking("click 500,330", "click 560,636"),
                 recordClicking("click 500,330", "click 550,616"), completed})},
        {"a new window for each record, a little lower: still the type field",
         [] {
             sim::afterSends(19, [] {
                 sim::removeWindow(form);
                 sim::addWindow(formAt(handle(0x900), 400, 310, 0x901));
                 sim::setForegroundWindow(handle(0x900));
             });
         },
         concat({initialWait, recordClicking("click 500,330", "click 550,616"),
                 recordClicking("click 500,330", "click 550,616"), completed})},
        {"a new window for each record, the old one's handle given to another program's window",
         [] {
             sim::afterSends(19, [] {
                 sim::removeWindow(form);
                 sim::addWindow({form, 777, u"ChatWindow", u"C:\\Chat\\chat.exe", 0, 0, 300, 200});
                 sim::addWindow(formAt(handle(0x900), 400, 300, 0x901));
                 sim::setForegroundWindow(handle(0x900));
             });
         },
         concat({initialWait, recordClicking("click 500,330", "click 550,616"),
                 recordClicking("click 500,330", "click 550,616"), completed})},
        {"a new window for each record, 34 px higher: the choice list under the position",
         [] {
             sim::afterSends(19, [] {
                 sim::removeWindow(form);
                 sim::addWindow(formAt(handle(0x900), 400, 266, 0x901));
                 sim::setForegroundWindow(handle(0x900));
             });
         },
         concat({initialWait,
                 recordClicking("click 500,330", "click 550,616"),
                 upToTheFirstClick(),
                 {fieldMissing(1, false)}})},
        {"the type field and the text field swapped between two records",
         [] {
             sim::at(7000, [] {
                 sim::Window swapped = formAt(form, 400, 300, 0x801);
                 std::swap(swapped.children[0].top, swapped.children[2].top);
                 sim::addWindow(swapped);
                 sim::setForegroundWindow(form);
             });
         },
         concat({initialWait,
                 recordClicking("click 500,330", "click 550,616"),
                 upToTheFirstClick(),
                 {fieldMissing(1, false)}})},
        {"a button of another ID where the button was",
         [] {
             sim::at(4000, [] {
                 sim::Window changed = formAt(form, 400, 300, 0x801);
                 changed.children[3].id = 111;
                 sim::addWindow(changed);
                 sim::setForegroundWindow(form);
             });
         },
         concat({initialWait, upToTheNextClick("click 500,330"), {fieldMissing(0, true)}})},
        {"the form's background where the type field was",
         [] {
             sim::Window moved = formAt(form, 400, 300, 0x801);
             moved.children[0].left = 400;
             sim::addWindow(moved);
             sim::setForegroundWindow(form);
         },
         concat({initialWait, upToTheFirstClick(), {fieldMissing(0, false)}})},
        {"the noted window hidden and moved, another of the form shown where it was",
         [] {
             sim::setWindowVisible(form, false);
             sim::moveWindow(form, 600, 300);
             sim::addWindow(formAt(handle(0x900), 400, 300, 0x901));
             sim::setForegroundWindow(handle(0x900));
         },
         concat({initialWait, recordClicking("click 500,330", "click 550,616"),
                 recordClicking("click 500,330", "click 550,616"), completed})},
        {"the noted window hidden, another of the form shown 200 px right",
         [] {
             sim::setWindowVisible(form, false);
             sim::addWindow(formAt(handle(0x900), 600, 300, 0x901));
             sim::setForegroundWindow(handle(0x900));
         },
         concat({initialWait,
                 upToTheFirstClick(),
                 {warning(texts_utf16::stopTargetMissing, 0, false)}})},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_TRUE(sameSteps(captureAndRun(c.change), c.steps)) << c.name;
    }
}

// A form moved so far that a followed click would land off the desktop stops the run like the
// guard's other stops, before the click, with the count lines, and may be gone on from.
TEST_F(MovedForm, AClickFollowedOffTheDesktopStopsTheRun) {
    struct Case {
        const char* name;
        std::function<void()> change;
        Steps steps;
        bool stoppedEarly;
        std::size_t firstLineNotEntered;
    };
    const Case cases[] = {
        {"dragged off the left one of two monitors before the run",
         [] {
             sim::setVirtualDesktop(-1920, 0, 3840, 1080);
             sim::moveWindow(form, -2300, 300);
         },
         concat({initialWait, upToTheFirstClick(), {offDesktop(0, false)}}), false, 0},
        {"moved down past the screen's edge within a record",
         [] { sim::at(4000, [] { sim::moveWindow(form, 400, 800); }); },
         concat({initialWait, upToTheNextClick("click 500,330"), {offDesktop(0, true)}}), true, 1},
        {"moved right past the screen's edge between two records",
         [] { sim::at(7000, [] { sim::moveWindow(form, 1850, 300); }); },
         concat({initialWait,
                 recordClicking("click 500,330", "click 550,616"),
                 upToTheFirstClick(),
                 {offDesktop(1, false)}}),
         true, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        TRunMemory memory;
        EXPECT_TRUE(sameSteps(captureAndRun(c.change, memory), c.steps)) << c.name;
        EXPECT_EQ(memory.stoppedEarly, c.stoppedEarly) << c.name;
        EXPECT_EQ(memory.firstLineNotEntered, c.firstLineNotEntered) << c.name;
    }
}

// A button greyed out at STEP2, as a form does until its fields are filled, is the same control
// once it is enabled, though a click at it would have reached the form itself then.
TEST_F(MovedForm, AControlDisabledAtTheCaptureIsTheSameOnceEnabled) {
    sim::Window greyedOut = formAt(form, 400, 300, 0x801);
    greyedOut.children[3].enabled = false;
    sim::addWindow(greyedOut);
    sim::setForegroundWindow(form);
    const Steps steps = captureAndRun([] {
        sim::addWindow(formAt(form, 400, 300, 0x801));
        sim::setForegroundWindow(form);
    });
    EXPECT_TRUE(
        sameSteps(steps, concat({initialWait, recordClicking("click 500,330", "click 550,616"),
                                 recordClicking("click 500,330", "click 550,616"), completed})));
}

// A window without child windows, like a browser's page: nothing but the window and the offset
// to go by. The clicks follow it; a child window that appears under a point is not what was noted.
TEST_F(MovedForm, AWindowWithoutChildWindowsIsFollowedByItsOffset) {
    sim::Window page = formAt(form, 400, 300, 0x801);
    page.children.clear();
    struct Case {
        const char* name;
        std::function<void()> change;
        Steps steps;
    };
    const Case cases[] = {
        // Its fields are drawn, no windows of their own: entered, and counted as not read back.
        {"moved 200 px right and 34 px up", [] { sim::moveWindow(form, 600, 266); },
         concat({initialWait,
                 recordClicking("click 700,296", "click 750,582"),
                 recordClicking("click 700,296", "click 750,582"),
                 {completedUnchecked(7)}})},
        {"a child window under the first position",
         [&] {
             sim::Window withChild = page;
             withChild.children.push_back({handle(0x801), u"Edit", 101, 0, 0, 600, 100});
             sim::addWindow(withChild);
             sim::setForegroundWindow(form);
         },
         concat({initialWait, upToTheFirstClick(), {fieldMissing(0, false)}})},
    };
    for (const Case& c : cases) {
        SetUp();
        sim::addWindow(page);
        sim::setForegroundWindow(form);
        for (int stop = 0; stop < sim::formStops; ++stop) {
            sim::setField(stop, {.kind = sys::ControlKind::other});
        }
        EXPECT_TRUE(sameSteps(captureAndRun(c.change), c.steps)) << c.name;
    }
}

}  // namespace
