// The end-to-end driver, run under Wine on the same desktop as the programs it starts:
//
//   zorvel_e2e_driver SCENARIO ZORVEL-EXE TARGET-FORM-EXE [FOLDER | HOLDER-EXE]
//
// The scenarios, what each checks and which take HOLDER-EXE (zorvel_e2e_holder.exe) or FOLDER are
// in the table `scenarios` at the end of this file; run the driver without arguments to list
// them.
//
// Exit code 0 when every check held.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "bench.h"
#include "desktop.h"
#include "geometry.h"
#include "holder_client.h"
#include "read_back.h"
#include "read_back_figure.h"
#include "slow_form.h"
#include "steps.h"
#include "test_data.h"

namespace e2e {
namespace {

std::string rectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// A failure is never followed by the completion message.
void expectNoFurtherBox(Checks& checks, Bench& bench, std::string_view what) {
    checks.expect(
        !waitFor([&] { return findMessageBox(bench.zorvelProcessId()) != nullptr; }, 1500),
        "no completion message after " + std::string(what));
}

// Nothing of a run that stopped before its first record reaches the target or the clipboard.
void expectNothingSent(Checks& checks, Bench& bench, std::string_view marker, std::string_view what,
                       size_t recordsBefore = 0) {
    checks.expect(bench.records().size() == recordsBefore,
                  std::string(what) + ": no record entered");
    checks.expect(windowText(bench.targetControl(kTypeField)).value_or("?").empty(),
                  std::string(what) + ": the type field is untouched");
    checks.expectBytes(clipboardText().value_or("(none)"), marker,
                       std::string(what) + ": the clipboard is unchanged");
}

bool samePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// The user's own key press, from the driver: the key down for `holdMs`.
void holdKey(WORD virtualKey, DWORD holdMs) {
    INPUT key{};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = virtualKey;
    SendInput(1, &key, sizeof key);
    Sleep(holdMs);
    key.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &key, sizeof key);
}

void checkWindow(Checks& checks, Bench& bench) {
    HWND core = bench.zorvel();
    checks.expectText(windowTextWide(core).value_or(L"?"), "Zorvel", "window caption");
    RECT frame{};
    GetWindowRect(core, &frame);
    checks.expect(frame.left == 9 && frame.top == 9 && frame.right - frame.left == 488 &&
                      frame.bottom - frame.top == 157,
                  "window at 9,9 488x157", rectText(frame));
    const LONG_PTR exStyle = GetWindowLongPtrA(core, GWL_EXSTYLE);
    const LONG_PTR style = GetWindowLongPtrA(core, GWL_STYLE);
    checks.expect((exStyle & WS_EX_TOPMOST) != 0, "window is top-most");
    constexpr LONG_PTR frameStyle =
        WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    checks.expect((style & frameStyle) == frameStyle,
                  "sizeable frame with system menu, minimise and maximise boxes");
    checks.expect(!IsZoomed(core) && !IsIconic(core), "window in its normal state");

    struct Control {
        int id;
        const char* className;
        RECT rect;  // left, top, width, height
        std::string_view caption;
    };
    const Control controls[] = {
        {kLabel1 + 0, "Static", {316, 20, 8, 12}, "X"},
        {kLabel1 + 1, "Static", {396, 20, 8, 12}, "Y"},
        {kLabel1 + 2, "Static", {316, 60, 8, 12}, "X"},
        {kLabel1 + 3, "Static", {396, 60, 8, 12}, "Y"},
        {kLabel1 + 4, "Static", {8, 20, 58, 12}, "STEP1 >>"},
        {kLabel1 + 5, "Static", {8, 60, 58, 12}, "STEP2 >>"},
        {kLabel1 + 6, "Static", {8, 100, 58, 12}, "STEP3 >>"},
        {kExec, "Button", {72, 88, 233, 33}, e2e::execCaption},
        {kGetFirstXY, "Button", {72, 8, 233, 33}, e2e::getFirstXYCaption},
        {kGetNextXY, "Button", {72, 48, 233, 33}, e2e::getNextXYCaption},
        {kFirstX, "Edit", {332, 16, 57, 20}, ""},
        {kFirstY, "Edit", {412, 16, 57, 20}, ""},
        {kNextX, "Edit", {332, 56, 57, 20}, ""},
        {kNextY, "Edit", {412, 56, 57, 20}, ""},
    };
    for (const Control& c : controls) {
        const std::string name = "control " + std::to_string(c.id);
        HWND control = bench.zorvelControl(c.id);
        if (!checks.expect(control != nullptr, name + " exists")) continue;
        checks.expect(_stricmp(classNameOf(control).c_str(), c.className) == 0,
                      name + " is a " + c.className, classNameOf(control));
        const RECT r = rectInParent(control);
        checks.expect(r.left == c.rect.left && r.top == c.rect.top &&
                          r.right - r.left == c.rect.right && r.bottom - r.top == c.rect.bottom,
                      name + " at " +
                          rectText({c.rect.left, c.rect.top, c.rect.left + c.rect.right,
                                    c.rect.top + c.rect.bottom}),
                      rectText(r));
        checks.expectText(windowTextWide(control).value_or(L"?"), c.caption, name + " caption");
        checks.expect(IsWindowVisible(control) != 0, name + " is visible");
    }

    // The focus starts on the first capture button; Tab cycles the three buttons only.
    checks.require(bringToFront(core), "Zorvel's window becomes the active window");
    checks.expect(focusIn(core) == bench.zorvelControl(kGetFirstXY),
                  "the focus starts on the STEP1 button");
    for (int expected : {kGetNextXY, kExec, kGetFirstXY}) {
        HWND before = focusIn(core);
        tapKey(VK_TAB);
        waitFor([&] { return focusIn(core) != before; }, 2000);
        checks.expect(focusIn(core) == bench.zorvelControl(expected),
                      "Tab moves the focus to button " + std::to_string(expected));
    }
}

// The window, its controls and keys; every precondition message in a run of its own; an empty
// journal up to the completion message.
void checkWindowAndMessages(Checks& checks, Bench& bench) {
    checkWindow(checks, bench);

    const std::string marker = "e2e clipboard marker";
    checks.ensure(putClipboardText(marker), "put a marker on the clipboard");

    bench.pressExec();
    expectBox(checks, bench, Box::message, "nothing recorded", texts::errorCaption,
              texts::stepOneNotDone);
    expectNothingSent(checks, bench, marker, "nothing recorded");

    // The top-left pixel records 0, 0, which still counts as not recorded.
    checks.expect(bench.recordPosition(kGetFirstXY, POINT{0, 0}),
                  "STEP1 recorded at the top-left pixel");
    bench.pressExec();
    expectBox(checks, bench, Box::message, "STEP1 at 0, 0", texts::errorCaption,
              texts::stepOneNotDone);

    checks.require(bench.recordPosition(kGetFirstXY, bench.typeFieldPoint()), "STEP1 recorded");
    bench.pressExec();
    expectBox(checks, bench, Box::message, "STEP2 missing", texts::errorCaption,
              texts::stepTwoNotDone);
    checks.expect(windowText(bench.zorvelControl(kNextX)).value_or("?").empty(),
                  "STEP1 leaves the STEP2 boxes empty");

    checks.require(bench.recordPosition(kGetNextXY, bench.enterOneMorePoint()), "STEP2 recorded");
    const POINT first = bench.typeFieldPoint();
    checks.expect(
        windowText(bench.zorvelControl(kFirstX)).value_or("?") == std::to_string(first.x) &&
            windowText(bench.zorvelControl(kFirstY)).value_or("?") == std::to_string(first.y),
        "STEP2 leaves the STEP1 boxes as they were");
    bench.pressExec();
    expectBox(checks, bench, Box::message, "no files", texts::errorCaption, texts::journalMissing);

    const std::wstring folderAsJournal = bench.pathOf("journal.txt");
    CreateDirectoryW(folderAsJournal.c_str(), nullptr);
    bench.pressExec();
    expectBox(checks, bench, Box::message, "a folder named journal.txt", texts::errorCaption,
              texts::journalMissing);
    RemoveDirectoryW(folderAsJournal.c_str());

    bench.writeFile("journal.txt", journal());
    bench.pressExec();
    expectBox(checks, bench, Box::message, "no conf.txt", texts::errorCaption,
              texts::settingsMissing);

    bench.writeFile("conf.txt", "");
    bench.pressExec();
    expectBox(checks, bench, Box::message, "empty conf.txt", texts::errorCaption,
              texts::settingsInvalid);
    expectNothingSent(checks, bench, marker, "after the precondition messages");

    // An empty journal: the completion message after the initial wait, nothing entered.
    bench.writeFile("conf.txt", settings());
    bench.writeFile("journal.txt", "");
    const ULONGLONG start = GetTickCount64();
    bench.pressExec();
    expectBox(checks, bench, Box::message, "empty journal", texts::noticeCaption, texts::completion,
              kRunSetupMs + kMarginMs);
    const double seconds = secondsSince(start);
    checks.expect(seconds >= kRunSetupMs / 1000.0, "the empty run waits its 2 s",
                  std::to_string(seconds) + " s");
    expectNothingSent(checks, bench, marker, "empty journal");
}

int runWindow(Checks& checks, const Programs& programs) {
    Bench bench(programs, "window", checks);
    bench.startTarget();
    bench.startZorvel();
    checkWindowAndMessages(checks, bench);
    checks.expect(bench.closeZorvel() == "0", "closing the window ends Zorvel with exit code 0");
    return checks.failures();
}

int runEntry(Checks& checks, const Programs& programs) {
    Bench bench(programs, "entry", checks);
    prepareRun(bench, journal());
    checks.ensure(putClipboardText("e2e clipboard marker"), "put a marker on the clipboard");
    enterJournal(checks, bench, 0, 3);
    expectRecords(checks, bench.records(), journalRecords());
    expectAfterRun(checks, bench, e2e::thirdText3);
    std::printf("  %s\n", readBackFigure(bench.targetControl(kTypeField)).c_str());
    return checks.failures();
}

// Journals with a line that is no record. The journal is checked whole before anything is sent:
// the first such line ends the run there, named in the exception display, with no countdown, no
// input and the clipboard untouched. The mended journal is then entered in full.
struct BadJournal {
    const char* what;
    std::string journal;
    std::wstring field;  // as the message must show it
    size_t line;
};

int runBadLine(Checks& checks, const Programs& programs) {
    Bench bench(programs, "bad-line", checks);
    prepareRun(bench, journalBadThirdLine());
    const std::string marker = "e2e clipboard marker";
    checks.ensure(putClipboardText(marker), "put a marker on the clipboard");

    const BadJournal cases[] = {
        {"a count in full-width digits in line 3", journalBadThirdLine(),
         fromCodePage(e2e::badCount, 932), 3},
        {"a second count \"3x\" in line 2",
         journalLine1() + journalLine({"0", "3x", e2e::firstText2, e2e::secondText2}) +
             journalLine3(),
         L"3x", 2},
        // The first bad line is named, not the last.
        {"an empty line 4 before a bad count in line 5",
         journal() + "\r\n" + journalLine({"x", "1", "a", "b", "c"}), L"", 4},
    };
    for (const BadJournal& bad : cases) {
        const std::string what(bad.what);
        bench.writeFile("journal.txt", bad.journal);
        POINT pointer{};
        GetCursorPos(&pointer);
        CaptionWatch watch(bench.zorvel());
        bench.pressExec();
        if (waitFor([&] { return findMessageBox(bench.zorvelProcessId()) != nullptr; },
                    kBoxTimeoutMs, 5)) {
            std::printf("  %s: the message came %.3f s after the press\n", bad.what,
                        preciseSeconds() - bench.execPressedAt());
        }
        expectBox(checks, bench, Box::exceptionDisplay, what, "Zorvel",
                  badLineMessage(bad.field, bad.line));
        expectNoFurtherBox(checks, bench, what);
        expectNothingSent(checks, bench, marker, what);
        POINT after{};
        GetCursorPos(&after);
        checks.expect(samePoint(pointer, after), what + ": the pointer has not moved");
        expectCaptions(checks, watch.stop(), {L"Zorvel"}, bench.execPressedAt(),
                       what + ": the caption stays \"Zorvel\", no countdown begins");
    }

    // A run that sent nothing leaves nothing to go on from: no question, the whole journal.
    bench.writeFile("journal.txt", journalMendedThirdLine());
    enterJournal(checks, bench, 0, 3);
    expectRecords(checks, bench.records(), mendedRecords());
    expectAfterRun(checks, bench, "x");
    return checks.failures();
}

// Another program holds journal.txt, then conf.txt, open for writing. Each start shows the open
// error with the file's full path and sends nothing; once the file is let go, the next start
// enters the journal.
int runFileHeld(Checks& checks, const Programs& programs) {
    Bench bench(programs, "file-held", checks);
    prepareRun(bench, journalLine1());
    std::string clipboard = "e2e clipboard marker";
    checks.ensure(putClipboardText(clipboard), "put a marker on the clipboard");

    const std::string entered = journalRecords()[0];
    for (const std::string name : {"journal.txt", "conf.txt"}) {
        const std::wstring path = bench.pathOf(name);
        const std::string what = name + " held open";
        const size_t before = bench.records().size();
        {
            Holder holder(bench, programs.holderExe);
            checks.require(holder.holdFile(path), "another program holds " + name + " open");
            POINT pointer{};
            GetCursorPos(&pointer);
            bench.pressExec();
            expectBox(checks, bench, Box::exceptionDisplay, what, "Zorvel", cannotOpenFile(path));
            expectNoFurtherBox(checks, bench, what);
            expectNothingSent(checks, bench, clipboard, what, before);
            POINT after{};
            GetCursorPos(&after);
            checks.expect(samePoint(pointer, after), what + ": the pointer has not moved");
            checks.require(holder.release(), "the other program lets " + name + " go");
        }
        // The window still works, and the file is read again now that it is free.
        enterJournal(checks, bench, before, 1);
        expectRecords(checks, bench.records(), std::vector<std::string>(before + 1, entered));
        clipboard = e2e::thirdText1;
    }
    expectAfterRun(checks, bench, e2e::thirdText1);
    return checks.failures();
}

// The file name that Zorvel joins to its folder with a backslash, also after the one that ends the
// root of a drive: at Y:\ its journal is "Y:\\journal.txt".
std::wstring zorvelsPath(const Bench& bench, std::wstring_view name) {
    return bench.folderWide() + L"\\" + std::wstring(name);
}

// Zorvel in a folder whose path the ANSI code page cannot spell: the tests for its files find
// them, the open error names the path exactly, and a run enters the journal.
void checkFolder(Checks& checks, const Programs& programs, Bench& bench) {
    std::printf("  Zorvel in %s\n", toCodePage(bench.folderWide(), CP_UTF8).c_str());
    prepareRun(bench, journalLine1());
    const std::string clipboard = "e2e clipboard marker";
    checks.ensure(putClipboardText(clipboard), "put a marker on the clipboard");

    // journal.txt is found: the message is the one of the missing conf.txt.
    bench.removeFile("conf.txt");
    bench.pressExec();
    expectBox(checks, bench, Box::message, "no conf.txt", texts::errorCaption,
              texts::settingsMissing);
    bench.writeFile("conf.txt", settings());

    {
        const std::string what = "journal.txt held open";
        Holder holder(bench, programs.holderExe);
        checks.require(holder.holdFile(bench.pathOf("journal.txt")),
                       "another program holds journal.txt open");
        bench.pressExec();
        expectBox(checks, bench, Box::exceptionDisplay, what, "Zorvel",
                  cannotOpenFile(zorvelsPath(bench, L"journal.txt")));
        expectNoFurtherBox(checks, bench, what);
        expectNothingSent(checks, bench, clipboard, what);
        checks.require(holder.release(), "the other program lets journal.txt go");
    }
    enterJournal(checks, bench, 0, 1);
    expectRecords(checks, bench.records(), {journalRecords()[0]});
}

// Zorvel's folder in the first part; 𠮷 is a surrogate pair. The drive is the one that the test
// registration maps, with `e2e-prefix make --drive`, to a Unix folder of the same name.
constexpr wchar_t kUnicodeFolderName[] = L"𠮷田 한국";
constexpr wchar_t kMappedDrive[] = L"Y:\\";

// The names in a folder whose path ends in a backslash (UTF-8, one space between); nullopt when
// it cannot be read.
std::optional<std::string> namesIn(const wchar_t* folder) {
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((std::wstring(folder) + L"*").c_str(), &entry);
    // The root of a drive has no "." and "..": empty, it has no entry at all.
    if (search == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) return "";
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string names;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        names += (names.empty() ? "" : " ") + toCodePage(name, CP_UTF8);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
}

// Zorvel in a folder named in characters outside code page 932 (and any other ANSI code page),
// then at the root of a drive mapped to such a folder, where its folder ends in a backslash.
int runUnicodeFolder(Checks& checks, const Programs& programs) {
    // The second place is checked also when the first stops part-way.
    try {
        Bench bench(programs, "unicode-folder", checks, {.subfolder = kUnicodeFolderName});
        checkFolder(checks, programs, bench);
    } catch (const Checks::Abort& abort) {
        std::printf("  stopped in that folder: %s\n", abort.what());
    }

    const DWORD attributes = GetFileAttributesW(kMappedDrive);
    const bool mapped =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    checks.require(mapped, "the drive " + toCodePage(kMappedDrive, CP_UTF8) + " exists",
                   mapped ? "" : "is the prefix made with e2e-prefix make --drive?");
    {
        Bench bench(programs, "unicode-folder-drive", checks, {.existing = kMappedDrive});
        checkFolder(checks, programs, bench);
    }
    const auto left = namesIn(kMappedDrive);
    checks.expect(left.has_value() && left->empty(),
                  "the drive's root stays, without the files the scenario made there",
                  left.value_or("it cannot be read"));
    return checks.failures();
}

// What the user does in the target after a run stopped part-way: discards the partial record.
void clearForm(Bench& bench) {
    setWindowText(bench.targetControl(kTypeField), "");
    for (int choice : {kChoice1, kChoice2}) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(bench.targetControl(choice), CB_SETCURSEL, 0, 0, SMTO_ABORTIFHUNG, 3000,
                            &result);
    }
    for (int text = kText3; text < kText3 + 6; ++text) setWindowText(bench.targetControl(text), "");
}

