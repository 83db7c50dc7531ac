// The trace of the simulated system after a run's set-up, compressed into the steps of the record
// sequence ("wait 500", "click first", "put A", "paste A", "tab", "down", ...), and the comparison
// of two step lists that shows where they part.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/clipboard.h"
#include "input/absolute_coordinates.h"
#include "input/place_note.h"
#include "run/journal_record.h"
#include "run/run_memory.h"
#include "run/run_setup.h"
#include "simulated/simulated_system.h"
#include "tests/common/expected_text.h"
#include "texts_cp932.h"
#include "texts_utf16.h"

namespace trace_steps {

using Steps = std::vector<std::string>;

inline const HWND owner = reinterpret_cast<HWND>(std::uintptr_t{0x5a0});
// On the simulated 1920 x 1080 screen the first position is dx 3413, dy 12136 and the next one
// dx 10239, dy 24272.
inline constexpr RecordedPositions positions{100, 200, 300, 400};
// The initial wait, its two seconds counted down in the main window's caption.
inline const std::vector<std::string> initialWait = {"wait 1000", "wait 1000"};

// A memory of no earlier run, made afresh for each run that a test does not want to go on from
// the one before.
inline TRunMemory& freshMemory() {
    static TRunMemory memory;
    memory = {};
    return memory;
}

// The simulated system's target form (sim::targetWindow) where reset() puts it, as STEP1 and
// STEP2 note it under the two positions: its type field and its button for one more record.
inline PlaceNote notedOnTargetForm(std::u16string controlClass, int controlId) {
    return {{u"C:\\Target\\target.exe", u"TargetForm"},
            sim::targetWindow,
            sim::targetProcessId,
            {0, 0},
            true,
            std::move(controlClass),
            controlId};
}
inline const NotedPlaces target{notedOnTargetForm(u"Edit", 101), notedOnTargetForm(u"Button", 110)};

inline std::string describeRecords(const std::vector<INPUT>& inputs) {
    std::string text;
    for (const INPUT& input : inputs) {
        if (!text.empty()) text += " ";
        if (input.type == INPUT_KEYBOARD) {
            text += "[key " + std::to_string(input.ki.wVk) + " scan " +
                    std::to_string(input.ki.wScan) + " flags " + std::to_string(input.ki.dwFlags) +
                    " time " + std::to_string(input.ki.time) + " extra " +
                    std::to_string(input.ki.dwExtraInfo) + "]";
        } else {
            text += "[mouse " + std::to_string(input.mi.dx) + "," + std::to_string(input.mi.dy) +
                    " data " + std::to_string(input.mi.mouseData) + " flags " +
                    std::to_string(input.mi.dwFlags) + " time " + std::to_string(input.mi.time) +
                    " extra " + std::to_string(input.mi.dwExtraInfo) + "]";
        }
    }
    return text;
}

// The pixel of the simulated 1920 x 1080 primary screen that an absolute move's coordinate was
// made from; nullopt for none.
inline std::optional<POINT> movedTo(const INPUT& move) {
    constexpr DWORD overPrimaryScreen = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    if (move.type != INPUT_MOUSE || move.mi.dwFlags != overPrimaryScreen) return std::nullopt;
    auto pixel = [](LONG coordinate, int size) -> std::optional<LONG> {
        const std::int64_t near = std::int64_t{coordinate} * size / 65535;
        for (std::int64_t x = near - 1; x <= near + 1; ++x) {
            if (x >= 0 && x < size &&
                primaryScreenCoordinate(static_cast<std::int32_t>(x), size) == coordinate) {
                return static_cast<LONG>(x);
            }
        }
        return std::nullopt;
    };
    const std::optional<LONG> x = pixel(move.mi.dx, 1920);
    const std::optional<LONG> y = pixel(move.mi.dy, 1080);
    if (!x || !y) return std::nullopt;
    return POINT{*x, *y};
}

// A click anywhere else than at the two recorded positions: a move to a pixel of the primary
// screen, then the left button pressed and released, each record as the click batches make it.
inline std::optional<POINT> clickedAt(const std::vector<INPUT>& inputs) {
    if (inputs.size() != 3) return std::nullopt;
    const std::string button = describeRecords({inputs[1], inputs[2]});
    if (button !=
            "[mouse 0,0 data 0 flags 2 time 0 extra 0] [mouse 0,0 data 0 flags 4 time 0 "
            "extra 0]" ||
        inputs[0].mi.mouseData != 0 || inputs[0].mi.time != 0 || inputs[0].mi.dwExtraInfo != 0) {
        return std::nullopt;
    }
    return movedTo(inputs[0]);
}

// A send is named only when it carries exactly the records of one of the five batches, or of a
// click elsewhere ("click 150,200"); anything else shows its records.
inline std::string nameSend(const std::vector<INPUT>& inputs) {
    struct Batch {
        const char* name;
        const char* records;
    };
    static const Batch batches[] = {
        {"paste",
         "[key 17 scan 29 flags 0 time 0 extra 0] [key 86 scan 47 flags 0 time 0 extra 0] "
         "[key 17 scan 29 flags 2 time 0 extra 0] [key 86 scan 47 flags 2 time 0 extra 0]"},
        {"tab", "[key 9 scan 15 flags 0 time 0 extra 0] [key 9 scan 15 flags 2 time 0 extra 0]"},
        {"down", "[key 40 scan 80 flags 0 time 0 extra 0] [key 40 scan 80 flags 2 time 0 extra 0]"},
        {"click first",
         "[mouse 3413,12136 data 0 flags 32769 time 0 extra 0] "
         "[mouse 0,0 data 0 flags 2 time 0 extra 0] [mouse 0,0 data 0 flags 4 time 0 extra 0]"},
        {"click next",
         "[mouse 10239,24272 data 0 flags 32769 time 0 extra 0] "
         "[mouse 0,0 data 0 flags 2 time 0 extra 0] [mouse 0,0 data 0 flags 4 time 0 extra 0]"},
    };
    const std::string records = describeRecords(inputs);
    for (const Batch& batch : batches) {
        if (records == batch.records) return batch.name;
    }
    if (const std::optional<POINT> point = clickedAt(inputs)) {
        return "click " + std::to_string(point->x) + "," + std::to_string(point->y);
    }
    return "send " + records;
}

// What the clipboard object read from the system when it was made.
struct ClipboardSetUp {
    UINT ansiCodePage = 0;
    LCID locale = 0;
};

// One format as a paste stores it: its data, or only its promise (no data, given when a program
// reads it).
struct Stored {
    UINT format;
    std::string bytes;
    std::string name;
    bool promised = false;
};

// What a paste stores in one open after its empty, in this order: the three marks that keep it
// out of clipboard history and monitors (a DWORD 0 each), then, when there is a text, the promise
// of CF_TEXT (its bytes and a NUL, given when read), the promise of CF_UNICODETEXT (when there is
// a conversion), and the locale the clipboard object read in CF_LOCALE.
inline std::vector<Stored> storedWith(const std::string* text, const sim::Event* conversion,
                                      const ClipboardSetUp& setUp) {
    std::vector<Stored> expected;
    const std::string dwordZero(sizeof(DWORD), '\0');
    for (const char16_t* mark : {u"ExcludeClipboardContentFromMonitorProcessing",
                                 u"CanIncludeInClipboardHistory", u"CanUploadToCloudClipboard"}) {
        std::string name;
        for (const char16_t* c = mark; *c != 0; ++c) name += static_cast<char>(*c);
        expected.push_back({sim::registeredFormat(mark), dwordZero, name});
    }
    if (text == nullptr) return expected;
    // UTF-8 is no ANSI text unless the system's code page is UTF-8: CF_TEXT is left to Windows.
    const bool utf8Elsewhere =
        conversion != nullptr && conversion->value == CP_UTF8 && setUp.ansiCodePage != CP_UTF8;
    if (!utf8Elsewhere) expected.push_back({CF_TEXT, *text + '\0', "CF_TEXT", true});
    if (conversion != nullptr) {
        const std::u16string unicode = conversion->wideText + u'\0';
        expected.push_back({CF_UNICODETEXT,
                            std::string(reinterpret_cast<const char*>(unicode.data()),
                                        unicode.size() * sizeof(char16_t)),
                            "CF_UNICODETEXT", true});
    }
    const LCID locale = setUp.locale;
    expected.push_back({CF_LOCALE,
                        std::string(reinterpret_cast<const char*>(&locale), sizeof locale),
                        "CF_LOCALE"});
    return expected;
}

// A promised format given to a program that reads it: the window holding the clipboard open, its
// process, and the data given. Moves `i` past it.
struct Render {
    HWND reader = nullptr;
    DWORD process = 0;
    bool given = false;
    UINT format = 0;
    std::string bytes;
};
inline Render renderAt(const std::vector<sim::Event>& trace, std::size_t& i) {
    Render render;
    render.reader = trace[i++].window;
    if (i < trace.size() && trace[i].op == sim::Op::windowProcessId) {
        render.process = trace[i++].result;
    }
    if (i < trace.size() && trace[i].op == sim::Op::setClipboardData) {
        render.given = trace[i].succeeded;
        render.format = trace[i].value;
        render.bytes = trace[i++].text;
    }
    return render;
}

// The name of a key the run looks at.
inline std::string keyName(UINT virtualKey) {
    switch (virtualKey) {
    case VK_ESCAPE:
        return "Esc";
    case VK_SHIFT:
        return "Shift";
    case VK_CONTROL:
        return "Ctrl";
    case VK_MENU:
        return "Alt";
    case VK_LWIN:
        return "the left Windows key";
    case VK_RWIN:
        return "the right Windows key";
    default:
        return "key " + std::to_string(virtualKey);
    }
}

// A wait of the run, from the reading of the clock that starts it: a look at the keys (Esc, and
// maybe the modifier keys after it), maybe a look at the target (does its thread answer, where is
// its focus), then pauses, each followed by a reading of the clock and another look. Shown as
// "wait N", N the pauses' total, or "<key> cut the wait short" when a look found a key down.
// A wait beyond the fixed waits for a paste that the target has not settled shows the waiting
// caption before its first pause: "wait for the target N"; one that found the paste settled at
// its first look, "settled at once". A promised text read meanwhile is left in `renders`. Moves
// `i` past it.
inline std::string waitStep(const std::vector<sim::Event>& trace, std::size_t& i,
                            std::vector<Render>& renders) {
    auto at = [&](sim::Op op) { return i < trace.size() && trace[i].op == op; };
    auto lookAt = [&](bool escape) {
        return at(sim::Op::asyncKeyState) && (trace[i].value == VK_ESCAPE) == escape;
    };
    // The waiting caption's words after its line numbers: "入力先の応答を待っています".
    const std::u16string_view waitingTail =
        texts_utf16::waitingCaption.substr(texts_utf16::waitingCaption.rfind(u"%s") + 2);
    std::uint64_t paused = 0;
    bool waitingShown = false;
    bool sawSleep = false;
    bool probed = false;
    ++i;  // the start's reading
    for (;;) {
        if (!lookAt(true)) break;
        for (bool escape = true; lookAt(escape); escape = false) {
            const sim::Event& look = trace[i++];
            if (look.result != 0) return keyName(look.value) + " cut the wait short";
        }
        bool probedNow = false;
        for (;;) {
            if (at(sim::Op::threadAnswers) || at(sim::Op::focusedWindow)) {
                // A look at a thread that does not answer blocks for its timeout: part of the wait.
                if (at(sim::Op::threadAnswers) && i + 1 < trace.size()) {
                    paused += trace[i + 1].at - trace[i].at;
                }
                probed = probedNow = true;
                ++i;
            } else if (at(sim::Op::toUtf16)) {
                ++i;  // the caption's text made
            } else if (at(sim::Op::clipboardOpenWindow)) {
                renders.push_back(renderAt(trace, i));
            } else if (at(sim::Op::setWindowCaption) && trace[i].wideText.ends_with(waitingTail)) {
                waitingShown = true;
                ++i;
            } else {
                break;
            }
        }
        // The clock read again after a look at the target; past the deadline, the last looks.
        if (probedNow && at(sim::Op::monotonicClock)) {
            ++i;
            if (lookAt(true)) continue;
        }
        if (!at(sim::Op::sleep)) break;
        sawSleep = true;
        paused += trace[i++].value;
        while (at(sim::Op::clipboardOpenWindow)) renders.push_back(renderAt(trace, i));
        if (!at(sim::Op::monotonicClock)) break;
        ++i;
    }
    if (waitingShown || (probed && !sawSleep)) {
        // The end of a wait for the target: the record's caption again, then the modifier keys.
        while (at(sim::Op::toUtf16)) ++i;
        if (at(sim::Op::setWindowCaption)) ++i;
        while (lookAt(false)) {
            const sim::Event& look = trace[i++];
            if (look.result != 0) return keyName(look.value) + " cut the wait short";
        }
        return waitingShown ? "wait for the target " + std::to_string(paused) : "settled at once";
    }
    return "wait " + std::to_string(paused);
}

inline bool samePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// The trace after set-up and the building of the batches, as the steps of the sequence:
// "wait 500", "click first", "clear", "put A", "paste A" (with what the clipboard holds at
// that moment), "tab", "down", "completion message", "aim anew" where a click batch is filled
// anew (the screen's size read again), "click 150,200" for a click elsewhere than at the two
// recorded positions, "notice <text in UTF-8>" for another notice,
// "warning <text in UTF-8>" for one with the warning icon. A send without a look at Esc before it
// shows "(Esc not looked at)"; a look that finds Esc down shows "Esc seen", and the removal of
// queued Esc messages "drop queued Esc". The target guard's looks are no steps of their own, but
// must be there: the click on the first position after a look under it, the click on the next
// position after a look under it and at the window in front, a click elsewhere after a look
// under its point, every other send and clipboard step after a look at the window in front; a
// step without its look shows "(first position not looked at)", "(next position not looked at)",
// "(not looked at there)" or "(front not looked at)". A clipboard that had to be
// retried shows "(after n retries)"; one that stayed held shows "clipboard refused after n
// tries", and Esc seen between two tries "clipboard tried n times, then Esc seen". A failed
// call while the clipboard is open is added to its step ("clear + emptyClipboard -> failed"),
// and a clipboard that was opened and never closed shows "(left open)". Every open must name
// the main window as the clipboard's owner, or its step says "(not owned by the main window)".
//
// "clear" is an empty with the three marks stored after it (a clear without them shows
// "+ missing" and their names). "put A" stands for the whole of what a paste stores, in one open
// after its empty (see storedWith), with A converted from the system's ANSI code page; "put A (cp
// 932)" when it was converted from another one, "(not converted)" when the text went unconverted.
// A UTF-8 text shows its UTF-8 bytes: "put A (cp 65001)".
// Anything else stored is added to the step, and whatever is missing is named ("+ missing
// CF_LOCALE").
inline Steps runSteps() {
    Steps steps;
    const std::vector<sim::Event>& trace = sim::trace();
    std::size_t i = 0;
    while (i < trace.size() && trace[i].op != sim::Op::readFile) ++i;  // the settings file
    ++i;
    while (i < trace.size() && trace[i].op != sim::Op::readFile) ++i;  // the journal
    ++i;
    std::string clipboard = sim::clipboardText();  // unchanged by set-up
    ClipboardSetUp clipboardSetUp;
    // The data promised by the last put, by format, for the renders that give it.
    std::vector<Stored> promisedData;
    std::vector<Render> renders;
    // A render by the target with the promised data, the first after its paste (read in
    // the run's next wait), is part of the paste's step; any other is a step of its own: "taken A"
    // by the target, "read A by N" by another process N, "(not the text promised)" when the data
    // differ.
    auto renderStep = [&](const Render& render) {
        std::string step = render.process == sim::targetProcessId
                               ? "taken " + clipboard
                               : "read " + clipboard + " by " + std::to_string(render.process);
        const bool right =
            std::any_of(promisedData.begin(), promisedData.end(), [&](const Stored& data) {
                return data.format == render.format && data.bytes == render.bytes;
            });
        if (!render.given || !right) step += " (not the text promised)";
        return step;
    };
    // The target's paste waits for its text until the run next handles sent messages (its next
    // wait): its render, the first by the target after the paste, is part of the paste's step.
    bool pasteUnread = false;
    auto addRenderStep = [&](const Render& render) {
        const std::string step = renderStep(render);
        if (pasteUnread && step == "taken " + clipboard) {
            pasteUnread = false;
            return;
        }
        steps.push_back(step);
    };
    const sim::Event* conversion = nullptr;  // the latest text converted to UTF-16
    // The looks made since the last step.
    bool escLooked = false;
    bool frontLooked = false;
    std::optional<POINT> positionLooked;
    const POINT first{positions.firstPosX, positions.firstPosY};
    const POINT next{positions.nextPosX, positions.nextPosY};
    while (i < trace.size()) {
        const sim::Event& event = trace[i];
        switch (event.op) {
        case sim::Op::monotonicClock:
            steps.push_back(waitStep(trace, i, renders));
            for (const Render& render : renders) addRenderStep(render);
            renders.clear();
            break;
        case sim::Op::clipboardOpenWindow:
            addRenderStep(renderAt(trace, i));
            break;
        case sim::Op::focusedWindow:
            ++i;  // where the target's focus is as its paste goes out
            break;
        case sim::Op::asyncKeyState:
            // The look before a send shows in the send's step; one that sees Esc is a step.
            if (event.result != 0) steps.push_back(keyName(event.value) + " seen");
            escLooked = escLooked || event.value == VK_ESCAPE;
            ++i;
            break;
        case sim::Op::foregroundWindow:
            frontLooked = true;
            ++i;
            break;
        case sim::Op::windowFromPoint:
            positionLooked = event.point;
            ++i;
            break;
        // How far the run has come, shown to the user; and what the guard asks about the window
        // it found. Neither is a step of the sequence.
        case sim::Op::setWindowCaption:
        case sim::Op::taskbarProgress:
        case sim::Op::taskbarProgressEnd:
        case sim::Op::rootWindow:
        case sim::Op::windowProcessId:
        case sim::Op::windowClassName:
        case sim::Op::processImagePath:
        case sim::Op::isMinimized:
        case sim::Op::childWindowAt:
        case sim::Op::isWindow:
        case sim::Op::isWindowVisible:
        case sim::Op::windowTopLeft:
        case sim::Op::controlId:
        case sim::Op::processIntegrityLevel:
        case sim::Op::currentProcessId:
            ++i;
            break;
        case sim::Op::systemMetrics:
            // The screen's size, read again only where a click batch is aimed at another point.
            while (i < trace.size() && trace[i].op == sim::Op::systemMetrics) ++i;
            steps.push_back("aim anew");
            break;
        case sim::Op::removeQueuedKeyMessages:
            steps.push_back(event.value == VK_ESCAPE ? "drop queued Esc" : event.describe());
            ++i;
            break;
        case sim::Op::beginTimerPeriod:
        case sim::Op::endTimerPeriod:
            ++i;  // around the whole run, not a step of it
            break;
        case sim::Op::sendInput: {
            const std::string batch = nameSend(event.inputs);
            std::string name = batch == "paste" ? batch + " " + clipboard : batch;
            if (!escLooked) name += " (Esc not looked at)";
            if (batch == "click first") {
                if (!positionLooked || !samePoint(*positionLooked, first))
                    name += " (first position not looked at)";
            } else if (const std::optional<POINT> point = clickedAt(event.inputs)) {
                if (!positionLooked || !samePoint(*positionLooked, *point))
                    name += " (not looked at there)";
            } else {
                if (batch == "click next" && (!positionLooked || !samePoint(*positionLooked, next)))
                    name += " (next position not looked at)";
                if (!frontLooked) name += " (front not looked at)";
            }
            if (!event.succeeded) name += " -> refused";
            ++i;
            if (batch == "paste") pasteUnread = true;
            steps.push_back(name);
            escLooked = frontLooked = false;
            positionLooked.reset();
            break;
        }
        case sim::Op::messageBox:
            if (event.owner == owner && event.wideText == texts_utf16::completion &&
                event.caption == texts_utf16::noticeCaption && event.value == MB_OK) {
                steps.push_back("completion message");
            } else if (event.owner == owner && event.caption == texts_utf16::noticeCaption &&
                       event.value == MB_OK) {
                steps.push_back("notice " + sim::utf8(event.wideText));
            } else if (event.owner == owner && event.caption == texts_utf16::noticeCaption &&
                       event.value == (MB_OK | MB_ICONWARNING)) {
                steps.push_back("warning " + sim::utf8(event.wideText));
            } else {
                steps.push_back("message box " + event.describe());
            }
            ++i;
            break;
        case sim::Op::ansiCodePage:
            clipboardSetUp.ansiCodePage = event.result;
            ++i;
            break;
        case sim::Op::systemDefaultLocale:
            clipboardSetUp.locale = event.result;
            ++i;
            break;
        case sim::Op::registerClipboardFormat:
            ++i;  // the formats are checked by their names where they are used
            break;
        case sim::Op::toUtf16:
            conversion = &event;
            ++i;
            break;
        case sim::Op::openClipboard: {
            pasteUnread = false;
            int tries = 0;
            bool opened = false;
            bool unowned = false;
            bool escSeen = false;
            while (i < trace.size() && !opened && !escSeen) {
                const sim::Event& attempt = trace[i];
                if (attempt.op == sim::Op::openClipboard) {
                    ++tries;
                    opened = attempt.succeeded;
                    unowned = unowned || attempt.owner != owner;
                } else if (attempt.op == sim::Op::asyncKeyState && attempt.value == VK_ESCAPE) {
                    escSeen = attempt.result != 0;
                } else if (attempt.op != sim::Op::retryPause) {
                    break;
                } else if (attempt.value != TClipboard::retryPauseMs) {
                    steps.push_back("retry pause " + std::to_string(attempt.value));
                }
                ++i;
            }
            const std::string ownerNote =
                std::string(unowned ? " (not owned by the main window)" : "") +
                (frontLooked ? "" : " (front not looked at)");
            frontLooked = false;
            if (escSeen) {
                steps.push_back("clipboard tried " + std::to_string(tries) +
                                " times, then Esc seen" + ownerNote);
                conversion = nullptr;
                break;
            }
            if (!opened) {
                steps.push_back("clipboard refused after " + std::to_string(tries) + " tries" +
                                ownerNote);
                conversion = nullptr;
                break;
            }
            std::string step = "clear";
            std::string extra;                      // whatever does not belong to an empty or a put
            std::vector<const sim::Event*> stored;  // since the last empty
            bool failed = false;
            for (; i < trace.size() && trace[i].op != sim::Op::closeClipboard; ++i) {
                const sim::Event& inside = trace[i];
                if (inside.op == sim::Op::toUtf16) {
                    continue;  // the message of a failure, made before the clipboard is closed
                }
                if (inside.op == sim::Op::emptyClipboard && inside.succeeded) {
                    clipboard.clear();
                    stored.clear();
                } else if ((inside.op == sim::Op::setClipboardData ||
                            inside.op == sim::Op::promiseClipboardData) &&
                           inside.succeeded) {
                    stored.push_back(&inside);
                    if (inside.value == CF_TEXT && !inside.text.empty() &&
                        inside.text.back() == '\0') {
                        clipboard = inside.text.substr(0, inside.text.size() - 1);
                        step = "put " + clipboard;
                    }
                } else {
                    failed = failed || !inside.succeeded;
                    extra += " + " + inside.describe();
                }
            }
            // A promised text is named by the text converted.
            if (step == "clear" && conversion != nullptr &&
                std::any_of(stored.begin(), stored.end(), [](const sim::Event* data) {
                    return data->op == sim::Op::promiseClipboardData;
                })) {
                clipboard = conversion->text;
                step = "put " + clipboard;
            }
            {
                const bool put = step != "clear";
                const bool converted =
                    put && conversion != nullptr && conversion->text == clipboard;
                if (put && !converted) {
                    step += " (not converted)";
                } else if (converted && conversion->value != clipboardSetUp.ansiCodePage) {
                    step += " (cp " + std::to_string(conversion->value) + ")";
                }
                const std::vector<Stored> expected = storedWith(
                    put ? &clipboard : nullptr, converted ? conversion : nullptr, clipboardSetUp);
                promisedData.clear();
                std::size_t matched = 0;
                for (const sim::Event* data : stored) {
                    const bool promise = data->op == sim::Op::promiseClipboardData;
                    if (matched < expected.size() && data->value == expected[matched].format &&
                        promise == expected[matched].promised &&
                        (promise || data->text == expected[matched].bytes)) {
                        if (promise) promisedData.push_back(expected[matched]);
                        ++matched;
                    } else {
                        step += " + " + data->describe();
                    }
                }
                if (!failed && matched < expected.size()) {
                    step += " + missing";
                    for (; matched < expected.size(); ++matched) {
                        step += " " + expected[matched].name;
                    }
                }
            }
            step += extra;
            if (i == trace.size()) step += " (left open)";
            ++i;  // the close
            if (tries > 1) step += " (after " + std::to_string(tries - 1) + " retries)";
            steps.push_back(step + ownerNote);
            conversion = nullptr;
            break;
        }
        default:
            steps.push_back(event.describe());
            ++i;
        }
    }
    return steps;
}

// Equal step lists, or the first place where they part, with what leads up to it.
inline ::testing::AssertionResult sameSteps(const Steps& actual, const Steps& expected) {
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    if (at == actual.size() && at == expected.size()) return ::testing::AssertionSuccess();
    auto show = [](const Steps& steps, std::size_t i) {
        return i < steps.size() ? "\"" + steps[i] + "\"" : std::string("(the end)");
    };
    return ::testing::AssertionFailure()
           << "steps part at " << at << " (after " << show(expected, at - 1) << "): got "
           << show(actual, at) << ", expected " << show(expected, at) << "; " << actual.size()
           << " steps, expected " << expected.size();
}

inline Steps concat(std::initializer_list<Steps> parts) {
    Steps all;
    for (const Steps& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A stop notice as the steps show it, "notice ..." or "warning ..." (`kind`): its first line, how
// many records were entered and, when the next had begun, which line is entered in part.
inline std::string notice(std::string_view kind, std::u16string_view reason, int entered,
                          bool partLine) {
    std::u16string text = std::u16string(reason) + u"\n" +
                          expected::message(texts_utf16::userStoppedEntered,
                                            expected::ascii(std::to_string(entered)));
    if (partLine) {
        text += u"\n" + expected::message(texts_utf16::userStoppedPartLine,
                                          expected::ascii(std::to_string(entered + 1)));
    }
    return std::string(kind) + " " + sim::utf8(text);
}

inline std::string warning(std::u16string_view reason, int entered, bool partLine) {
    return notice("warning", reason, entered, partLine);
}

// The steps of one whole record, as runSteps() shows them, for a settings file and a journal read
// in the system's ANSI code page (CP_ACP) or as UTF-8 (CP_UTF8), on a system of code page 932.
inline Steps recordSteps(std::string_view typeText, const JournalRecord& record,
                         UINT journalCodePage = CP_ACP, UINT typeTextCodePage = CP_ACP) {
    const auto converted = [](UINT codePage) {
        return codePage == CP_UTF8 ? std::string(" (cp 65001)") : std::string();
    };
    const std::string type(typeText);
    const std::string partition(texts::partition);
    const std::string firstText(record.firstText);
    const std::string secondText(record.secondText);
    const std::string thirdText(record.thirdText);
    const std::string from = converted(journalCodePage);
    Steps steps = {
        "wait 500",      "click first", "wait 500", "put " + type + converted(typeTextCodePage),
        "paste " + type, "tab",         "wait 500"};
    steps.insert(steps.end(), std::max(record.firstDownCount, 0), "down");
    steps.insert(steps.end(), {"tab", "wait 500"});
    steps.insert(steps.end(), std::max(record.secondDownCount, 0), "down");
    steps.insert(steps.end(), {"tab",
                               "wait 500",
                               "put " + firstText + from,
                               "paste " + firstText,
                               "tab",
                               "wait 500",
                               "put " + partition,
                               "paste " + partition,
                               "tab",
                               "wait 500",
                               "put " + secondText + from,
                               "paste " + secondText,
                               "tab",
                               "wait 200",
                               "tab",
                               "wait 200",
                               "tab",
                               "wait 500",
                               "put " + thirdText + from,
                               "paste " + thirdText,
                               "wait 500",
                               "click next"});
    return steps;
}

}  // namespace trace_steps
