#include "platform/file_paths.h"

#include "platform/exception.h"
#include "platform/system.h"

namespace {

bool isSeparator(char c) { return c == '\\' || c == ':'; }

}  // namespace

std::string ExecutablePath() {
    // A path is never empty: an empty one means the call failed or the path did not fit.
    std::string path = sys::moduleFileName();
    if (path.empty()) RaiseLastOSError();
    return path;
}

std::string ExtractFileDir(std::string_view path) {
    constexpr std::size_t none = std::string_view::npos;
    std::size_t lastSeparator = none;
    std::size_t charBeforeLast = none;
    std::size_t previousChar = none;
    for (std::size_t at = 0; at < path.size();) {
        if (isSeparator(path[at])) {
            lastSeparator = at;
            charBeforeLast = previousChar;
        }
        previousChar = at;
        // Paths are in the ANSI code page. In a double-byte one (932: Shift-JIS) the second byte
        // of a character can be 0x5C, the backslash: a separator is only a byte that starts a
        // character. The system knows which bytes lead; UTF-8 and 1252 have none.
        const bool doubleByte =
            sys::isLeadByte(CP_ACP, static_cast<unsigned char>(path[at])) && at + 1 < path.size();
        at += doubleByte ? 2 : 1;
    }
    // A bare file name has no folder part.
    if (lastSeparator == none) return {};

    const bool cutBefore =
        path[lastSeparator] == '\\' && charBeforeLast != none && !isSeparator(path[charBeforeLast]);
    return std::string(path.substr(0, cutBefore ? lastSeparator : lastSeparator + 1));
}

bool FileExists(const std::string& path) { return sys::fileExists(path); }