// The holder watches the partition field and takes the clipboard as soon as the partition text
// has landed there. Zorvel's next clipboard step, the put of the second text, follows
// about 500 ms later (a Tab and a 500 ms wait) and tries to open it until about 725 ms. A hold
// until 600 ms after the text ends inside those tries with about 100 ms to spare on either side;
// a hold until 2500 ms outlasts them by well over a second.
constexpr DWORD kBriefHoldMs = 600;
constexpr DWORD kLongHoldMs = 2500;
constexpr long long kTakeMs = 150;  // the holder's reaction, far below the 500 ms before the step

std::string holdText(const ClipboardHold& hold) {
    return "taken " + std::to_string(hold.openMs) + " ms after the text, held " +
           std::to_string(hold.heldMs) + " ms, changed " + std::to_string(hold.changeMs) +
           " ms after its release";
}

std::string twoRecordJournal() { return journalLine1() + journalLine2(); }

int runClipboardHeldBriefly(Checks& checks, const Programs& programs) {
    Bench bench(programs, "clipboard-held-briefly", checks);
    prepareRun(bench, twoRecordJournal());

    Holder holder(bench, programs.holderExe);
    holder.holdClipboard(bench.targetControl(kText4), 1, kBriefHoldMs);
    enterJournal(checks, bench, 0, 2);
    checks.require(holder.release(), "the other program has let the clipboard go");
    const auto hold = holder.clipboardHold();
    checks.require(hold.has_value(), "the other program held the clipboard in the first record");
    std::printf("  the hold: %s\n", holdText(*hold).c_str());
    checks.expect(hold->openMs <= kTakeMs, "the clipboard was taken before Zorvel's next step",
                  holdText(*hold));
    // Zorvel retries every 25 ms: it takes the clipboard at once when it was waiting for it.
    checks.expect(hold->changeMs >= 0 && hold->changeMs <= 75,
                  "Zorvel was waiting for the clipboard when it was let go", holdText(*hold));
    expectRecords(checks, bench.records(), {journalRecords()[0], journalRecords()[1]});
    expectAfterRun(checks, bench, "");
    return checks.failures();
}

