#include "run/field_check.h"

#include "run/run_stop.h"
#include "system/system.h"
#include "text/message_text.h"
#include "texts_cp932.h"

namespace {

using sys::ControlKind;

std::size_t at(int stop) { return static_cast<std::size_t>(stop); }

}  // namespace

void TFieldCheck::recordBegins() {
    // The last record's last paste, not settled by the save: its field was none to read back.
    if (pending_ >= 0) markUnchecked(pending_);
    for (Entry& entry : entries_) entry.reset();
    pending_ = -1;
}

bool TFieldCheck::readField(HWND field, FieldText& text, DWORD timeoutMs) const {
    return sys::editText(field, timeoutMs, text.text, text.selectionStart, text.selectionEnd);
}

void TFieldCheck::beforePaste(int stop, HWND focus, const std::u16string& sent, bool sentKnown) {
    Entry& entry = entries_[at(stop)];
    entry.reset();
    entry.fill = Entry::Fill::paste;
    entry.field = focus;
    entry.sent = sent;
    pending_ = stop;
    entry.laterPaste = hadPasteBefore(entry, focus);
    if (!sentKnown || focus == nullptr) return;
    ControlKind kind = ControlKind::other;
    bool readOnly = false;
    if (!sys::controlKind(focus, readBeforeTimeoutMs, kind, readOnly)) {
        entry.readLater = true;
        return;
    }
    if (kind != ControlKind::edit) return;
    entry.readOnly = readOnly;
    entry.readable = readField(focus, entry.before, readBeforeTimeoutMs);
    entry.readLater = !entry.readable;
}

void TFieldCheck::pasteSettled(HWND readInto) {
    const int stop = pending_;
    if (stop < 0) return;
    pending_ = -1;
    Entry& entry = entries_[at(stop)];
    if (readInto != nullptr && readInto != entry.field) {
        // The form's thread was behind the keys: its focus came to the field it read into only
        // after the look before the paste, so that field's earlier text is not known.
        decideSeenAfter(stop, entry, readInto);
        return;
    }
    if (entry.readLater) {
        decideSeenAfter(stop, entry, entry.field);
        return;
    }
    if (!entry.readable) {
        markUnchecked(stop);
        return;
    }
    // A form busy right after the paste (on the key after it) is read again before the save.
    if (!readField(entry.field, after_)) {
        entry.recheck = true;
        return;
    }
    decide(entry, &entry.before, after_.text, false);
}

bool TFieldCheck::hadPasteBefore(const Entry& entry, HWND field) const {
    for (const Entry& other : entries_) {
        if (&other != &entry && other.fill == Entry::Fill::paste && other.field == field) {
            return true;
        }
    }
    return false;
}

void TFieldCheck::decideSeenAfter(int stop, Entry& entry, HWND field) {
    entry.laterPaste = hadPasteBefore(entry, field);
    entry.field = field;
    entry.readable = false;
    entry.readLater = false;
    ControlKind kind = ControlKind::other;
    bool readOnly = false;
    // A later paste into the same field is told only against what the field held before it.
    if (entry.laterPaste || !sys::controlKind(field, readTimeoutMs, kind, readOnly) ||
        kind != ControlKind::edit || !readField(field, after_)) {
        markUnchecked(stop);
        return;
    }
    entry.readOnly = readOnly;
    // Without the earlier text, a read-only field cannot be told from one the paste missed.
    if (readOnly) return;
    decide(entry, nullptr, after_.text, true);
}

bool TFieldCheck::pendingReadable() const {
    return pending_ >= 0 && entries_[at(pending_)].readable;
}

bool TFieldCheck::pendingShownDone() const {
    if (!pendingReadable()) return false;
    const Entry& entry = entries_[at(pending_)];
    if (!readField(entry.field, after_)) return false;
    switch (arrivalOf(entry.sent, &entry.before, entry.laterPaste, after_.text)) {
    case Arrival::arrived:
    case Arrival::differs:  // the paste is over, with another text in the field
        return true;
    case Arrival::untouched:
        // Nothing to wait for: a read-only field ignores the paste, an empty text changes nothing.
        return entry.readOnly || entry.sent.empty();
    }
    return false;
}

