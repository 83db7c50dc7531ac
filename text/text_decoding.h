// What the bytes of a text file are: UTF-8 or UTF-16 when a byte-order mark says so, UTF-8 when
// every byte reads as UTF-8 and some byte is beyond ASCII, and otherwise text of the system's ANSI
// code page, taken as it stands. The result is byte text the line and field cutting can work on:
// ANSI bytes, or UTF-8 (UTF-16 is turned into UTF-8 here, without the system). Pure code: no
// system call.
#pragma once

#include <cstddef>
#include <string>

#include "system/win_types.h"

struct DecodedText {
    // CP_ACP (the system's ANSI code page, whichever it is) or CP_UTF8.
    UINT codePage = CP_ACP;
    // The line, counted from 1, where the encoding the mark named cannot read the bytes; 0 when
    // every line reads.
    std::size_t unreadableLine = 0;
    // That encoding, for the message: true for UTF-16, false for UTF-8.
    bool unreadableAsUtf16 = false;
};

// Turns a file's bytes, in place, into its text: the mark dropped, UTF-16 made UTF-8, and nothing
// from the first NUL character on. When a line cannot be read, the result names it and `bytes`
// holds nothing.
DecodedText decodeFileText(std::string& bytes);