int runClipboardHeld(Checks& checks, const Programs& programs) {
    Bench bench(programs, "clipboard-held", checks);
    prepareRun(bench, twoRecordJournal());
    const std::vector<std::string> records = journalRecords();

    {
        Holder holder(bench, programs.holderExe);
        holder.holdClipboard(bench.targetControl(kText4), 2, kLongHoldMs);
        const ULONGLONG start = GetTickCount64();
        bench.pressExec();
        checks.require(bench.waitForRecords(1, kRunSetupMs + kRecordMs + kMarginMs),
                       "the first record arrives");
        checks.require(holder.held(kRecordMs + kMarginMs),
                       "another program holds the clipboard in the second record");
        expectBox(checks, bench, Box::exceptionDisplay, "the held clipboard", "Zorvel",
                  texts::clipboardCannotOpen, kLongHoldMs + kMarginMs);
        std::printf("  wall time of the run (1 record, then the error): %.1f s\n",
                    secondsSince(start));
        expectNoFurtherBox(checks, bench, "the error");
        checks.require(holder.release(), "the other program lets the clipboard go");
        const auto hold = holder.clipboardHold();
        checks.require(hold.has_value(), "the other program reports its hold");
        std::printf("  the hold: %s\n", holdText(*hold).c_str());
        checks.expect(hold->openMs <= kTakeMs, "the clipboard was taken before Zorvel's next step",
                      holdText(*hold));
        checks.expect(hold->changeMs < 0, "Zorvel did not touch the clipboard after its release",
                      holdText(*hold));
    }
    // The first record in full; of the second, what the steps up to the partition text entered.
    expectRecords(checks, bench.records(), {records[0]});
    checks.expectBytes(formFields(bench), record("0", "3", e2e::firstText2, "", ""),
                       "the second record stands entered up to the partition text");
    checks.expectBytes(clipboardText().value_or("(none)"), texts::partition,
                       "the clipboard holds the partition text, Zorvel's last put");

    // The window still works: with the clipboard free and the partial record discarded in the
    // target, the next press offers to go on from line 2 (an error in the middle counts as a
    // stop); Yes enters it, and the form holds each record once.
    clearForm(bench);
    enterJournal(checks, bench, 1, 1, Resume{2, IDYES});
    expectRecords(checks, bench.records(), {records[0], records[1]});
    expectAfterRun(checks, bench, "");
    return checks.failures();
}

// The frame of Windows 10 and 11, 8, 31, 8, 8 at 96 DPI, leaves 472 x 118 of 488 x 157: the
// start button would lose 3 pixels. The window grows just enough for the controls and margin.
int runFrame(Checks& checks, const Programs& programs) {
    Bench bench(programs, "frame", checks);
    bench.startZorvel();
    const SIZE frame = frameOf(bench.zorvel(), 96);
    checks.require(frame.cx == 16 && frame.cy == 39, "the prefix draws a frame of 16x39 at 96 DPI",
                   std::to_string(frame.cx) + "x" + std::to_string(frame.cy));
    checkGeometry(checks, bench.zorvel(), 96);
    RECT outer{};
    GetWindowRect(bench.zorvel(), &outer);
    checks.expect(outer.right - outer.left == 493 && outer.bottom - outer.top == 168,
                  "the window is 493x168", rectText(outer));
    return checks.failures();
}

// At 144 DPI Wine tells every window so and does not virtualise coordinates: the window scales
// itself, and the positions it records and clicks are the pointer's physical ones.
int runHighDpi(Checks& checks, const Programs& programs) {
    Bench bench(programs, "high-dpi", checks);
    bench.writeFile("conf.txt", settings());
    bench.writeFile("journal.txt", journalLine1());
    bench.startTarget();
    bench.startZorvel();
    checkGeometry(checks, bench.zorvel(), 144);
    RECT outer{};
    GetWindowRect(bench.zorvel(), &outer);
    RECT client{};
    GetClientRect(bench.zorvel(), &client);
    checks.expect(outer.right - outer.left == 730 && outer.bottom - outer.top == 233 &&
                      client.right == 720 && client.bottom == 195,
                  "the window is 730x233 with a client area of 720x195",
                  rectText(outer) + ", client " + std::to_string(client.right) + "x" +
                      std::to_string(client.bottom));
    // The edit boxes show exactly the points the pointer was put on.
    bench.recordBothPositions();
    enterJournal(checks, bench, 0, 1);
    expectRecords(checks, bench.records(), {journalRecords()[0]});
    expectAfterRun(checks, bench, e2e::thirdText1);
    return checks.failures();
}

// Every byte the clipboard holds in `format` (the block may be rounded up); nullopt when none.
std::optional<std::string> clipboardBytes(UINT format) {
    if (!waitFor([] { return OpenClipboard(nullptr) != 0; }, 2000, 5)) return std::nullopt;
    std::optional<std::string> bytes;
    if (HANDLE data = GetClipboardData(format)) {
        if (const char* locked = static_cast<const char*>(GlobalLock(data))) {
            bytes = std::string(locked, GlobalSize(data));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return bytes;
}

// The last text of a run as it stays on the clipboard: its bytes, its Unicode text, the system's
// locale, and the marks that keep clipboard history, the cloud clipboard and monitors off it.
void expectMarkedText(Checks& checks, std::string_view text) {
    const std::string bytes(text);
    const std::string ansi = clipboardBytes(CF_TEXT).value_or("");
    checks.expectBytes(ansi.substr(0, ansi.find('\0')), bytes, "CF_TEXT holds the last text");

    std::wstring expected(bytes.size() + 1, L'\0');
    const int length = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()),
                                           expected.data(), static_cast<int>(expected.size()));
    expected.resize(static_cast<size_t>(std::max(length, 0)));
    const std::string unicode = clipboardBytes(CF_UNICODETEXT).value_or("");
    std::wstring stored(reinterpret_cast<const wchar_t*>(unicode.data()),
                        unicode.size() / sizeof(wchar_t));
    stored.resize(std::wcslen(stored.c_str()));
    checks.expect(stored == expected, "CF_UNICODETEXT holds the last text from code page 932",
                  toUtf8(bytes));

    const std::string locale = clipboardBytes(CF_LOCALE).value_or("");
    LCID storedLocale = 0;
    if (locale.size() >= sizeof storedLocale)
        std::memcpy(&storedLocale, locale.data(), sizeof storedLocale);
    checks.expect(storedLocale == GetSystemDefaultLCID(), "CF_LOCALE holds the system's locale",
                  std::to_string(storedLocale));

    for (const wchar_t* mark : {L"ExcludeClipboardContentFromMonitorProcessing",
                                L"CanIncludeInClipboardHistory", L"CanUploadToCloudClipboard"}) {
        const std::optional<std::string> data = clipboardBytes(RegisterClipboardFormatW(mark));
        const std::string name = toUtf8(std::string(mark, mark + std::wcslen(mark)));
        checks.expect(data.has_value() && data->size() >= sizeof(DWORD) &&
                          data->substr(0, sizeof(DWORD)) == std::string(sizeof(DWORD), '\0'),
                      "the clipboard holds " + name + " as a DWORD 0");
    }
}

// Ends the clipboard listener and prints what it saw.
ClipboardListening endListening(Checks& checks, Holder& holder) {
    checks.require(holder.release(), "the clipboard listener ends");
    const auto listening = holder.clipboardListening();
    checks.require(listening.has_value(), "the clipboard listener reports what it saw");
    std::printf("  the listener: %d changes, %d skipped as marked, %d held, %d found it open\n",
                listening->changes, listening->skipped, listening->held, listening->busy);
    return *listening;
}

// A clipboard listener, like Windows' clipboard history, holds the clipboard for a while after
// every change that is not marked to be excluded. Unmarked, most pastes would meet it and arrive
// empty; marked, the listener stays off and every record arrives whole.
constexpr DWORD kListenerHoldMs = 100;

int runClipboardListener(Checks& checks, const Programs& programs) {
    Bench bench(programs, "clipboard-listener", checks);
    prepareRun(bench, journal());

    Holder holder(bench, programs.holderExe);
    checks.require(holder.listenToClipboard(kListenerHoldMs), "a clipboard listener is running");
    enterJournal(checks, bench, 0, 3);
    const ClipboardListening listening = endListening(checks, holder);
    // Each record puts five texts on the clipboard; every one of them is marked.
    checks.expect(listening.skipped >= 15, "the listener skipped every text put on the clipboard",
                  std::to_string(listening.skipped) + " skipped");
    expectRecords(checks, bench.records(), journalRecords());
    expectAfterRun(checks, bench, e2e::thirdText3);
    expectMarkedText(checks, e2e::thirdText3);
    return checks.failures();
}

// A listener that decides on each change when it is told of it, before it opens the clipboard,
// waits for the clipboard while another program has it, and holds it without looking again. Told
// of a clipboard emptied without marks in an open of its own, it decides to hold, gets the
// clipboard once the marked text has been put there in the next open, and holds it just as the
// target's Ctrl+V arrives: that field is pasted empty. (Measured with an emptying without marks:
// the listener held the clipboard in 5 of 6 runs of three records, and a field was lost in 3 of
// them.) Marks on the emptied clipboard are not enough while the put follows in a second open at
// once: told of the emptying, the listener looks just as that open has emptied the clipboard
// again (1 hold in 27 changes). Only a run that puts each text in one open, every change marked,
// keeps it off.
constexpr DWORD kEagerListenerHoldMs = 120;

int runClipboardListenerEager(Checks& checks, const Programs& programs) {
    Bench bench(programs, "clipboard-listener-eager", checks);
    prepareRun(bench, journal());

    Holder holder(bench, programs.holderExe);
    checks.require(holder.listenToClipboardEagerly(kEagerListenerHoldMs),
                   "a clipboard listener that decides before it opens is running");
    enterJournal(checks, bench, 0, 3);
    const ClipboardListening listening = endListening(checks, holder);
    checks.expect(listening.changes >= 15,
                  "the listener was told of every text put on the clipboard",
                  std::to_string(listening.changes) + " changes");
    checks.expect(listening.held == 0, "the listener held the clipboard for none of the changes",
                  std::to_string(listening.held) + " held");
    expectRecords(checks, bench.records(), journalRecords());
    expectAfterRun(checks, bench, e2e::thirdText3);
    return checks.failures();
}

// The form's fields as a stopped run leaves them: the type text, the two choices' indices, the
// text fields given from Tab stop 3 on, the rest empty.
std::string fieldsUpTo(std::string_view first, std::string_view second,
                       const std::vector<std::string_view>& texts) {
    std::vector<std::string_view> fields{e2e::typeText, first, second};
    fields.insert(fields.end(), texts.begin(), texts.end());
    fields.resize(9, "");
    return join(fields, "\t");
}

