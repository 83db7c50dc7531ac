#include "text/file_paths.h"

#include "base/exception.h"
#include "system/system.h"

namespace {

bool isSeparator(char16_t c) { return c == u'\\' || c == u':'; }

}  // namespace

std::u16string ExecutablePath() {
    // A path is never empty: an empty one means the call failed or the path did not fit.
    std::u16string path = sys::moduleFileName();
    if (path.empty()) RaiseLastOSError();
    return path;
}

std::u16string ExtractFileDir(std::u16string_view path) {
    const std::size_t lastSeparator = path.find_last_of(u"\\:");
    // A bare file name has no folder part.
    if (lastSeparator == std::u16string_view::npos) return {};

    const bool cutBefore =
        path[lastSeparator] == u'\\' && lastSeparator > 0 && !isSeparator(path[lastSeparator - 1]);
    return std::u16string(path.substr(0, cutBefore ? lastSeparator : lastSeparator + 1));
}

bool FileExists(const std::u16string& path) { return sys::fileExists(path); }
