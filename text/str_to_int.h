// Text-to-integer conversion of the stand-in class library (StrToInt).
#pragma once

#include <cstdint>
#include <string_view>

// Accepts leading spaces (0x20 only), at most one sign, then one or more decimal digits up to the
// end of the text, within the signed 32-bit range. Anything else throws EConvertError
// "'%s' は整数ではありません" with the text in place of %s, read in `codePage` (CP_ACP, the
// system's ANSI code page, or CP_UTF8).
std::int32_t StrToInt(std::string_view text, unsigned codePage = 0);