constexpr DWORD kQuietMs = 5000;

// After a stop's notice has been closed (or what `after` says): the form stands as the run left it
// (`fields`, and `recordCount` records stored), the clipboard holds `lastPut`, and nothing more
// arrives, nor any other message of Zorvel's, in the next 5 s.
void expectNothingMore(Checks& checks, Bench& bench, const std::string& fields,
                       std::string_view fieldsWhat, std::string_view lastPut, size_t recordCount,
                       std::string_view after = "the notice is closed") {
    checks.expectBytes(formFields(bench), fields, fieldsWhat);
    checks.expectBytes(clipboardText().value_or("(none)"), lastPut,
                       "the clipboard holds Zorvel's last put, \"" + toUtf8(lastPut) + "\"");
    const bool moved = waitFor(
        [&] {
            return bench.records().size() != recordCount || formFields(bench) != fields ||
                   findMessageBox(bench.zorvelProcessId()) != nullptr;
        },
        kQuietMs, 100);
    checks.expect(!moved, "nothing more arrives in the 5 s after " + std::string(after));
}

// The user presses Esc in the second record, just after the partition text has landed: Zorvel
// sees it within its wait before the second text and stops there.
constexpr DWORD kEscHoldMs = 150;      // a quick press, as a user's
constexpr DWORD kStopNoticeMs = 1000;  // looked at every 15 ms: the notice comes well within this

int runEscStop(Checks& checks, const Programs& programs) {
    Bench bench(programs, "esc-stop", checks);
    prepareRun(bench, journal());
    const std::vector<std::string> records = journalRecords();

    // Esc in the initial wait, with Zorvel's own window still in front: the key goes to Zorvel's
    // queue, and must not close the notice that the run then shows. Nothing has been sent, so
    // the next press asks nothing.
    {
        bench.pressExec();
        Sleep(500);
        holdKey(VK_ESCAPE, kEscHoldMs);
        const auto box = waitForMessageBox(bench.zorvelProcessId(), kStopNoticeMs);
        checks.require(box.has_value(), "Esc in the initial wait: the notice appears");
        checks.expect(!waitFor([&] { return !IsWindow(box->window); }, 1000),
                      "Esc in the initial wait: the notice stays until the user closes it");
        expectBox(checks, bench, Box::message, "Esc in the initial wait", texts::noticeCaption,
                  stopNotice(0, std::nullopt));
        checks.expect(bench.records().empty() &&
                          windowText(bench.targetControl(kTypeField)).value_or("?").empty(),
                      "Esc in the initial wait: nothing entered");
    }

    {
        Holder holder(bench, programs.holderExe);
        holder.pressEscape(bench.targetControl(kText4), 2, kEscHoldMs);
        bench.pressExec();
        checks.require(bench.waitForRecords(1, kRunSetupMs + kRecordMs + kMarginMs),
                       "the first record arrives");
        checks.require(holder.held(kRecordMs + kMarginMs),
                       "the user presses Esc in the second record");
        const ULONGLONG pressed = GetTickCount64();
        expectBox(checks, bench, Box::message, "the stop notice", texts::noticeCaption,
                  stopNotice(1, 2), kStopNoticeMs);
        std::printf("  the notice came %.3f s after the press was confirmed\n",
                    secondsSince(pressed));
        checks.require(holder.release(), "the helper has let Esc go");
        const auto pressMs = holder.keyPressMs();
        checks.require(pressMs.has_value(), "the helper reports its press");
        checks.expect(*pressMs <= kTakeMs, "Esc went down within the wait after the partition text",
                      std::to_string(*pressMs) + " ms after the text");
    }
    // The first record in full; of the second, what the steps up to the partition text entered.
    expectNothingMore(checks, bench, fieldsUpTo("0", "3", {e2e::firstText2, texts::partition}),
                      "the second record stands entered up to the partition text", texts::partition,
                      1);
    expectRecords(checks, bench.records(), {records[0]});

    // The partial record discarded in the target, the start button pressed with both files as
    // they were: Zorvel asks first. Cancel sends nothing and begins no countdown.
    clearForm(bench);
    {
        CaptionWatch watch(bench.zorvel());
        bench.pressExec();
        answerResumeQuestion(checks, bench, 2, IDCANCEL);
        expectNothingMore(checks, bench, clearedForm(), "Cancel: the form stays clear",
                          texts::partition, 1, "Cancel");
        expectCaptions(checks, watch.stop(), {L"Zorvel"}, bench.execPressedAt(),
                       "Cancel: the caption stays \"Zorvel\"");
    }

    // Asked again; Yes goes on from line 2. The holder presses Esc in line 3, this run's second
    // record: the notice counts the one record of this run and names line 3 as in the file, and
    // the caption has told the lines as in the file too.
    {
        Holder holder(bench, programs.holderExe);
        holder.pressEscape(bench.targetControl(kText4), 2, kEscHoldMs);
        CaptionWatch watch(bench.zorvel());
        bench.pressExec();
        answerResumeQuestion(checks, bench, 2, IDYES);
        checks.require(bench.waitForRecords(2, kRunSetupMs + kRecordMs + kMarginMs),
                       "a record arrives in the run that goes on");
        const std::vector<std::string> stored = bench.records();
        checks.expectBytes(stored.size() > 1 ? stored[1] : "", records[1],
                           "the run that goes on begins with line 2");
        checks.require(holder.held(kRecordMs + kMarginMs), "the user presses Esc in line 3");
        expectBox(checks, bench, Box::message, "the stop notice of the run that went on",
                  texts::noticeCaption, stopNotice(1, 3), kStopNoticeMs);
        checks.require(holder.release(), "the helper has let Esc go");
        expectCaptions(checks, watch.stop(),
                       {L"Zorvel", countdownCaption(2), countdownCaption(1),
                        progressCaption(2, 3, 1), progressCaption(3, 3, 1), L"Zorvel"},
                       bench.execPressedAt(),
                       "the run that went on: captions with the file's lines");
    }
    expectNothingMore(checks, bench, fieldsUpTo("5", "2", {e2e::firstText3, texts::partition}),
                      "line 3 stands entered up to the partition text", texts::partition, 2);
    expectRecords(checks, bench.records(), {records[0], records[1]});

    // Now asked from line 3; Yes enters it, and the form holds each record of the journal once.
    clearForm(bench);
    enterJournal(checks, bench, 2, 1, Resume{3, IDYES});
    expectRecords(checks, bench.records(), records);
    expectAfterRun(checks, bench, e2e::thirdText3);
    return checks.failures();
}

// The caption tells where a run stands, read from outside while Zorvel's thread is busy in the
// run: the countdown of the initial wait, then at each record its line, the journal's line count
// and the minutes left, rounded up from 4.9 s for each record still ahead, this one included.
// Fourteen lines make 68.6 s at line 1 and 63.7 s at line 2 (2 minutes), 58.8 s at line 3 (1).
// The user stops the run with Esc once line 3 has begun; then a journal of one line runs to its
// completion message. The caption reads "Zorvel" again before either box and after it.
constexpr size_t kProgressLines = 14;

std::string progressText(size_t line) { return "item " + std::to_string(line); }