void TFieldCheck::decide(Entry& entry, const FieldText* before, const std::u16string& after,
                         bool final) {
    entry.recheck = false;
    switch (arrivalOf(entry.sent, before, entry.laterPaste, after)) {
    case Arrival::arrived:
        return;
    case Arrival::untouched:
        // A read-only field ignores the paste, and an empty text changes nothing.
        if (entry.readOnly || entry.sent.empty()) return;
        if (!final) {
            entry.recheck = true;
            return;
        }
        break;
    case Arrival::differs:
        break;
    }
    stopForText(entry, after);
}

void TFieldCheck::beforeDownPresses(int stop, HWND focus, int presses, bool formBehind) {
    Entry& entry = entries_[at(stop)];
    entry.reset();
    entry.fill = Entry::Fill::downPresses;
    entry.presses = presses;
    ControlKind kind = ControlKind::other;
    bool readOnly = false;
    const bool readNow =
        !formBehind && focus != nullptr && sys::controlKind(focus, readTimeoutMs, kind, readOnly) &&
        (kind == ControlKind::comboBox || kind == ControlKind::listBox) &&
        sys::listSelection(focus, kind, readTimeoutMs, entry.selectionBefore, entry.itemCount);
    if (!readNow) {
        if (!formBehind || !firstSeen_[at(stop)]) {
            markUnchecked(stop);
            return;
        }
        entry.field = firstList_[at(stop)];
        entry.kind = firstKind_[at(stop)];
        entry.selectionBefore = firstSelection_[at(stop)];
        entry.readable = true;
        return;
    }
    entry.field = focus;
    entry.kind = kind;
    entry.readable = true;
    if (!firstSeen_[at(stop)]) {
        firstSeen_[at(stop)] = true;
        firstList_[at(stop)] = focus;
        firstKind_[at(stop)] = kind;
        firstSelection_[at(stop)] = entry.selectionBefore;
    } else if (entry.selectionBefore != firstSelection_[at(stop)]) {
        // The presses count from where the list stood at the first record.
        stopForList(entry, entry.selectionBefore);
    }
}

void TFieldCheck::beforeSave() {
    for (std::size_t stop = 0; stop < entries_.size(); ++stop) {
        Entry& entry = entries_[stop];
        if (entry.fill == Entry::Fill::paste && entry.recheck) {
            if (!readField(entry.field, after_)) {
                entry.recheck = false;
                markUnchecked(static_cast<int>(stop));
                continue;
            }
            decide(entry, &entry.before, after_.text, true);
        } else if (entry.fill == Entry::Fill::downPresses && entry.readable) {
            int selected = -1;
            int count = 0;
            if (!sys::listSelection(entry.field, entry.kind, readTimeoutMs, selected, count)) {
                markUnchecked(static_cast<int>(stop));
                continue;
            }
            if (selected != selectionAfterPresses(entry.selectionBefore, entry.presses, count)) {
                stopForList(entry, selected);
            }
        }
    }
}

int TFieldCheck::uncheckedFields() const {
    int count = 0;
    for (bool unchecked : unchecked_) count += unchecked ? 1 : 0;
    return count;
}

void TFieldCheck::stopForText(const Entry& entry, const std::u16string& found) const {
    throw ERunStop{StopCause::fieldDiffers, entry.sent, found};
}

void TFieldCheck::stopForList(const Entry& entry, int selected) const {
    std::u16string item;
    if (selected < 0) {
        item = fromCp932(texts::listNoItem);
    } else if (!sys::listItemText(entry.field, entry.kind, selected, readTimeoutMs, item) ||
               item.empty()) {
        item =
            formatMessage(texts::listItemNumber, decimal(static_cast<std::uint64_t>(selected) + 1));
    }
    throw ERunStop{StopCause::listDiffers, decimal(static_cast<std::uint64_t>(entry.presses)),
                   item};
}
