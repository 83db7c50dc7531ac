// What the tool's messages must show, in UTF-16, built from its texts as the build converted them
// (texts_utf16.h, made with iconv), never by the code under test.
#pragma once

#include <string>
#include <string_view>

#include "texts_utf16.h"

namespace expected {

// ASCII text (a number, a path of plain letters) as UTF-16.
inline std::u16string ascii(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

// `pattern`, one of the texts with one "%s", with `insert` in its place.
inline std::u16string message(std::u16string_view pattern, std::u16string_view insert) {
    std::u16string text(pattern);
    text.replace(text.find(u"%s"), 2, insert);
    return text;
}

}  // namespace expected
