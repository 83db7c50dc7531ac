// The steps the simulated system recorded in a run, read as the steps of the record sequence
// ("wait 500", "click first", "put A", "paste A", "tab", "down", ...), and the comparison of two
// step lists that shows where they part.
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
// The positions on the target form's type field and its button for one more record.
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

// The records of a send that is none of the run's batches.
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

inline bool samePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// A send as the steps name it: "click first" and "click next" at the two recorded positions,
// "click 150,200" elsewhere, "paste", "tab", "down", "key N" for another key, "send" and its
// records for anything else.
inline std::string nameSend(const sim::Step& send) {
    switch (send.kind) {
    case sim::StepKind::click:
        if (samePoint(send.point, {positions.firstPosX, positions.firstPosY})) return "click first";
        if (samePoint(send.point, {positions.nextPosX, positions.nextPosY})) return "click next";
        return "click " + std::to_string(send.point.x) + "," + std::to_string(send.point.y);
    case sim::StepKind::paste:
        return "paste";
    case sim::StepKind::key:
        if (send.key == 0x09) return "tab";   // VK_TAB
        if (send.key == 0x28) return "down";  // VK_DOWN
        return "key " + std::to_string(send.key);
    default:
        return "send " + describeRecords(send.inputs);
    }
}

// A read of a field of the target: "read 3 A" for the text (or the item) read from the field at
// Tab stop 3, "read 3 -> no answer" where its thread did not answer in time.
inline std::string fieldReadName(const sim::Step& read) {
    std::string field = "window";
    for (int stop = 0; stop < sim::formStops; ++stop) {
        if (sim::formField(stop) == read.window) field = std::to_string(stop);
    }
    return "read " + field + (read.done ? " " + sim::utf8(read.text) : " -> no answer");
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
inline std::vector<Stored> storedWith(const std::string* text, const sim::Step* conversion,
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
        conversion != nullptr && conversion->codePage == CP_UTF8 && setUp.ansiCodePage != CP_UTF8;
    if (!utf8Elsewhere) expected.push_back({CF_TEXT, *text + '\0', "CF_TEXT", true});
    if (conversion != nullptr) {
        const std::u16string unicode = conversion->text + u'\0';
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

// The caption shown while the run waits for the target beyond its fixed waits, told by its words
// after the line numbers: "入力先の応答を待っています".
inline bool isWaitingCaption(const sim::Step& caption) {
    const std::u16string_view waiting = texts_utf16::waitingCaption;
    return caption.text.ends_with(waiting.substr(waiting.rfind(u"%s") + 2));
}

// The steps that pass while the run waits or looks before an action: pauses, looks at the keys
// and at the target, captions, texts converted, and promised texts given meanwhile; the reads of
// fields too, unless they are shown.
inline bool partOfAWait(const sim::Step& step, bool readsShown) {
    switch (step.kind) {
    case sim::StepKind::fieldRead:
        return !readsShown;
    case sim::StepKind::wait:
    case sim::StepKind::keyLook:
    case sim::StepKind::targetLook:
    case sim::StepKind::caption:
    case sim::StepKind::conversion:
    case sim::StepKind::rendered:
        return true;
    default:
        return false;
    }
}

// One wait of the run, or the looks before an action: the steps from `begin` up to where another
// begins. A wait looks at Esc once per pause (or per look at the target, which blocks too); a
// second look at Esc with neither between belongs to what comes next. A caption other than the
// waiting caption ends it too, except the record's caption shown again after the waiting caption.
inline std::size_t segmentEnd(const std::vector<sim::Step>& steps, std::size_t begin,
                              std::size_t end) {
    bool escLooked = false;
    bool waitingShown = false;
    for (std::size_t i = begin; i < end; ++i) {
        const sim::Step& step = steps[i];
        if (step.kind == sim::StepKind::keyLook && step.key == VK_ESCAPE) {
            if (escLooked) return i;
            escLooked = true;
        } else if (step.kind == sim::StepKind::wait ||
                   (step.kind == sim::StepKind::targetLook && step.answerLook)) {
            escLooked = false;
        } else if (step.kind == sim::StepKind::caption) {
            if (isWaitingCaption(step)) {
                waitingShown = true;
            } else if (!waitingShown) {
                return i == begin ? i + 1 : i;
            }
        }
    }
    return end;
}

// The steps of a recorded run as the tests compare them:
// "wait 500", "click first", "clear", "put A", "paste A" (with what the clipboard holds at
// that moment), "tab", "down", "completion message", "click 150,200" for a click elsewhere than at
// the two recorded positions, "notice <text in UTF-8>" for another notice,
// "warning <text in UTF-8>" for one with the warning icon.
//
// A wait is shown as "wait N", N its pauses' total with the time its looks at the target blocked;
// "wait for the target N" when it showed the waiting caption, "settled at once" when it looked at
// the target and found the paste settled without a pause, "<key> cut the wait short" when a look
// found a key down. A promised text given meanwhile follows it: "taken A" by the target, "read A
// by N" by another process N, "(not the text promised)" when the data differ; the target's read
// of a pasted text, whenever it comes before the next put, is part of the paste's step.
//
// A send without a look at Esc before it shows "(Esc not looked at)"; a look that finds Esc down
// outside a wait shows "Esc seen", and the removal of queued Esc messages "drop queued Esc". The
// target guard's looks are no steps of their own, but must be there: a click after a look under
// its point, every other send and clipboard step after a look at the window in front; a step
// without its look shows "(first position not looked at)", "(not looked at there)" or "(front not
// looked at)". A send that the system did not take all of shows "-> refused".
//
// A clipboard that had to be retried shows "(after n retries)"; one that stayed held shows
// "clipboard refused after n tries", and Esc seen between two tries "clipboard tried n times,
// then Esc seen". A failed call while the clipboard is open is added to its step ("clear +
// emptyClipboard -> failed"), and a clipboard that was opened and never closed shows "(left
// open)". Every open must name the main window as the clipboard's owner, or its step says "(not
// owned by the main window)".
//
// "clear" is an empty with the three marks stored after it (a clear without them shows
// "+ missing" and their names). "put A" stands for the whole of what a paste stores, in one open
// after its empty (see storedWith), with A converted from the system's ANSI code page; "put A (cp
// 932)" when it was converted from another one, "(not converted)" when the text went unconverted.
// A UTF-8 text shows its UTF-8 bytes: "put A (cp 65001)".
// Anything else stored is added to the step, and whatever is missing is named ("+ missing
// CF_LOCALE").
//
// The reads of the target's fields ("read 3 A") are looks like the others, and are left out
// unless `withReads`: a run's sends and waits are the same whether or not its fields are read.
inline Steps runSteps(bool withReads = false) {
    Steps steps;
    const std::vector<sim::Step>& recorded = sim::steps();
    std::string clipboard = sim::clipboardText();  // unchanged by set-up
    // The data promised by the last put, by format, for the renders that give it.
    std::vector<Stored> promisedData;
    auto renderStep = [&](const sim::Step& render) {
        std::string step = render.process == sim::targetProcessId
                               ? "taken " + clipboard
                               : "read " + clipboard + " by " + std::to_string(render.process);
        const bool right =
            std::any_of(promisedData.begin(), promisedData.end(), [&](const Stored& data) {
                return data.format == render.format && data.bytes == render.bytes;
            });
        if (!render.done || !right) step += " (not the text promised)";
        return step;
    };
    // A paste whose text the target has not read yet: its read, whenever it comes before the next
    // put, is the paste's own and no step.
    bool pasteUnread = false;
    auto showRender = [&](const sim::Step& render) {
        const std::string step = renderStep(render);
        if (pasteUnread && step == "taken " + clipboard) {
            pasteUnread = false;
        } else {
            steps.push_back(step);
        }
    };
    const sim::Step* conversion = nullptr;  // the latest text converted to UTF-16
    // The looks made since the last step.
    bool escLooked = false;
    bool frontLooked = false;
    std::optional<POINT> positionLooked;

    // A wait, or the looks before an action, from `begin` to `end`.
    auto readSegment = [&](std::size_t begin, std::size_t end) {
        std::uint64_t paused = 0;
        bool slept = false;
        bool probed = false;
        bool waitingShown = false;
        std::optional<UINT> keyDown;
        std::vector<const sim::Step*> renders;
        for (std::size_t i = begin; i < end && !keyDown; ++i) {
            const sim::Step& step = recorded[i];
            switch (step.kind) {
            case sim::StepKind::wait:
                slept = true;
                paused += step.ms;
                break;
            case sim::StepKind::targetLook:
                if (step.answerLook) {
                    probed = true;
                    paused += step.ms;
                }
                break;
            case sim::StepKind::keyLook:
                escLooked = escLooked || step.key == VK_ESCAPE;
                if (step.done) keyDown = step.key;
                break;
            case sim::StepKind::caption:
                waitingShown = waitingShown || isWaitingCaption(step);
                break;
            case sim::StepKind::fieldRead:
                // A read blocks like a look at the target.
                paused += step.ms;
                break;
            case sim::StepKind::conversion:
                conversion = &step;
                break;
            default:  // rendered
                renders.push_back(&step);
            }
        }
        const bool aWait = slept || probed || waitingShown;
        if (keyDown) {
            steps.push_back(keyName(*keyDown) + (aWait ? " cut the wait short" : " seen"));
        } else if (waitingShown) {
            steps.push_back("wait for the target " + std::to_string(paused));
        } else if (slept) {
            steps.push_back("wait " + std::to_string(paused));
        } else if (probed) {
            steps.push_back("settled at once");
        }
        if (aWait) escLooked = false;
        for (const sim::Step* render : renders) showRender(*render);
    };

    std::size_t i = 0;
    while (i < recorded.size()) {
        const sim::Step& step = recorded[i];
        if (partOfAWait(step, withReads)) {
            std::size_t end = i;
            while (end < recorded.size() && partOfAWait(recorded[end], withReads)) ++end;
            while (i < end) {
                const std::size_t segment = segmentEnd(recorded, i, end);
                readSegment(i, segment);
                i = segment;
            }
            continue;
        }
        switch (step.kind) {
        case sim::StepKind::rendered:
            showRender(step);
            ++i;
            break;
        case sim::StepKind::frontLook:
            frontLooked = true;
            ++i;
            break;
        case sim::StepKind::pointLook:
            positionLooked = step.point;
            ++i;
            break;
        case sim::StepKind::dropQueuedKeys:
            steps.push_back("drop queued " + keyName(step.key));
            ++i;
            break;
        case sim::StepKind::fieldRead:
            if (withReads) steps.push_back(fieldReadName(step));
            ++i;
            break;
        case sim::StepKind::retryPause:
            steps.push_back("retry pause " + std::to_string(step.ms));
            ++i;
            break;
        case sim::StepKind::click:
        case sim::StepKind::key:
        case sim::StepKind::paste:
        case sim::StepKind::send: {
            const std::string batch = nameSend(step);
            std::string name = batch == "paste" ? batch + " " + clipboard : batch;
            if (!escLooked) name += " (Esc not looked at)";
            if (step.kind == sim::StepKind::click) {
                if (!positionLooked || !samePoint(*positionLooked, step.point)) {
                    name += batch == "click first" ? " (first position not looked at)"
                                                   : " (not looked at there)";
                }
            } else if (!frontLooked) {
                name += " (front not looked at)";
            }
            if (!step.done) name += " -> refused";
            ++i;
            if (batch == "paste") pasteUnread = true;
            steps.push_back(name);
            escLooked = frontLooked = false;
            positionLooked.reset();
            break;
        }
        case sim::StepKind::messageBox:
            if (step.window == owner && step.text == texts_utf16::completion &&
                step.boxCaption == texts_utf16::noticeCaption && step.style == MB_OK) {
                steps.push_back("completion message");
            } else if (step.window == owner && step.boxCaption == texts_utf16::noticeCaption &&
                       step.style == MB_OK) {
                steps.push_back("notice " + sim::utf8(step.text));
            } else if (step.window == owner && step.boxCaption == texts_utf16::noticeCaption &&
                       step.style == (MB_OK | MB_ICONWARNING)) {
                steps.push_back("warning " + sim::utf8(step.text));
            } else {
                sim::Event box;
                box.op = sim::Op::messageBox;
                box.owner = step.window;
                box.wideText = step.text;
                box.caption = step.boxCaption;
                box.value = step.style;
                steps.push_back("message box " + box.describe());
            }
            ++i;
            break;
        default: {  // the clipboard opened, or tried
            int tries = 0;
            bool unowned = false;
            bool escSeen = false;
            const sim::Step* opened = nullptr;
            while (i < recorded.size() && opened == nullptr && !escSeen) {
                const sim::Step& attempt = recorded[i];
                if (attempt.kind == sim::StepKind::clipboard) {
                    ++tries;
                    if (attempt.done) opened = &attempt;
                    unowned = unowned || attempt.window != owner;
                } else if (attempt.kind == sim::StepKind::keyLook && attempt.key == VK_ESCAPE) {
                    escSeen = attempt.done;
                } else if (attempt.kind != sim::StepKind::retryPause) {
                    break;
                } else if (attempt.ms != TClipboard::retryPauseMs) {
                    steps.push_back("retry pause " + std::to_string(attempt.ms));
                }
                ++i;
            }
            const std::string ownerNote =
                std::string(unowned ? " (not owned by the main window)" : "") +
                (frontLooked ? "" : " (front not looked at)");
            frontLooked = false;
            pasteUnread = false;
            if (escSeen) {
                steps.push_back("clipboard tried " + std::to_string(tries) +
                                " times, then Esc seen" + ownerNote);
                conversion = nullptr;
                break;
            }
            if (opened == nullptr) {
                steps.push_back("clipboard refused after " + std::to_string(tries) + " tries" +
                                ownerNote);
                conversion = nullptr;
                break;
            }
            std::string step = "clear";
            std::string extra;  // whatever does not belong to an empty or a put
            std::vector<const sim::ClipboardCall*> stored;  // since the last empty
            bool failed = false;
            for (const sim::ClipboardCall& inside : opened->calls) {
                if (!inside.succeeded) {
                    failed = true;
                    extra += " + " + inside.line;
                } else if (inside.op == sim::Op::emptyClipboard) {
                    clipboard.clear();
                    stored.clear();
                } else {
                    stored.push_back(&inside);
                    if (inside.op == sim::Op::setClipboardData && inside.format == CF_TEXT &&
                        !inside.bytes.empty() && inside.bytes.back() == '\0') {
                        clipboard = inside.bytes.substr(0, inside.bytes.size() - 1);
                        step = "put " + clipboard;
                    }
                }
            }
            // A promised text is named by the text converted.
            if (step == "clear" && conversion != nullptr &&
                std::any_of(stored.begin(), stored.end(), [](const sim::ClipboardCall* data) {
                    return data->op == sim::Op::promiseClipboardData;
                })) {
                clipboard = conversion->bytes;
                step = "put " + clipboard;
            }
            const ClipboardSetUp setUp{opened->codePage, opened->locale};
            const bool put = step != "clear";
            const bool converted = put && conversion != nullptr && conversion->bytes == clipboard;
            if (put && !converted) {
                step += " (not converted)";
            } else if (converted && conversion->codePage != setUp.ansiCodePage) {
                step += " (cp " + std::to_string(conversion->codePage) + ")";
            }
            const std::vector<Stored> expected =
                storedWith(put ? &clipboard : nullptr, converted ? conversion : nullptr, setUp);
            promisedData.clear();
            std::size_t matched = 0;
            for (const sim::ClipboardCall* data : stored) {
                const bool promise = data->op == sim::Op::promiseClipboardData;
                if (matched < expected.size() && data->format == expected[matched].format &&
                    promise == expected[matched].promised &&
                    (promise || data->bytes == expected[matched].bytes)) {
                    if (promise) promisedData.push_back(expected[matched]);
                    ++matched;
                } else {
                    step += " + " + data->line;
                }
            }
            if (!failed && matched < expected.size()) {
                step += " + missing";
                for (; matched < expected.size(); ++matched) step += " " + expected[matched].name;
            }
            step += extra;
            if (!opened->closed) step += " (left open)";
            if (tries > 1) step += " (after " + std::to_string(tries - 1) + " retries)";
            steps.push_back(step + ownerNote);
            conversion = nullptr;
            break;
        }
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
