// Whether each field of a record holds what the run entered into it, read back from the target
// form before the record is saved. A pasted field is read right after the target took the paste
// (or went past it), a list before and after its Down presses; a field that holds anything else
// stops the run before the click that saves the record. Fields that are no window answering for
// its text are entered unchecked and counted.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "run/field_rules.h"
#include "system/system.h"
#include "system/win_types.h"

class TFieldCheck {
public:
    // The number of Tab stops a record has, at most.
    static constexpr int stopCount = 9;

    // A record begins: none of its fields has had a paste yet.
    void recordBegins();
    // Right before the keys of a paste of `sent` into Tab stop `stop` go out, where the target's
    // focus is `focus`: notes that field's kind and what it holds. `sentKnown` false: the text has
    // no Unicode form to compare with, and the field counts as unchecked.
    void beforePaste(int stop, HWND focus, const std::u16string& sent, bool sentKnown);
    // The target is done with that paste: its thread read the text with its focus on `readInto`,
    // or went past the paste without reading (null): the field noted before is read then. Throws
    // ERunStop(fieldDiffers) when the field holds something else than the text; a field that
    // still looks untouched is read again before the save.
    void pasteSettled(HWND readInto);
    // Whether the field of the paste not settled yet is one that can be read back, and whether it
    // shows the paste done: changed by it (to the text, or to another), or one the paste cannot
    // change (read-only, or the text empty). A paste with no Tab after it, read by the target
    // unseen (after another reader of its program) or not read at all, has no other sign of it.
    bool pendingReadable() const;
    bool pendingShownDone() const;
    // Right before `presses` Down presses in Tab stop `stop`, where the target's focus is `focus`:
    // a list must stand where it stood before the run's first record's presses. Throws
    // ERunStop(listDiffers) otherwise. With the form still behind the keys before (`formBehind`),
    // its focus and its list are not read now; the list the first record found there is read
    // after the presses, as moved from where it stood then.
    void beforeDownPresses(int stop, HWND focus, int presses, bool formBehind);
    // Before the click that saves the record: every list moved by its presses, every pasted field
    // that looked untouched holds its text now. Throws ERunStop otherwise.
    void beforeSave();
    // Tab stops that got input and could not be read back at least once in the run.
    int uncheckedFields() const;

    // How long the form's thread gets to answer one read; before a paste, when a form that keeps up
    // is idle, less: a busy one is not waited on then, its field is read after the paste alone.
    static constexpr DWORD readTimeoutMs = 250;
    static constexpr DWORD readBeforeTimeoutMs = 50;

private:
    struct Entry {
        // Back to a field with no input yet; its texts keep their room, for the next record.
        void reset() {
            std::u16string keptSent = std::move(sent);
            std::u16string keptBefore = std::move(before.text);
            *this = Entry{};
            keptSent.clear();
            keptBefore.clear();
            sent = std::move(keptSent);
            before.text = std::move(keptBefore);
        }

        enum class Fill { none, paste, downPresses } fill = Fill::none;
        HWND field = nullptr;
        bool readable = false;   // its kind and text were read
        bool readLater = false;  // the form did not answer before the paste: only after it
        bool readOnly = false;
        bool laterPaste = false;  // the field had a paste of this record before
        bool recheck = false;     // read back untouched: to be read again before the save
        std::u16string sent;
        FieldText before;
        sys::ControlKind kind = sys::ControlKind::other;  // of a list
        int presses = 0;
        int selectionBefore = -1;
        int itemCount = 0;
    };

    // Reads the field's text; false where it cannot be read (counted as unchecked).
    bool readField(HWND field, FieldText& text, DWORD timeoutMs = readTimeoutMs) const;
    // Whether another paste of the record went into `field`.
    bool hadPasteBefore(const Entry& entry, HWND field) const;
    // Reads a field first seen after its paste, and decides on it without its earlier text.
    void decideSeenAfter(int stop, Entry& entry, HWND field);
    // Decides on a paste's field read as `after`; throws for a field that holds another text.
    void decide(Entry& entry, const FieldText* before, const std::u16string& after, bool final);
    [[noreturn]] void stopForText(const Entry& entry, const std::u16string& found) const;
    [[noreturn]] void stopForList(const Entry& entry, int selected) const;
    void markUnchecked(int stop) { unchecked_[static_cast<std::size_t>(stop)] = true; }

    std::array<Entry, stopCount> entries_{};
    // The field as read after its paste; kept for its room.
    mutable FieldText after_;
    int pending_ = -1;  // the stop of the paste not settled yet
    // Each list as the run's first record found it before its presses, once seen: the window,
    // its kind and where it stood.
    std::array<HWND, stopCount> firstList_{};
    std::array<sys::ControlKind, stopCount> firstKind_{};
    std::array<int, stopCount> firstSelection_{};
    std::array<bool, stopCount> firstSeen_{};
    std::array<bool, stopCount> unchecked_{};
};