int runProgress(Checks& checks, const Programs& programs) {
    Bench bench(programs, "progress", checks);
    std::string journalBytes;
    for (size_t line = 1; line <= kProgressLines; ++line)
        journalBytes += journalLine({"1", "0", progressText(line)});
    prepareRun(bench, journalBytes);

    {
        CaptionWatch watch(bench.zorvel());
        bench.pressExec();
        // Line 3 has begun once two records are stored and its type text is in the field.
        const std::string typeText(e2e::typeText);
        checks.require(waitFor(
                           [&] {
                               return bench.records().size() >= 2 &&
                                      windowText(bench.targetControl(kTypeField)).value_or("") ==
                                          typeText;
                           },
                           kRunSetupMs + 3 * kRecordMs + kMarginMs),
                       "line 3 has begun");
        holdKey(VK_ESCAPE, kEscHoldMs);
        expectBox(checks, bench, Box::message, "the stop notice", texts::noticeCaption,
                  stopNotice(2, 3), kStopNoticeMs);
        // A moment longer: the caption must not change once the box has gone.
        Sleep(1000);
        expectCaptions(
            checks, watch.stop(),
            {L"Zorvel", countdownCaption(2), countdownCaption(1),
             progressCaption(1, kProgressLines, 2), progressCaption(2, kProgressLines, 2),
             progressCaption(3, kProgressLines, 1), L"Zorvel"},
            bench.execPressedAt(),
            "the captions of the stopped run: the countdown, lines 1 to 3, \"Zorvel\"");
    }
    expectRecords(
        checks, bench.records(),
        {record("1", "0", progressText(1), "", ""), record("1", "0", progressText(2), "", "")});

    // The user discards what the stopped record left in the form, as the notice asks: a run
    // would not paste into a field that still holds another text.
    SendMessageW(bench.targetControl(kTypeField), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    // Another journal: nothing to go on from, a run to its end.
    bench.writeFile("journal.txt", journalLine({"1", "0", progressText(1)}));
    {
        CaptionWatch watch(bench.zorvel());
        enterJournal(checks, bench, 2, 1);
        Sleep(1000);
        expectCaptions(checks, watch.stop(),
                       {L"Zorvel", countdownCaption(2), countdownCaption(1),
                        progressCaption(1, 1, 1), L"Zorvel"},
                       bench.execPressedAt(), "the captions of a run to its end");
    }
    return checks.failures();
}

// The target guard, and the user's modifier keys. Something changes on the desktop, or the user
// holds Shift, part-way through a record; the run must stop before its next send with the notice
// that says why (owned by Zorvel's window, with an icon), and send nothing more: not to the form,
// not to the window now in front.

// Waits for Zorvel's notice and prints how long after `since` (preciseSeconds) it came.
void printNoticeDelay(const Bench& bench, double since, std::string_view after) {
    if (waitFor([&] { return findMessageBox(bench.zorvelProcessId()) != nullptr; }, kBoxTimeoutMs,
                5)) {
        std::printf("  the notice came %.3f s after %.*s\n", preciseSeconds() - since,
                    static_cast<int>(after.size()), after.data());
    }
}

// The form checks its third Tab stop: left holding the refused text, it shows its own message box
// 100 ms later, within the run's wait before the partition text. That box is in front now; the
// run must stop before the partition text's clipboard step, and the box must get nothing.
int runGuardFormBox(Checks& checks, const Programs& programs) {
    Bench bench(programs, "guard-form-box", checks);
    bench.writeFile("conf.txt", settings());
    bench.writeFile("journal.txt",
                    journalLine1() + journalLine({"0", "3", e2e::refusedText, e2e::secondText2}));
    bench.startTarget(L"--check-text3");
    bench.startZorvel();
    bench.recordBothPositions();

    bench.pressExec();
    checks.require(bench.waitForRecords(1, kRunSetupMs + kRecordMs + kMarginMs),
                   "the first record arrives");
    HWND formBox = nullptr;
    checks.require(
        waitFor([&] { return (formBox = findMessageBox(bench.targetProcessId())) != nullptr; },
                kRecordMs + kMarginMs, 2),
        "the form shows its own message box in the second record");
    printNoticeDelay(bench, preciseSeconds(), "the form's box appeared");
    checks.expect(GetWindow(formBox, GW_OWNER) == bench.target(), "the form's box is its own");
    expectBox(checks, bench, Box::warning, "the stop notice", texts::noticeCaption,
              stopNotice(1, 2, texts::stopTargetChanged));

    expectNothingMore(checks, bench, fieldsUpTo("0", "3", {e2e::refusedText}),
                      "the second record stands entered up to the refused text", e2e::refusedText,
                      1);
    expectRecords(checks, bench.records(), {journalRecords()[0]});
    checks.expect(IsWindow(formBox) && IsWindowVisible(formBox),
                  "the form's box is still open after the stop");
    // "<keys> <clicks>" that the form's thread received while its box was open.
    std::string received = readWholeFile(bench.recordFilePath() + L".box");
    received = received.substr(0, received.find('\r'));
    checks.expect(received == "0 0", "the form's box received no key and no click",
                  "keys and clicks: " + received);
    checks.expect(closeMessageBox(formBox), "the form's box closes with its OK button");
    return checks.failures();
}

// Another program brings a window of its own to the front, the focus in its edit box, just after
// the partition text of the second record has landed. The run must stop at its next clipboard
// step; the edit box gets nothing. Once the window is gone, a second press asks to go on from
// line 2; answered No, it enters the whole journal, its first click bringing the form back to the
// front.
int runGuardOtherWindow(Checks& checks, const Programs& programs) {
    Bench bench(programs, "guard-other-window", checks);
    prepareRun(bench, twoRecordJournal());
    const std::vector<std::string> records = journalRecords();
    {
        Holder holder(bench, programs.holderExe);
        holder.comeToFront(bench.targetControl(kText4), 2);
        bench.pressExec();
        checks.require(bench.waitForRecords(1, kRunSetupMs + kRecordMs + kMarginMs),
                       "the first record arrives");
        checks.require(holder.held(kRecordMs + kMarginMs),
                       "another program's window comes to the front in the second record");
        printNoticeDelay(bench, preciseSeconds(), "the other window was in front");
        expectBox(checks, bench, Box::warning, "the stop notice", texts::noticeCaption,
                  stopNotice(1, 2, texts::stopTargetChanged));
        expectNothingMore(checks, bench, fieldsUpTo("0", "3", {e2e::firstText2, texts::partition}),
                          "the second record stands entered up to the partition text",
                          texts::partition, 1);
        checks.require(holder.release(), "the other program closes its window");
        const auto report = holder.frontWindowReport();
        checks.require(report.has_value(), "the other program reports its edit box");
        std::printf("  the other window was in front %lld ms after the partition text\n",
                    report->frontMs);
        checks.expect(report->editText.empty(), "the other program's edit box stays empty",
                      "it holds \"" + report->editText + "\"");
    }
    expectRecords(checks, bench.records(), {records[0]});

    // Asked to go on from line 2, the user answers No: the whole journal again, as entered by a
    // run of its own.
    clearForm(bench);
    enterJournal(checks, bench, 1, 2, Resume{2, IDNO});
    expectRecords(checks, bench.records(), {records[0], records[0], records[1]});
    expectAfterRun(checks, bench, "");
    return checks.failures();
}

// A top-most window that never takes activation (an on-screen keyboard, a notification) appears
// over the enter-one-more button in the first record. The form stays in front and the record is
// entered up to its last field; the click on the button must not go out.
int runGuardTopmostCover(Checks& checks, const Programs& programs) {
    Bench bench(programs, "guard-topmost-cover", checks);
    prepareRun(bench, twoRecordJournal());

    Holder holder(bench, programs.holderExe);
    holder.coverButton(bench.targetControl(kText4), 1, bench.targetControl(kEnterOneMore));
    bench.pressExec();
    checks.require(holder.held(kRunSetupMs + kRecordMs + kMarginMs),
                   "a top-most window covers the enter-one-more button in the first record");
    printNoticeDelay(bench, preciseSeconds(), "the window covered the button");
    expectBox(checks, bench, Box::warning, "the stop notice", texts::noticeCaption,
              stopNotice(0, 1, texts::stopTargetMissing));
    expectNothingMore(checks, bench, journalRecords()[0],
                      "the first record stands entered in every field", e2e::thirdText1, 0);
    checks.require(holder.release(), "the other program closes its window");
    const auto report = holder.coverReport();
    checks.require(report.has_value(), "the window over the button reports what it received");
    checks.expect(report->clicks == 0, "the window over the button received no click",
                  std::to_string(report->clicks) + " clicks");
    checks.expect(!report->activated, "the window over the button was never active");
    checks.expect(bench.records().empty(), "the form stored no record");
    return checks.failures();
}

// The form is closed in the second record, just after its first text has landed (and the Tab
// after it). The run must
// stop at its next clipboard step and send nothing more: Wine puts Zorvel's own window in front,
// and that is where keys would go. They would not show there at once: Zorvel's thread is in the
// run and takes no message until the notice's own loop, so the session's last input time tells
// instead; it must not be later than the close. Zorvel's edit boxes keep the positions, and no
// button is pressed (no second run, no other message).
int runGuardFormClosed(Checks& checks, const Programs& programs) {
    Bench bench(programs, "guard-form-closed", checks);
    prepareRun(bench, twoRecordJournal());
    const POINT first = bench.typeFieldPoint();
    const POINT next = bench.enterOneMorePoint();

    bench.pressExec();
    checks.require(bench.waitForRecords(1, kRunSetupMs + kRecordMs + kMarginMs),
                   "the first record arrives");
    // Closed once the Tab after the paste has arrived too: every input before the close is then
    // the run's part before it, and the last input time marks the close exactly.
    const std::string firstText(e2e::firstText2);
    checks.require(waitFor(
                       [&] {
                           return windowText(bench.targetControl(kText3)).value_or("") ==
                                      firstText &&
                                  focusIn(bench.target()) == bench.targetControl(kText4);
                       },
                       kRecordMs + kMarginMs, 2),
                   "the first text lands in the second record, and the Tab after it");
    const DWORD closedTick = GetTickCount();
    PostMessageW(bench.target(), WM_CLOSE, 0, 0);
    const double closed = preciseSeconds();
    checks.require(waitFor([&] { return !IsWindow(bench.target()); }, 5000),
                   "the form closes during the run");
    HWND front = GetForegroundWindow();
    DWORD frontProcess = 0;
    GetWindowThreadProcessId(front, &frontProcess);
    std::printf("  in front after the form closed: %s%s\n",
                front ? classNameOf(front).c_str() : "no window",
                frontProcess == bench.zorvelProcessId() ? " (Zorvel's)" : "");
    printNoticeDelay(bench, closed, "the form was closed");
    // Read before the driver's own Enter closes the notice.
    LASTINPUTINFO lastInput{.cbSize = sizeof(LASTINPUTINFO), .dwTime = 0};
    checks.require(GetLastInputInfo(&lastInput) != 0, "the session's last input time is read");
    const auto sinceClose = static_cast<long>(lastInput.dwTime - closedTick);
    checks.expect(sinceClose <= 0, "no input went out after the form was closed",
                  "the last came " + std::to_string(sinceClose) + " ms after the close");
    expectBox(checks, bench, Box::warning, "the stop notice", texts::noticeCaption,
              stopNotice(1, 2, texts::stopTargetChanged));

    checks.expect(
        !waitFor([&] { return findMessageBox(bench.zorvelProcessId()) != nullptr; }, kQuietMs, 100),
        "no other message from Zorvel in the 5 s after the notice: no second run, no completion");
    const auto shows = [&](int id, LONG value) {
        return windowText(bench.zorvelControl(id)).value_or("?") == std::to_string(value);
    };
    checks.expect(shows(kFirstX, first.x) && shows(kFirstY, first.y) && shows(kNextX, next.x) &&
                      shows(kNextY, next.y),
                  "Zorvel's edit boxes still show the recorded positions");
    expectRecords(checks, bench.records(), {journalRecords()[0]});
    return checks.failures();
}

// The user holds Shift for 150 ms in the wait that follows the second record's partition text:
// the run stops there, before the second text.
constexpr DWORD kShiftHoldMs = 150;

int runGuardShiftHeld(Checks& checks, const Programs& programs) {
    Bench bench(programs, "guard-shift-held", checks);
    prepareRun(bench, twoRecordJournal());

    Holder holder(bench, programs.holderExe);
    holder.pressShift(bench.targetControl(kText4), 2, kShiftHoldMs);
    bench.pressExec();
    checks.require(bench.waitForRecords(1, kRunSetupMs + kRecordMs + kMarginMs),
                   "the first record arrives");
    checks.require(holder.held(kRecordMs + kMarginMs),
                   "the user holds Shift down in the second record");
    printNoticeDelay(bench, preciseSeconds(), "the press was confirmed");
    expectBox(checks, bench, Box::warning, "the stop notice", texts::noticeCaption,
              stopNotice(1, 2, texts::stopKeyHeld));
    checks.require(holder.release(), "the helper has let Shift go");
    const auto pressMs = holder.keyPressMs();
    checks.require(pressMs.has_value(), "the helper reports its press");
    std::printf("  Shift went down %lld ms after the partition text\n", *pressMs);
    expectNothingMore(checks, bench, fieldsUpTo("0", "3", {e2e::firstText2, texts::partition}),
                      "the second record stands entered up to the partition text, the later "
                      "fields empty",
                      texts::partition, 1);
    expectRecords(checks, bench.records(), {journalRecords()[0]});
    return checks.failures();
}

// Moves a top-level window or a control by (dx, dy) as another program can, and waits until it
// stands there.
bool moveBy(HWND window, int dx, int dy) {
    RECT frame{};
    GetWindowRect(window, &frame);
    const HWND parent = GetAncestor(window, GA_PARENT);
    POINT topLeft{frame.left + dx, frame.top + dy};
    if (parent != GetDesktopWindow()) ScreenToClient(parent, &topLeft);
    if (!SetWindowPos(window, nullptr, topLeft.x, topLeft.y, 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)) {
        return false;
    }
    return waitFor(
        [&] {
            RECT now{};
            GetWindowRect(window, &now);
            return now.left == frame.left + dx && now.top == frame.top + dy;
        },
        2000);
}

// The user moves the form after STEP1 and STEP2: 34 px up, so that the type field's recorded
// position lies on the first choice list; then, from where it stood at the capture, 200 px right,
// so that it lies beside the form. Each time the clicks follow the form, both records are entered
// exactly, and the pointer ends on the button where it is now.
int runGuardFormMoved(Checks& checks, const Programs& programs) {
    Bench bench(programs, "guard-form-moved", checks);
    bench.writeFile("conf.txt", settings());
    bench.writeFile("journal.txt", twoRecordJournal());
    bench.startTarget();
    bench.startZorvel();
    // Near the type field's left end, above the first choice list, which is half as wide.
    const RECT typeField = rectInParent(bench.targetControl(kTypeField));
    POINT first = centreOf(bench.targetControl(kTypeField));
    first.x -= (typeField.right - typeField.left) / 2 - 40;
    checks.require(bench.recordPosition(kGetFirstXY, first),
                   "STEP1: a position in the type field recorded");
    checks.require(bench.recordPosition(kGetNextXY, bench.enterOneMorePoint()),
                   "STEP2: the button's position recorded");
    const std::vector<std::string> records = journalRecords();

    checks.require(moveBy(bench.target(), 0, -34), "the form moves 34 px up");
    checks.require(WindowFromPoint(first) == bench.targetControl(kChoice1),
                   "the type field's recorded position lies on the first choice list");
    enterJournal(checks, bench, 0, 2);
    expectRecords(checks, bench.records(), {records[0], records[1]});
    expectAfterRun(checks, bench, "");

    checks.require(moveBy(bench.target(), 200, 34), "the form moves 200 px right of where it was");
    checks.require(GetAncestor(WindowFromPoint(first), GA_ROOT) != bench.target(),
                   "the type field's recorded position lies beside the form");
    enterJournal(checks, bench, 2, 2);
    expectRecords(checks, bench.records(), {records[0], records[1], records[0], records[1]});
    expectAfterRun(checks, bench, "");
    return checks.failures();
}

// Between STEP1 and the run the form swaps its type field and its third text field, both edit
// boxes: the recorded position lies on a field of another ID. The run stops with the notice
// before its first click; no field gets a text, nothing is stored, the clipboard is untouched.
int runGuardFieldsSwapped(Checks& checks, const Programs& programs) {
    Bench bench(programs, "guard-fields-swapped", checks);
    prepareRun(bench, twoRecordJournal());
    checks.ensure(putClipboardText("e2e clipboard marker"), "put a marker on the clipboard");
    const HWND typeField = bench.targetControl(kTypeField);
    const HWND text3 = bench.targetControl(kText3);
    const int rowsApart = rectInParent(text3).top - rectInParent(typeField).top;
    checks.require(moveBy(typeField, 0, rowsApart) && moveBy(text3, 0, -rowsApart),
                   "the form swaps its type field and its third text field");
    checks.require(WindowFromPoint(bench.typeFieldPoint()) == typeField &&
                       WindowFromPoint(centreOf(text3)) == text3,
                   "each field answers at its new place");

    bench.pressExec();
    expectBox(checks, bench, Box::warning, "the stop notice", texts::noticeCaption,
              stopNotice(0, std::nullopt, texts::stopFieldMissing));
    expectNothingMore(checks, bench, clearedForm(), "no field holds a text", "e2e clipboard marker",
                      0);
    return checks.failures();
}

// UTF-8 text (this source's own) in `codePage`; false when the code page lacks a character.
bool inCodePage(std::string_view utf8, UINT codePage, std::string& bytes) {
    const std::wstring wide = fromCodePage(utf8, CP_UTF8);
    if (codePage == CP_UTF8) {
        bytes = std::string(utf8);
        return true;
    }
    BOOL lost = FALSE;
    const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                                         static_cast<int>(wide.size()), nullptr, 0, nullptr, &lost);
    bytes.assign(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                        bytes.data(), size, nullptr, &lost);
    return !lost;
}

