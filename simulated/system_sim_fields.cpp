// The simulated target form's fields: what a paste, a Tab, a Down press and the save do to each,
// the records saved, and the seam's reads of what a field holds, answered by the form's thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simulated/simulated_system.h"
#include "simulated/system_sim_state.h"
#include "system/system.h"

using simulated::fieldOf;
using simulated::record;
using simulated::SimulatedSystem;
using simulated::state;

namespace {

using Field = SimulatedSystem::FormField;

bool isList(const Field& field) {
    return field.options.kind == sys::ControlKind::comboBox ||
           field.options.kind == sys::ControlKind::listBox;
}

Field* fieldAt(int stop) {
    auto& fields = state().formFields;
    return stop >= 0 && static_cast<std::size_t>(stop) < fields.size() ? &fields[stop] : nullptr;
}

Field freshField(const sim::FieldOptions& options) {
    Field field;
    field.options = options;
    field.selection = isList(field) ? options.startItem : -1;
    return field;
}

// The text replaces the selection, cut to what the limit leaves room for; the caret ends after it.
void insertAtSelection(Field& field, std::u16string text) {
    const std::size_t size = field.text.size();
    const std::size_t start = std::min(field.selectionStart, size);
    const std::size_t end = std::max(start, std::min(field.selectionEnd, size));
    const std::size_t kept = size - (end - start);
    const std::size_t limit = field.options.limit;
    if (limit != 0 && kept + text.size() > limit) text.resize(limit > kept ? limit - kept : 0);
    field.text.replace(start, end - start, text);
    field.selectionStart = field.selectionEnd = start + text.size();
}

std::u16string itemText(int item) {
    const std::string digits = std::to_string(item);
    return {digits.begin(), digits.end()};
}

// The form's thread answers for the field, within the timeout; a window that is gone answers
// nothing. The call's event and step are filled in by the caller.
struct Asked {
    const sim::Window* window = nullptr;
    Field* field = nullptr;
    bool answered = false;
    std::uint64_t blockedMs = 0;
};

Asked ask(HWND window, DWORD timeoutMs) {
    Asked asked;
    asked.window = simulated::findWindow(window);
    if (asked.window == nullptr) return asked;
    asked.answered = simulated::formThreadAnswers(window, timeoutMs, asked.blockedMs, true);
    // The fields may have changed as the thread caught up.
    asked.field = fieldOf(window);
    return asked;
}

void noteRead(sim::Op read, HWND window, const Asked& asked, std::u16string_view text) {
    if (sim::Step* step = simulated::noteStep(state(), sim::StepKind::fieldRead)) {
        step->read = read;
        step->window = window;
        step->done = asked.answered;
        step->ms = static_cast<UINT>(asked.blockedMs);
        step->text = text;
    }
}

}  // namespace

namespace simulated {

std::vector<SimulatedSystem::FormField> freshFormFields() {
    std::vector<Field> fields;
    for (int stop = 0; stop < sim::formStops; ++stop) {
        sim::FieldOptions options;
        if (stop == 1 || stop == 2) options.kind = sys::ControlKind::comboBox;
        fields.push_back(freshField(options));
    }
    return fields;
}

bool isFormField(HWND window) {
    for (int stop = 0; stop < sim::formStops; ++stop) {
        if (sim::formField(stop) == window) return true;
    }
    return false;
}

SimulatedSystem::FormField* fieldOf(HWND window) {
    const sim::Window* form = findWindow(window);
    if (form == nullptr || form->processId != sim::targetProcessId) return nullptr;
    for (int stop = 0; stop < sim::formStops; ++stop) {
        if (sim::formField(stop) == window) return fieldAt(stop);
    }
    return nullptr;
}

std::u16string fieldClassName(const SimulatedSystem::FormField& field) {
    switch (field.options.kind) {
    case sys::ControlKind::edit:
        return u"Edit";
    case sys::ControlKind::comboBox:
        return u"ComboBox";
    case sys::ControlKind::listBox:
        return u"ListBox";
    case sys::ControlKind::other:
        break;
    }
    return u"TargetField";
}

bool fieldTakesNoPaste(int stop) {
    const Field* field = fieldAt(stop);
    return field != nullptr && field->options.readOnly;
}

void fieldTakesPaste(int stop, const std::optional<std::u16string>& clipboardText) {
    Field* field = fieldAt(stop);
    if (field == nullptr || !clipboardText || field->options.readOnly || isList(*field)) return;
    insertAtSelection(
        *field, field->options.upperCase ? sys::foldCaseAndWidth(*clipboardText) : *clipboardText);
}

void fieldGetsFocus(int stop) {
    Field* field = fieldAt(stop);
    if (field == nullptr) return;
    field->selectionStart = field->selectionEnd = field->text.size();
}

void fieldTakesTab(int stop) {
    Field* field = fieldAt(stop);
    if (field == nullptr || field->options.readOnly || isList(*field)) return;
    insertAtSelection(*field, u"\t");
}

void fieldTakesDown(int stop) {
    Field* field = fieldAt(stop);
    if (field == nullptr || field->options.readOnly || !isList(*field)) return;
    if (field->selection < 0) {
        if (field->options.items > 0) field->selection = 0;
    } else if (field->selection + 1 < field->options.items) {
        ++field->selection;
    }
}

void formSavesRecord() {
    SimulatedSystem& s = state();
    sim::SavedRecord saved;
    for (Field& field : s.formFields) {
        saved.texts.push_back(field.text);
        saved.selections.push_back(field.selection);
        if (field.options.keptOnSave) continue;
        field.text.clear();
        field.selectionStart = field.selectionEnd = 0;
        if (isList(field)) field.selection = field.options.startItem;
    }
    s.savedRecords.push_back(std::move(saved));
}

}  // namespace simulated

