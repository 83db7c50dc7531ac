// Paths and files of the stand-in class library. Paths are UTF-16, as the system keeps them.
#pragma once

#include <string>
#include <string_view>

// The full path of the running executable, file name included. Throws EOSError when the system
// cannot tell it in full.
std::u16string ExecutablePath();

// The folder part of a Windows path: everything before the last backslash, unless that backslash
// is the path's first character or follows another separator (a backslash or a colon), in which
// case (and for a last separator that is a colon) everything up to and including it, so that the
// root of a drive keeps its backslash ("C:\Zorvel.exe" gives "C:\"). In UTF-16 no unit of another
// character (a surrogate included) is ever a separator. A path without a separator has no folder
// part: the result is empty.
std::u16string ExtractFileDir(std::u16string_view path);

// True only for an existing file; a folder of that name counts as absent.
bool FileExists(const std::u16string& path);