// Zorvel on a system whose ANSI code page is not 932 (an English Windows: 1252; a Japanese one
// with the UTF-8 option: 65001). Its own texts are code page 932 and must read right all the
// same: the window, every control and every message, read back as UTF-16. The files are in the
// system's code page: a journal of accented Latin text (and, under 65001, Japanese) is entered
// exactly, with the constant partition text right beside it; then, with a bad number added, the
// exception display shows its field as the journal has it, also a letter that code page 932
// lacks, and its line, and nothing is entered.
int runCodePage(Checks& checks, const Programs& programs, UINT codePage) {
    const std::string number = std::to_string(codePage);
    checks.require(GetACP() == codePage, "Wine runs with ANSI code page " + number,
                   "GetACP() answers " + std::to_string(GetACP()) +
                       "; is the prefix made with the locale of that code page?");
    // Under UTF-8 the folder's name ends in a character whose last byte, read as code page 932,
    // would start a double-byte character and swallow the backslash after it.
    Bench bench(programs, "code-page-" + number, checks,
                {.suffix = codePage == CP_UTF8 ? L"-ツ" : L""});
    bench.startTarget();
    bench.startZorvel();
    checkWindowAndMessages(checks, bench);

    const bool utf8 = codePage == CP_UTF8;
    struct Line {
        const char* first;
        const char* second;
        std::string firstText, secondText, thirdText;
    };
    const std::string typeText = "Überweisung – Æ Ø Å ß";
    const Line lines[] = {
        {"2", "1", "Café Zürich", "Señor Müller & Fils", "Ça coûte 12,50 €"},
        {"0", "3", "«Œuvre» naïve ‰ • … ™ Ž š Ÿ ‘’ “”",
         utf8 ? "ÿþð à \\ 表計算ソフト ﾔﾏﾀﾞ" : "ÿþð à \\ ¤¦¨", "‚ƒ„†‡ˆ‹›œž˜—–"},
    };
    std::string settingsBytes, journalBytes, field;
    checks.ensure(inCodePage(typeText + "\r\n", codePage, settingsBytes),
                  "the settings text in code page " + number);
    std::vector<std::string> expected;
    for (const Line& line : lines) {
        std::string fields[3];
        const std::string* texts[] = {&line.firstText, &line.secondText, &line.thirdText};
        for (int i = 0; i < 3; ++i) {
            checks.ensure(inCodePage(*texts[i], codePage, fields[i]),
                          "a journal text in code page " + number, *texts[i]);
        }
        journalBytes += journalLine({line.first, line.second, fields[0], fields[1], fields[2]});
        // What the form's fields hold, as UTF-8: the texts and the partition text "仕切".
        expected.push_back(
            join({typeText, line.first, line.second, line.firstText, "\xe4\xbb\x95\xe5\x88\x87",
                  line.secondText, "", "", line.thirdText},
                 "\t"));
    }
    bench.writeFile("conf.txt", settingsBytes);
    bench.writeFile("journal.txt", journalBytes);
    bench.recordBothPositions();
    enterJournal(checks, bench, 0, expected.size());
    const std::vector<std::string> received = bench.recordsUtf8();
    checks.expect(received.size() == expected.size(), "the target holds two records",
                  "it holds " + std::to_string(received.size()));
    for (size_t i = 0; i < expected.size() && i < received.size(); ++i) {
        const std::string what = "record " + std::to_string(i + 1);
        if (received[i] == expected[i]) {
            checks.expect(true, what + " exactly as in the journal");
        } else {
            checks.expect(false, what + " exactly as in the journal",
                          "got \"" + received[i] + "\" [" + hexOf(received[i]) + "], expected \"" +
                              expected[i] + "\" [" + hexOf(expected[i]) + "] (UTF-8)");
        }
    }

    // The same journal with a bad number in a third line: nothing entered, and the message names
    // the field and its line. "é" is no character of code page 932: the message must not pass
    // the field through it.
    std::string badCount;
    checks.ensure(inCodePage("9é", codePage, badCount), "a bad number in code page " + number);
    bench.writeFile("journal.txt", journalBytes + journalLine({badCount, "2", "x", "y", "z"}));
    const std::string clipboard = clipboardText().value_or("(none)");
    bench.pressExec();
    expectBox(checks, bench, Box::exceptionDisplay, "the bad number", "Zorvel",
              badLineMessage(L"9é", 3));
    expectNoFurtherBox(checks, bench, "the error");
    expectNothingSent(checks, bench, clipboard, "the bad number", expected.size());
    checks.expect(bench.closeZorvel() == "0", "closing the window ends Zorvel with exit code 0");
    return checks.failures();
}

// A text (given as UTF-8) as a file saved in UTF-16 LE with its byte-order mark.
std::string utf16LittleEndianFile(std::string_view utf8) {
    const std::wstring wide = fromCodePage(utf8, CP_UTF8);
    return "\xFF\xFE" +
           std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
}

// What the form holds for a record of the files read as Unicode, as UTF-8.
std::string unicodeRecord(std::string_view typeText, std::string_view first,
                          std::string_view second, std::string_view firstText,
                          std::string_view secondText, std::string_view thirdText) {
    return join({typeText, first, second, firstText, "\xe4\xbb\x95\xe5\x88\x87", secondText, "", "",
                 thirdText},
                "\t");
}