namespace sim {

void setField(int stop, const FieldOptions& options) {
    if (Field* field = fieldAt(stop)) *field = freshField(options);
}
void setStopTakesNoPaste(int stop) {
    if (Field* field = fieldAt(stop)) field->options.readOnly = true;
}
std::u16string fieldText(int stop) {
    const Field* field = fieldAt(stop);
    return field != nullptr ? field->text : std::u16string();
}
int listSelection(int stop) {
    const Field* field = fieldAt(stop);
    return field != nullptr ? field->selection : -1;
}
const std::vector<SavedRecord>& savedRecords() { return state().savedRecords; }
void setSingleTextBox(bool on) { state().singleTextBox = on; }

}  // namespace sim

namespace sys {

DWORD windowThreadId(HWND window) {
    const SimulatedSystem& s = state();
    sim::Event& event = record(sim::Op::windowThreadId);
    event.window = window;
    const sim::Window* found = simulated::findWindow(window);
    DWORD thread = 0;
    if (found != nullptr && found->handle == sim::clipboardManagerWindow) {
        thread = sim::clipboardManagerThreadId;
    } else if (found != nullptr) {
        // Each other program has one thread for its windows: the target's is targetThreadId.
        thread =
            found->processId == sim::zorvelProcessId ? sim::zorvelThreadId : found->processId + 1;
    } else if (s.windowProcedures.count(window) != 0) {
        thread = sim::zorvelThreadId;  // Zorvel's own windows, which the desktop does not list
    }
    event.result = thread;
    return thread;
}

bool controlKind(HWND window, DWORD timeoutMs, ControlKind& kind, bool& readOnly) {
    const std::size_t at = state().trace.size();
    {
        sim::Event& event = record(sim::Op::controlKind);
        event.window = window;
        event.value = timeoutMs;
    }
    const Asked asked = ask(window, timeoutMs);
    const bool answered = asked.window != nullptr && asked.answered;
    if (answered) {
        kind = asked.field != nullptr ? asked.field->options.kind : ControlKind::other;
        readOnly = asked.field != nullptr && asked.field->options.readOnly;
    }
    if (state().tracing && at < state().trace.size()) {
        sim::Event& event = state().trace[at];
        event.succeeded = answered;
        event.result = answered ? static_cast<UINT>(kind) : 0;
        event.item = answered && readOnly ? 1 : 0;
    }
    noteRead(sim::Op::controlKind, window, asked, u"");
    return answered;
}

bool editText(HWND window, DWORD timeoutMs, std::u16string& text, DWORD& selectionStart,
              DWORD& selectionEnd) {
    const std::size_t at = state().trace.size();
    {
        sim::Event& event = record(sim::Op::editText);
        event.window = window;
        event.value = timeoutMs;
    }
    const Asked asked = ask(window, timeoutMs);
    const bool read =
        asked.answered && asked.field != nullptr && asked.field->options.kind == ControlKind::edit;
    if (read) {
        text = asked.field->text;
        selectionStart = static_cast<DWORD>(asked.field->selectionStart);
        selectionEnd = static_cast<DWORD>(asked.field->selectionEnd);
    }
    if (state().tracing && at < state().trace.size()) {
        sim::Event& event = state().trace[at];
        event.succeeded = read;
        if (read) event.wideText = text;
    }
    noteRead(sim::Op::editText, window, asked, read ? text : u"");
    return read;
}

bool listSelection(HWND window, ControlKind kind, DWORD timeoutMs, int& selected, int& count) {
    const std::size_t at = state().trace.size();
    {
        sim::Event& event = record(sim::Op::listSelection);
        event.window = window;
        event.value = timeoutMs;
        event.result = static_cast<UINT>(kind);
    }
    const Asked asked = ask(window, timeoutMs);
    const bool read = asked.answered && asked.field != nullptr && isList(*asked.field);
    if (read) {
        selected = asked.field->selection;
        count = asked.field->options.items;
    }
    if (state().tracing && at < state().trace.size()) {
        sim::Event& event = state().trace[at];
        event.succeeded = read;
        event.item = read ? selected : 0;
        event.items = read ? count : 0;
    }
    noteRead(sim::Op::listSelection, window, asked,
             read && selected >= 0 ? itemText(selected) : u"");
    return read;
}

bool listItemText(HWND window, ControlKind kind, int index, DWORD timeoutMs, std::u16string& text) {
    const std::size_t at = state().trace.size();
    {
        sim::Event& event = record(sim::Op::listItemText);
        event.window = window;
        event.value = timeoutMs;
        event.result = static_cast<UINT>(kind);
        event.item = index;
    }
    const Asked asked = ask(window, timeoutMs);
    const bool read = asked.answered && asked.field != nullptr && isList(*asked.field) &&
                      index >= 0 && index < asked.field->options.items;
    if (read) text = itemText(index);
    if (state().tracing && at < state().trace.size()) {
        sim::Event& event = state().trace[at];
        event.succeeded = read;
        if (read) event.wideText = text;
    }
    noteRead(sim::Op::listItemText, window, asked, read ? text : u"");
    return read;
}

// Not traced: the same for any text, as LCMapStringEx is, and no part of the run's dealings with
// the system.
std::u16string foldCaseAndWidth(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& c : folded) {
        if (c >= u'\uFF01' && c <= u'\uFF5E') c = static_cast<char16_t>(c - 0xFF01 + 0x21);
        if (c == u'\u3000') c = u' ';
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return folded;
}

}  // namespace sys
