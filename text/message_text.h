// The texts the tool shows (message boxes, the window's captions) as the system takes them, in
// UTF-16. Our own words are code page 932 bytes whatever the system's code page is; what a message
// embeds (a journal field, a path, the system's error text) goes in as it came, never squeezed
// through code page 932.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Our own text, code page 932 bytes, as UTF-16. The one conversion of such a text: bytes that code
// page 932 does not define become the system's replacement character, never an error.
std::u16string fromCp932(std::string_view text);

// Text of the system's ANSI code page (a journal field) as UTF-16. Where the system cannot
// convert it, every byte outside ASCII becomes U+FFFD rather than vanishing.
std::u16string fromAnsi(std::string_view text);

// Text of code page `codePage` (CP_ACP for the system's ANSI code page, CP_UTF8 for a file read
// as UTF-8) as UTF-16, converted as fromAnsi converts.
std::u16string fromCodePage(std::string_view text, unsigned codePage);

// `pattern`, one of our texts with one "%s", as UTF-16 with `insert` in place of the "%s" (the
// texts keep their placeholders so that they read as the messages they are).
std::u16string formatMessage(std::string_view pattern, std::u16string_view insert);
// The same for a text with several: each "%s" in turn takes the next insert.
std::u16string formatMessage(std::string_view pattern,
                             std::initializer_list<std::u16string_view> inserts);

// A number as our messages show it: decimal digits, no grouping.
std::u16string decimal(std::uint64_t value);