// The files as today's editors save them, each entered exactly: UTF-8 without a mark (Notepad),
// UTF-8 with one, UTF-16 LE with one (a spreadsheet's Unicode text), texts with characters that
// code page 932 lacks (a character beyond the BMP, Hangul, the euro sign) and half-width katakana;
// then a line that the UTF-8 of its file cannot read: the message names it, nothing is entered.
// Under code page 1252 (`japaneseOnEnglish`), a UTF-8 journal of Japanese texts only.
int runUnicodeFiles(Checks& checks, const Programs& programs, bool japaneseOnEnglish) {
    struct Files {
        const char* what;
        std::string settings;
        std::string journal;
        std::vector<std::string> records;  // what the form must hold, as UTF-8
    };
    const std::string sampleType = toUtf8(e2e::typeText);
    const std::string utf8Mark = "\xEF\xBB\xBF";
    std::vector<Files> runs;
    if (japaneseOnEnglish) {
        checks.require(GetACP() == 1252, "Wine runs with ANSI code page 1252",
                       "GetACP() answers " + std::to_string(GetACP()));
        runs.push_back({"a UTF-8 journal of Japanese texts on an English system",
                        "振替\r\n",
                        "2\t1\t暗号資産 取引\t仕訳帳\tｶﾀｶﾅ 残高\r\n0\t0\t現金\t預金\t摘要\r\n",
                        {unicodeRecord("振替", "2", "1", "暗号資産 取引", "仕訳帳", "ｶﾀｶﾅ 残高"),
                         unicodeRecord("振替", "0", "0", "現金", "預金", "摘要")}});
    } else {
        checks.require(GetACP() == 932, "Wine runs with ANSI code page 932");
        runs.push_back({"a UTF-8 journal without a mark",
                        settings(),
                        "2\t1\t𠮷野家 ｶﾀｶﾅ\t한국어\t€ 12,50\r\n0\t2\tﾃｽﾄ\t振替 €\t𠮷\r\n",
                        {unicodeRecord(sampleType, "2", "1", "𠮷野家 ｶﾀｶﾅ", "한국어", "€ 12,50"),
                         unicodeRecord(sampleType, "0", "2", "ﾃｽﾄ", "振替 €", "𠮷")}});
        runs.push_back(
            {"a UTF-8 journal with a mark, a UTF-16 settings file",
             utf16LittleEndianFile("Überweisung 𠮷\r\nignored\r\n"),
             utf8Mark + "1\t0\t暗号資産 取引\t€\t한국어\r\n",
             {unicodeRecord("Überweisung 𠮷", "1", "0", "暗号資産 取引", "€", "한국어")}});
        runs.push_back({"a UTF-16 journal with a mark, a UTF-8 settings file with one",
                        "\xEF\xBB\xBF振替\r\n",
                        utf16LittleEndianFile("3\t1\t取引 𠮷\tｶﾅ\t€\r\n"),
                        {unicodeRecord("振替", "3", "1", "取引 𠮷", "ｶﾅ", "€")}});
    }

    Bench bench(programs, japaneseOnEnglish ? "unicode-files-1252" : "unicode-files", checks);
    bench.writeFile("conf.txt", runs.front().settings);
    bench.writeFile("journal.txt", runs.front().journal);
    bench.startTarget();
    bench.startZorvel();
    bench.recordBothPositions();
    size_t recordsBefore = 0;
    for (const Files& run : runs) {
        std::printf("  %s\n", run.what);
        bench.writeFile("conf.txt", run.settings);
        bench.writeFile("journal.txt", run.journal);
        enterJournal(checks, bench, recordsBefore, run.records.size());
        expectRecords(checks, bench.recordsUtf8(), run.records, recordsBefore);
        recordsBefore += run.records.size();
        const std::string& last = run.records.back();
        const std::wstring lastText = fromCodePage(last.substr(last.rfind('\t') + 1), CP_UTF8);
        const std::string unicode = clipboardBytes(CF_UNICODETEXT).value_or("");
        checks.expectText(std::wstring(reinterpret_cast<const wchar_t*>(unicode.data()),
                                       unicode.size() / sizeof(wchar_t))
                              .c_str(),
                          lastText, std::string(run.what) + ": the clipboard's Unicode text");
    }
    if (japaneseOnEnglish) return checks.failures();

    // Shift-JIS bytes in line 2 of a file that its mark says is UTF-8.
    const std::string marker = "e2e clipboard marker";
    checks.ensure(putClipboardText(marker), "put a marker on the clipboard");
    bench.writeFile("journal.txt", utf8Mark + "1\t1\tA\tB\tC\r\n1\t1\t" +
                                       std::string(e2e::firstText1) + "\tB\tC\r\n");
    bench.pressExec();
    expectBox(checks, bench, Box::exceptionDisplay, "an unreadable line", "Zorvel",
              fromCodePage(texts::unreadableUtf8, 932) + L"\n" +
                  fromCodePage(filledIn(texts::journalLine, {"2"}), 932));
    expectNoFurtherBox(checks, bench, "the unreadable line");
    expectNothingSent(checks, bench, marker, "the unreadable line", recordsBefore);
    return checks.failures();
}

size_t lineCount(const std::string& text) {
    size_t lines = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    }
    return lines + (!text.empty() && text.back() != '\n' && text.back() != '\r' ? 1 : 0);
}

int runDemo(Checks& checks, const Programs& programs, const std::wstring& examples) {
    Bench bench(programs, "demo", checks);
    const std::string journalBytes = readWholeFile(examples + L"\\journal.txt");
    const std::string settingsBytes = readWholeFile(examples + L"\\conf.txt");
    checks.ensure(!journalBytes.empty() && !settingsBytes.empty(),
                  "read the sample conf.txt and journal.txt", toCodePage(examples, CP_UTF8));
    bench.writeFile("journal.txt", journalBytes);
    bench.writeFile("conf.txt", settingsBytes);
    bench.startTarget();
    bench.startZorvel();
    bench.recordBothPositions();
    const size_t count = lineCount(journalBytes);
    std::printf("  entering %zu records (about %.1f s)\n", count,
                (kRunSetupMs + kRecordMs * count) / 1000.0);
    std::fflush(stdout);
    enterJournal(checks, bench, 0, count);
    std::printf(
        "records received by the target form (type | list 1 | list 2 | Tab stops 3 to 8):\n");
    for (std::string record : bench.records()) {
        for (size_t tab; (tab = record.find('\t')) != std::string::npos;)
            record.replace(tab, 1, " | ");
        std::printf("  %s\n", toUtf8(record).c_str());
    }
    return checks.failures();
}

// The screenshots are taken from outside while the driver waits: it writes FOLDER\<scene>.txt
// with the rectangles to capture and goes on when FOLDER\<scene>.done exists.
void pose(Checks& checks, const std::wstring& folder, std::string_view scene,
          const std::string& rectangles) {
    const std::wstring base = folder + L"\\" + fromCodePage(scene, CP_UTF8);
    HANDLE file =
        CreateFileW((base + L".tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, rectangles.data(), static_cast<DWORD>(rectangles.size()), &written, nullptr);
    CloseHandle(file);
    MoveFileExW((base + L".tmp").c_str(), (base + L".txt").c_str(), MOVEFILE_REPLACE_EXISTING);
    const std::wstring done = base + L".done";
    checks.expect(
        waitFor([&] { return GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES; }, 60000,
                100),
        std::string("the screenshot of ") + std::string(scene) + " is taken");
}

std::string screenRect(std::string_view name, HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return std::string(name) + " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top) + "\n";
}

int runPose(Checks& checks, const Programs& programs, const std::wstring& folder) {
    Bench bench(programs, "pose", checks);
    // With the X11 driver the pointer position is shared through the X server and each
    // program's own X events: just after a warp from this process, Zorvel may still read the
    // pointer where it was, and a program slow to handle its focus events may take the keyboard
    // for a moment. The other scenarios (null driver) show that recording works; here it only
    // has to end in the right picture, so a missed press is pressed again.
    bench.setRecordAttempts(3);
    bench.writeFile("conf.txt", settings());
    bench.startTarget();
    bench.startZorvel();
    bench.recordBothPositions();

    // The form as the run leaves it just before the click on the enter-one-more button.
    setWindowText(bench.targetControl(kTypeField), e2e::typeText);
    SendMessageA(bench.targetControl(kChoice1), CB_SETCURSEL, 2, 0);
    SendMessageA(bench.targetControl(kChoice2), CB_SETCURSEL, 1, 0);
    const std::string_view texts[] = {e2e::firstText1, texts::partition, e2e::secondText1, "", "",
                                      e2e::thirdText1};
    for (int i = 0; i < 6; ++i) setWindowText(bench.targetControl(kText3 + i), texts[i]);
    moveCursor(POINT{1000, 700});
    pose(checks, folder, "form",
         screenRect("zorvel", bench.zorvel()) + screenRect("target", bench.target()));

    // An empty journal runs straight to the completion message: no input, no clipboard.
    bench.writeFile("journal.txt", "");
    bench.pressExec();
    auto box = waitForMessageBox(bench.zorvelProcessId(), kRunSetupMs + kMarginMs);
    checks.require(box.has_value(), "the completion message appears");
    pose(checks, folder, "completion",
         screenRect("box", box->window) + screenRect("zorvel", bench.zorvel()));
    closeMessageBox(box->window);

    // A bad number on the first line: the exception display, before any input.
    bench.writeFile("journal.txt", journalLine({e2e::badCount, "2", "a", "b", "c"}));
    bench.pressExec();
    box = waitForMessageBox(bench.zorvelProcessId(), kRunSetupMs + kMarginMs);
    checks.require(box.has_value(), "the exception display appears");
    pose(checks, folder, "error",
         screenRect("box", box->window) + screenRect("zorvel", bench.zorvel()));
    closeMessageBox(box->window);
    return checks.failures();
}

}  // namespace
}  // namespace e2e

