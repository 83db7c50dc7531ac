#include "run/field_rules.h"

#include <algorithm>

#include "system/system.h"

namespace {

bool sameFolded(std::u16string_view a, std::u16string_view b) {
    return a == b || sys::foldCaseAndWidth(a) == sys::foldCaseAndWidth(b);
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
            std::u16string expected(was.substr(0, start));
            expected += sent;
            expected += was.substr(end);
            return sameFolded(after, expected) ? Arrival::arrived : Arrival::differs;
        }
    }
    return sameFolded(after, sent) ? Arrival::arrived : Arrival::differs;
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
