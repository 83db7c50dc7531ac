// The run's guard on the simulated desktop: every send and clipboard step goes to the window of
// the program STEP1 noted, found again at every record under the first position; whatever else
// happens on the desktop stops the run before its next send, with a notice that says why and how
// far it got. Also the keys the user holds, and sends the system refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "input/place_note.h"
#include "main_window_clipboard.h"
#include "run/entry_run.h"
#include "simulated/simulated_system.h"
#include "tests/common/expected_text.h"
#include "texts_utf16.h"
#include "trace_steps.h"

namespace {

using namespace trace_steps;

const std::string journal = "C:\\Zorvel\\journal.txt";
const std::string twoRecords = "3\t1\tA\tB\tC\r\n3\t1\tA\tB\tC\r\n";
const Steps record = recordSteps("T", JournalRecord{3, 1, "A", "B", "C"});

// Another program's window, and Zorvel's own main window.
const HWND chat = reinterpret_cast<HWND>(std::uintptr_t{0x900});
const sim::Window chatWindow{chat, 777, u"ChatWindow", u"C:\\Chat\\chat.exe", 0, 0, 400, 300};
const sim::Window zorvelWindow{
    owner, sim::zorvelProcessId, u"TCore", u"C:\\Zorvel\\Zorvel.exe", 250, 350, 488, 157};

// The target form as another program would tell its path.
void changeTargetPath(std::u16string path) {
    sim::Window form = sim::targetForm();
    form.imagePath = std::move(path);
    sim::addWindow(form);
    sim::setForegroundWindow(sim::targetWindow);
}

Steps firstSteps(std::size_t count) {
    return Steps(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(count));
}

class TargetGuard : public ::testing::Test {
protected:
    void SetUp() override {
        sim::reset();
        sim::setClipboardText("before the run");
        sim::addFile("C:\\Zorvel\\conf.txt", "T\r\n");
        sim::addFile(journal, twoRecords);
    }
};

// On the virtual clock a record takes 4900 ms from 2000 on: its click on the first position at
// +500, its first clipboard step at +1000, its last paste at +4400, its click on the next position
// at +4900.
TEST_F(TargetGuard, StopsBeforeTheNextSendWheneverTheTargetIsNotWhereItWas) {
    struct Case {
        const char* name;
        std::function<void()> disturb;
        Steps steps;  // up to the notice, which ends them
        std::string clipboard;
    };
    const Case cases[] = {
        {"another window in front at the first paste",
         [] {
             sim::at(2700, [] {
                 sim::addWindow(chatWindow);
                 sim::setForegroundWindow(chat);
             });
         },
         concat({initialWait, firstSteps(3), {warning(texts_utf16::stopTargetChanged, 0, true)}}),
         "before the run"},
        {"another window in front between two Down presses",
         [] { sim::afterSends(5, [] { sim::setForegroundWindow(chat); }); },
         concat({initialWait, firstSteps(9), {warning(texts_utf16::stopTargetChanged, 0, true)}}),
         "T"},
        {"another window in front just before the click on the next position",
         [] { sim::at(6800, [] { sim::setForegroundWindow(chat); }); },
         concat({initialWait, firstSteps(34), {warning(texts_utf16::stopTargetChanged, 0, true)}}),
         "C"},
        {"the target closed in the middle of a record",
         [] { sim::at(4200, [] { sim::removeWindow(sim::targetWindow); }); },
         concat({initialWait, firstSteps(15), {warning(texts_utf16::stopTargetChanged, 0, true)}}),
         "T"},
        {"another program's window under the first position at record 2",
         [] { sim::at(7000, [] { sim::addWindow(chatWindow); }); },
         concat({initialWait,
                 record,
                 {"wait 500"},
                 {warning(texts_utf16::stopTargetMissing, 1, false)}}),
         "C"},
        {"the target closed between two records",
         [] { sim::at(7000, [] { sim::removeWindow(sim::targetWindow); }); },
         concat({initialWait,
                 record,
                 {"wait 500"},
                 {warning(texts_utf16::stopTargetMissing, 1, false)}}),
         "C"},
        {"the target minimised between two records",
         [] {
             sim::at(7000, [] {
                 sim::setMinimized(sim::targetWindow, true);
                 sim::setForegroundWindow(nullptr);
             });
         },
         concat({initialWait,
                 record,
                 {"wait 500"},
                 {warning(texts_utf16::stopTargetMissing, 1, false)}}),
         "C"},
        {"Zorvel's own window over the next position",
         [] { sim::at(6000, [] { sim::addWindow(zorvelWindow); }); },
         concat({initialWait, firstSteps(34), {warning(texts_utf16::stopTargetHidden, 0, true)}}),
         "C"},
        {"Zorvel's own window over the first position",
         [] {
             sim::addWindow({owner, sim::zorvelProcessId, u"TCore", u"C:\\Zorvel\\Zorvel.exe", 9, 9,
                             488, 300});
         },
         concat({initialWait, firstSteps(1), {warning(texts_utf16::stopTargetHidden, 0, false)}}),
         "before the run"},
        {"another window of the same program under the next position",
         [] {
             sim::at(6000, [] {
                 sim::addWindow({chat, sim::targetProcessId, u"TargetForm",
                                 u"C:\\Target\\target.exe", 250, 350, 100, 100});
             });
         },
         concat({initialWait, firstSteps(34), {warning(texts_utf16::stopTargetChanged, 0, true)}}),
         "C"},
        {"a send the system refuses (a locked session)", [] { sim::refuseSendInput(4); },
         concat({initialWait,
                 firstSteps(7),
                 {"down -> refused", warning(texts_utf16::stopInputRefused, 0, true)}}),
         "T"},
        {"the first send refused", [] { sim::refuseSendInput(1); },
         concat({initialWait,
                 firstSteps(1),
                 {"click first -> refused", warning(texts_utf16::stopInputRefused, 0, false)}}),
         "before the run"},
        {"a target running as administrator",
         [] { sim::setIntegrityLevel(sim::targetProcessId, 0x3000); },
         concat({initialWait, firstSteps(1), {warning(texts_utf16::stopTargetElevated, 0, false)}}),
         "before the run"},
        {"Shift held during a wait", [] { sim::holdKeyDown(VK_SHIFT, 3200, 3350); },
         concat({initialWait,
                 firstSteps(6),
                 {"Shift cut the wait short", warning(texts_utf16::stopKeyHeld, 0, true)}}),
         "T"},
        {"the right Windows key held during the initial wait",
         [] { sim::holdKeyDown(VK_RWIN, 1000, 1150); },
         {"the right Windows key cut the wait short", warning(texts_utf16::stopKeyHeld, 0, false)},
         "before the run"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.disturb();
        runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
        EXPECT_TRUE(sameSteps(runSteps(), c.steps)) << c.name;
        EXPECT_EQ(sim::clipboardText(), c.clipboard) << c.name;
        EXPECT_EQ(sim::timerPeriodsHeld(), 0) << c.name;
    }
}

// What does not stop a run: a form that opens a new window for each record, a program whose path
// the system keeps to itself (its window class decides), a level that cannot be read, and the
// run's own keys that read as held down for a moment after their send.
TEST_F(TargetGuard, GoesOnWhereTheTargetIsTheRecordedProgramsWindow) {
    const HWND secondForm = reinterpret_cast<HWND>(std::uintptr_t{0x7b0});
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"a new form window for each record",
         [&] {
             // Right after the first record's click on the next position, its 19th send.
             sim::afterSends(19, [&] {
                 sim::removeWindow(sim::targetWindow);
                 sim::Window form = sim::targetForm();
                 form.handle = secondForm;
                 form.children[0].handle = reinterpret_cast<HWND>(std::uintptr_t{0x7b1});
                 form.children[1].handle = reinterpret_cast<HWND>(std::uintptr_t{0x7b2});
                 sim::addWindow(form);
                 sim::setForegroundWindow(secondForm);
             });
         }},
        {"the program's path not told", [] { changeTargetPath(u""); }},
        {"the path written in other letters", [] { changeTargetPath(u"c:\\TARGET\\Target.EXE"); }},
        {"the levels not readable",
         [] { sim::setIntegrityLevel(sim::targetProcessId, 0x3000, false); }},
        {"the same level", [] { sim::setIntegrityLevel(sim::targetProcessId, 0x2000); }},
        {"the run's own keys held for 40 ms after their send", [] { sim::setInjectedKeyLag(40); }},
        {"Shift held before the run only", [] { sim::holdKeyDown(VK_SHIFT, 0, 0); }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.arrange();
        runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
        EXPECT_TRUE(
            sameSteps(runSteps(), concat({initialWait, record, record, {"completion message"}})))
            << c.name;
    }
}

TEST_F(TargetGuard, AnotherProgramOrClassIsNotTheTarget) {
    for (const TargetProgram& program :
         {TargetProgram{u"C:\\Other\\target.exe", u"TargetForm"},
          TargetProgram{u"C:\\Target\\target.exe", u"OtherForm"}, TargetProgram{}}) {
        SetUp();
        NotedPlaces noted = target;
        noted.first.program = program;
        runEntry(owner, positions, noted, freshMemory(), main_window::freshClipboard(owner));
        EXPECT_TRUE(sameSteps(
            runSteps(),
            concat(
                {initialWait, {"wait 500"}, {warning(texts_utf16::stopTargetMissing, 0, false)}})));
    }
}

// STEP1 and STEP2 note the top-level window under the pointer, where it stands, its program, and
// the control there: a child window's class and ID, none on the window itself.
TEST_F(TargetGuard, WhatIsNotedUnderAPoint) {
    sim::addWindow(chatWindow);
    sim::moveWindow(chat, 1000, 600);
    sim::moveWindow(sim::targetWindow, 30, 40);
    const PlaceNote chatPlace = placeAt({1100, 700});
    EXPECT_EQ(chatPlace.window, chat);
    EXPECT_EQ(chatPlace.processId, 777u);
    EXPECT_EQ(chatPlace.program.path, u"C:\\Chat\\chat.exe");
    EXPECT_EQ(chatPlace.program.windowClass, u"ChatWindow");
    EXPECT_EQ(chatPlace.windowTopLeft.x, 1000);
    EXPECT_EQ(chatPlace.windowTopLeft.y, 600);
    EXPECT_FALSE(chatPlace.hasControl);

    const PlaceNote field = placeAt({130, 240});
    EXPECT_EQ(field.window, sim::targetWindow);
    EXPECT_EQ(field.processId, sim::targetProcessId);
    EXPECT_EQ(field.program.path, u"C:\\Target\\target.exe");
    EXPECT_EQ(field.program.windowClass, u"TargetForm");
    EXPECT_EQ(field.windowTopLeft.x, 30);
    EXPECT_EQ(field.windowTopLeft.y, 40);
    EXPECT_TRUE(field.hasControl);
    EXPECT_EQ(field.controlClass, u"Edit");
    EXPECT_EQ(field.controlId, 101);

    const PlaceNote background = placeAt({900, 900});
    EXPECT_EQ(background.window, sim::targetWindow);
    EXPECT_FALSE(background.hasControl);

    sim::removeWindow(sim::targetWindow);
    const PlaceNote none = placeAt({500, 500});
    EXPECT_EQ(none.window, nullptr);
    EXPECT_TRUE(none.program.path.empty() && none.program.windowClass.empty());
}

// Esc held while another program holds the clipboard: the run stops between two tries.
TEST_F(TargetGuard, EscIsLookedAtBetweenTheClipboardsTries) {
    sim::holdClipboardAtOpen(1, 1000000);
    sim::holdKeyDown(VK_ESCAPE, 3050, 3150);
    runEntry(owner, positions, target, freshMemory(), main_window::freshClipboard(owner));
    EXPECT_TRUE(
        sameSteps(runSteps(), concat({initialWait,
                                      firstSteps(3),
                                      {"clipboard tried 3 times, then Esc seen", "drop queued Esc",
                                       notice("notice", texts_utf16::userStopped, 0, true)}})));
    EXPECT_EQ(sim::now(), 3050u);
}

}  // namespace