namespace {

// What a scenario takes as its fourth argument, beside Zorvel and the target form.
enum class Extra { none, holder, folder };

struct Scenario {
    const char* name;
    Extra extra;
    const char* about;
    int (*run)(e2e::Checks& checks, const e2e::Programs& programs, const std::wstring& folder);
};

// Every scenario, in the order the usage text lists them.
constexpr Scenario scenarios[] = {
    {"window", Extra::none,
     "the window, its controls and keys; every precondition message in a run of its own; an empty "
     "journal; closing the window",
     [](auto& c, auto& p, auto&) { return e2e::runWindow(c, p); }},
    {"entry", Extra::none, "a journal of three records entered into the target form, byte for byte",
     [](auto& c, auto& p, auto&) { return e2e::runEntry(c, p); }},
    {"bad-line", Extra::none,
     "journals with a bad line: nothing sent, the first bad line named; then one mended",
     [](auto& c, auto& p, auto&) { return e2e::runBadLine(c, p); }},
    {"file-held", Extra::holder,
     "another program holds journal.txt, then conf.txt, open for writing",
     [](auto& c, auto& p, auto&) { return e2e::runFileHeld(c, p); }},
    {"clipboard-held-briefly", Extra::holder,
     "another program holds the clipboard for less than Zorvel's retries last",
     [](auto& c, auto& p, auto&) { return e2e::runClipboardHeldBriefly(c, p); }},
    {"clipboard-held", Extra::holder,
     "another program holds the clipboard longer: the run stops part-way; the question of going "
     "on, answered Yes: the rest of the journal",
     [](auto& c, auto& p, auto&) { return e2e::runClipboardHeld(c, p); }},
    {"clipboard-listener", Extra::holder,
     "another program holds the clipboard after every unmarked change",
     [](auto& c, auto& p, auto&) { return e2e::runClipboardListener(c, p); }},
    {"clipboard-listener-eager", Extra::holder,
     "the same, deciding on each change before it opens the clipboard",
     [](auto& c, auto& p, auto&) { return e2e::runClipboardListenerEager(c, p); }},
    {"unicode-folder", Extra::holder,
     "Zorvel in a folder named in characters outside code page 932, then at the root of the drive "
     "Y: (made by e2e-prefix make --drive)",
     [](auto& c, auto& p, auto&) { return e2e::runUnicodeFolder(c, p); }},
    {"frame", Extra::none,
     "(in a prefix with the frame of Windows 10 and 11) the window grown just enough",
     [](auto& c, auto& p, auto&) { return e2e::runFrame(c, p); }},
    {"high-dpi", Extra::none,
     "(in a prefix at 144 DPI) the window scaled; a capture and a run at that DPI",
     [](auto& c, auto& p, auto&) { return e2e::runHighDpi(c, p); }},
    {"esc-stop", Extra::holder,
     "the user presses Esc in the second record: the stop notice, the form as far as the run got, "
     "nothing more; then the question of going on: Cancel, then Yes, Esc again in line 3, and Yes "
     "once more: each record entered once",
     [](auto& c, auto& p, auto&) { return e2e::runEscStop(c, p); }},
    {"progress", Extra::none,
     "the caption read from outside during a run: the countdown, the line and the minutes left; "
     "\"Zorvel\" again with the box that ends the run",
     [](auto& c, auto& p, auto&) { return e2e::runProgress(c, p); }},
    {"guard-form-box", Extra::holder,
     "the form shows its own message box part-way through the second record: the run stops with "
     "the notice, the box gets no key and no click",
     [](auto& c, auto& p, auto&) { return e2e::runGuardFormBox(c, p); }},
    {"guard-other-window", Extra::holder,
     "another program brings its window to the front in the second record: the notice, its edit "
     "box stays empty; then the question of going on, answered No: a second run enters the whole "
     "journal",
     [](auto& c, auto& p, auto&) { return e2e::runGuardOtherWindow(c, p); }},
    {"guard-topmost-cover", Extra::holder,
     "a top-most window that takes no activation covers the enter-one-more button in the first "
     "record: the notice, no click on it, no record stored",
     [](auto& c, auto& p, auto&) { return e2e::runGuardTopmostCover(c, p); }},
    {"guard-form-closed", Extra::holder,
     "the form is closed in the second record: the notice, nothing typed into Zorvel's window or "
     "any other",
     [](auto& c, auto& p, auto&) { return e2e::runGuardFormClosed(c, p); }},
    {"guard-shift-held", Extra::holder,
     "the user holds Shift in a wait of the second record: the notice",
     [](auto& c, auto& p, auto&) { return e2e::runGuardShiftHeld(c, p); }},
    {"guard-form-moved", Extra::holder,
     "the form moved after STEP1 and STEP2, 34 px up, then 200 px right: the clicks follow it, "
     "both records entered each time",
     [](auto& c, auto& p, auto&) { return e2e::runGuardFormMoved(c, p); }},
    {"guard-fields-swapped", Extra::holder,
     "the form swaps two of its fields after STEP1 and STEP2: the notice before the first click, "
     "no text in any field",
     [](auto& c, auto& p, auto&) { return e2e::runGuardFieldsSwapped(c, p); }},
    {"slow-form-leaving", Extra::none,
     "the form blocks 1.5 s each time the focus leaves its first text field",
     [](auto& c, auto& p, auto&) { return e2e::runSlowFormLeaving(c, p); }},
    {"slow-form-save", Extra::none,
     "it blocks 3 s after storing each record, past the next record's first put",
     [](auto& c, auto& p, auto&) { return e2e::runSlowFormSave(c, p); }},
    {"slow-form-once", Extra::none,
     "it blocks 6 s once, in the second record: the caption tells of the wait",
     [](auto& c, auto& p, auto&) { return e2e::runSlowFormOnce(c, p); }},
    {"slow-form-read-only", Extra::none,
     "its partition field takes no paste: left empty, nothing waited for",
     [](auto& c, auto& p, auto&) { return e2e::runSlowFormReadOnly(c, p); }},
    {"slow-form-hang", Extra::none,
     "it hangs 40 s in the first record: Zorvel's notice after 30 s, and the fields hold only "
     "their own texts once it wakes",
     [](auto& c, auto& p, auto&) { return e2e::runSlowFormHang(c, p); }},
    {"read-back-limit", Extra::none,
     "the form's first text field takes 8 characters and cuts the second record's longer text: "
     "the read-back's notice in record 2, only record 1 stored",
     [](auto& c, auto& p, auto&) { return e2e::runReadBackLimit(c, p); }},
    {"read-back-kept", Extra::none,
     "a field keeps the first record's text and gets the second's appended: the notice in "
     "record 2, only record 1 stored",
     [](auto& c, auto& p, auto&) { return e2e::runReadBackKept(c, p); }},
    {"read-back-kept-list", Extra::none,
     "the first list keeps the first record's choice: the list's notice in record 2, only record 1 "
     "stored",
     [](auto& c, auto& p, auto&) { return e2e::runReadBackKeptList(c, p); }},
    {"read-back-upper", Extra::none,
     "the first text field upper-cases what it takes: the run completes, the records upper-cased",
     [](auto& c, auto& p, auto&) { return e2e::runReadBackUpper(c, p); }},
    {"read-back-default-list", Extra::none,
     "the second list starts each record at item 2: the run completes, each stored index 2 plus "
     "the count, at most the last",
     [](auto& c, auto& p, auto&) { return e2e::runReadBackDefaultList(c, p); }},
    {"read-back-watcher", Extra::none,
     "a clipboard watcher on another thread of the form reads every text as it lands, the form "
     "pausing 1.5 s leaving its first text field: every field holds its own text",
     [](auto& c, auto& p, auto&) { return e2e::runReadBackWatcher(c, p); }},
    {"code-page-1252", Extra::none,
     "under that ANSI code page: the window and every message in Japanese all the same, and a "
     "journal in that code page entered exactly",
     [](auto& c, auto& p, auto&) { return e2e::runCodePage(c, p, 1252); }},
    {"code-page-65001", Extra::none, "the same under the ANSI code page 65001",
     [](auto& c, auto& p, auto&) { return e2e::runCodePage(c, p, CP_UTF8); }},
    {"unicode-files", Extra::none,
     "journals and settings files in UTF-8 and UTF-16 entered exactly",
     [](auto& c, auto& p, auto&) { return e2e::runUnicodeFiles(c, p, false); }},
    {"unicode-files-1252", Extra::none, "the same under the ANSI code page 1252",
     [](auto& c, auto& p, auto&) { return e2e::runUnicodeFiles(c, p, true); }},
    {"demo", Extra::folder,
     "the conf.txt and journal.txt of FOLDER entered into the target form; prints the records",
     [](auto& c, auto& p, auto& f) { return e2e::runDemo(c, p, f); }},
    {"pose", Extra::folder,
     "for screenshots: sets up scenes and waits for FOLDER\\<scene>.done after writing "
     "FOLDER\\<scene>.txt (the screen rectangles of the windows to capture)",
     [](auto& c, auto& p, auto& f) { return e2e::runPose(c, p, f); }},
};

// Made from the table, so that it names every scenario there is, and no other, with what it does.
std::string usage() {
    std::string text =
        "usage: zorvel_e2e_driver SCENARIO ZORVEL-EXE TARGET-FORM-EXE [FOLDER | HOLDER-EXE]\n";
    for (const Scenario& scenario : scenarios) {
        text += "  " + std::string(scenario.name);
        if (scenario.extra == Extra::holder) text += " (HOLDER-EXE)";
        if (scenario.extra == Extra::folder) text += " (FOLDER)";
        text += ": " + std::string(scenario.about) + "\n";
    }
    return text;
}

const Scenario* findScenario(std::string_view name) {
    for (const Scenario& scenario : scenarios) {
        if (name == scenario.name) return &scenario;
    }
    return nullptr;
}

}  // namespace

int main() {
    _setmode(_fileno(stdout), _O_BINARY);  // UTF-8 bytes and LF line ends, unchanged
    // The paths as UTF-16: a folder may be named in characters that the ANSI code page lacks.
    int argc = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &argc);
    const std::vector<std::wstring> argv(arguments, arguments + (arguments ? argc : 0));
    LocalFree(arguments);
    if (argv.size() < 4) {
        std::fputs(usage().c_str(), stderr);
        return 2;
    }
    const std::string name = e2e::toCodePage(argv[1], CP_UTF8);
    const std::wstring folder = argv.size() > 4 ? e2e::dosPath(argv[4]) : std::wstring();
    const Scenario* scenario = findScenario(name);
    if (scenario == nullptr || (scenario->extra != Extra::none && folder.empty())) {
        std::fprintf(stderr, "unknown scenario or missing FOLDER or HOLDER-EXE: %s\n%s",
                     name.c_str(), usage().c_str());
        return 2;
    }
    const e2e::Programs programs{e2e::dosPath(argv[2]), e2e::dosPath(argv[3]),
                                 scenario->extra == Extra::holder ? folder : std::wstring()};
    std::printf("scenario %s\n", name.c_str());
    std::fflush(stdout);
    const ULONGLONG start = GetTickCount64();
    e2e::Checks checks;
    try {
        scenario->run(checks, programs, folder);
    } catch (const e2e::Checks::Abort& abort) {
        std::printf("  scenario stopped: %s\n", abort.what());
    }
    std::printf("scenario %s: %d checks, %d failed, %.1f s\n", name.c_str(), checks.count(),
                checks.failures(), static_cast<double>(GetTickCount64() - start) / 1000.0);
    return checks.failures() == 0 ? 0 : 1;
}
