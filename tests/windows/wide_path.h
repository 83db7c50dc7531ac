// A path of the tests' own (ANSI code page text, as std::filesystem and the ...A calls give it)
// as the UTF-16 path the tool's file calls take.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

inline std::u16string widePath(std::string_view ansi) {
    if (ansi.empty()) return {};
    const int size = static_cast<int>(ansi.size());
    std::u16string wide(ansi.size(), u'\0');
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size,
                                           reinterpret_cast<wchar_t*>(wide.data()), size);
    wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return wide;
}
