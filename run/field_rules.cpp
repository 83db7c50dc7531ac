#include "run/field_rules.h"

#include <algorithm>

#include "system/system.h"

namespace {

bool sameFolded(std::u16string_view a, std::u16string_view b) {
    return a == b || sys::foldCaseAndWidth(a) == sys::foldCaseAndWidth(b);
}

// The field holds `head` (up to and with the text sent) and `tail`: or the Tab the run sends
// right after a paste stands between them, where a text box takes it as a character (an editor's
// single box) and had done so before it was read.
bool holds(std::u16string_view after, const std::u16string& head, std::u16string_view tail) {
    std::u16string expected = head;
    expected += tail;
    if (sameFolded(after, expected)) return true;
    expected.insert(head.size(), 1, u'\t');
    return sameFolded(after, expected);
}

}  // namespace

Arrival arrivalOf(std::u16string_view sent, const FieldText* before, bool laterPaste,
                  std::u16string_view after) {
    if (before != nullptr) {
        if (after == before->text) return Arrival::untouched;
        if (laterPaste) {
            const std::u16string_view was = before->text;
            const std::size_t start = std::min<std::size_t>(
                std::min(before->selectionStart, before->selectionEnd), was.size());
            const std::size_t end = std::min<std::size_t>(
                std::max(before->selectionStart, before->selectionEnd), was.size());
            std::u16string head(was.substr(0, start));
            head += sent;
            return holds(after, head, was.substr(end)) ? Arrival::arrived : Arrival::differs;
        }
    }
    return holds(after, std::u16string(sent), {}) ? Arrival::arrived : Arrival::differs;
}

int selectionAfterPresses(int before, int presses, int count) {
    if (presses <= 0 || count <= 0) return before;
    const int last = count - 1;
    if (before < 0) return std::min(presses - 1, last);
    return std::min(before + std::min(presses, last), last);
}

std::u16string shortenedForNotice(std::u16string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::u16string(text);
    std::size_t cut = limit;
    // A high surrogate at the cut would be left without its pair.
    if (cut > 0 && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;
    return std::u16string(text.substr(0, cut)) + u"\u2026";
}
