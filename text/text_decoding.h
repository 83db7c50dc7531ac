// What the bytes of a text file are: UTF-8 or UTF-16 when a byte-order mark says so, UTF-8 when
// every byte reads as UTF-8 and some byte is beyond ASCII, and otherwise text of the system's ANSI
// code page, taken as it stands. The result is byte text the line and field cutting can work on:
// ANSI bytes, or UTF-8 (UTF-16 is turned into UTF-8 here, without the system). Every byte is
// read: a NUL character, which no text of the tool can carry, makes its line unreadable rather
// than ending the text. Pure code: no system call.
#pragma once

#include <cstddef>
#include <string>

#include "system/win_types.h"

// Why a line cannot be read, for the message.
enum class Unreadable {
    notUtf8,   // bytes that the UTF-8 the mark named cannot read
    notUtf16,  // units that the UTF-16 the mark named cannot read, or a byte left over
    nul,       // a NUL character, in whichever encoding
};

struct DecodedText {
    // CP_ACP (the system's ANSI code page, whichever it is) or CP_UTF8.
    UINT codePage = CP_ACP;
    // The first line, counted from 1, that cannot be read; 0 when every line reads.
    std::size_t unreadableLine = 0;
    Unreadable unreadable = Unreadable::notUtf8;  // why, when there is such a line
};

// Turns a file's bytes, in place, into its text: the mark dropped and UTF-16 made UTF-8. When a
// line cannot be read, the result names the first such line and `bytes` holds nothing.
DecodedText decodeFileText(std::string& bytes);
