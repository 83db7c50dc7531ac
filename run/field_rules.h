// What a field of the form must hold once a paste or Down presses went into it, as the form
// shows it when read back: the rules alone, without reading anything.
#pragma once

#include <string>
#include <string_view>

#include "system/win_types.h"

// A field as read back: its text and its selection (the caret where empty), in UTF-16 units.
struct FieldText {
    std::u16string text;
    DWORD selectionStart = 0;
    DWORD selectionEnd = 0;
};

enum class Arrival {
    arrived,    // the field holds the text as sent, up to the form's own case and width
    untouched,  // the field is as it was before the paste: the text may not have come in yet
    differs,    // anything else: cut, appended to what was there, other characters
};

// Whether the paste of `sent` arrived in the field, read as `after`. Where `before` is known (read
// right before the paste went out, of the same field), an unchanged field is told apart; where the
// field already took a paste of this record (`laterPaste`), the text must stand where the
// selection was and the rest be as before, as in an editor's single text box. Otherwise the field
// must hold the text alone. Both sides are compared with case and width folded. A Tab right
// after the text counts as the run's own next key, taken by a text box as a character.
Arrival arrivalOf(std::u16string_view sent, const FieldText* before, bool laterPaste,
                  std::u16string_view after);

// Where `presses` Down presses leave a list of `count` items whose selection stood at `before`
// (-1 for none): one item on for each press, the first press selecting the first item of a list
// with none selected, and never past the last item.
int selectionAfterPresses(int before, int presses, int count);

// The text as a notice shows it: cut after `limit` characters with "…" added, never inside a
// surrogate pair.
std::u16string shortenedForNotice(std::u16string_view text, std::size_t limit = 60);
