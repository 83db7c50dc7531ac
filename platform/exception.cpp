#include "platform/exception.h"

#include <algorithm>

#include "platform/system.h"

void RaiseLastOSError() {
    // Read first: building the message may make system calls of its own.
    const DWORD error = sys::lastError();
    throw EOSError(sys::errorText(error), error);
}

std::string cp932FromAnsi(std::string_view ansiText) {
    // Every ANSI code page agrees with ASCII: such a text needs no system call.
    const bool ascii = std::all_of(ansiText.begin(), ansiText.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return std::string(ansiText);
    constexpr UINT shiftJis = 932;
    const UINT codePage = sys::ansiCodePage();
    if (codePage == shiftJis) return std::string(ansiText);
    return sys::fromUtf16(shiftJis, sys::toUtf16(codePage, ansiText));
}

std::string formatMessage(std::string_view pattern, std::string_view argument) {
    std::string message(pattern);
    if (std::size_t at = message.find("%s"); at != std::string::npos) {
        message.replace(at, 2, cp932FromAnsi(argument));
    }
    return message;
}
