// The folder part of a Windows path, as the run uses it to find its two files. Paths are UTF-16:
// no unit of a character other than the backslash and the colon is ever a separator.
#include <gtest/gtest.h>

#include <string>

#include "text/file_paths.h"

namespace {

struct FolderCase {
    std::u16string path;
    std::u16string folder;
};

TEST(ExtractFileDir, CutsAtTheLastSeparator) {
    const FolderCase cases[] = {
        {u"C:\\Tools\\Zorvel.exe", u"C:\\Tools"},
        {u"C:\\Zorvel.exe", u"C:\\"},
        {u"C:\\a\\b\\c\\Zorvel.exe", u"C:\\a\\b\\c"},
        {u"C:Zorvel.exe", u"C:"},
        {u"\\Zorvel.exe", u"\\"},
        {u"\\\\server\\share\\Zorvel.exe", u"\\\\server\\share"},
        {u"\\\\?\\C:\\Zorvel.exe", u"\\\\?\\C:\\"},
        {u"C:\\Tools\\\\Zorvel.exe", u"C:\\Tools\\\\"},
        {u"C:\\Tools\\", u"C:\\Tools"},
        {u"C:\\", u"C:\\"},
        {u"Zorvel.exe", u""},
        {u"", u""},
        // Japanese whose code page 932 form has 0x5C as a second byte: ソ, 表.
        {u"C:\\\u30bd\u30d5\u30c8\\Zorvel.exe", u"C:\\\u30bd\u30d5\u30c8"},
        {u"C:\\Tools\\Zorvel\u30bd.exe", u"C:\\Tools"},
        {u"C:\\\u8868\\Zorvel.exe", u"C:\\\u8868"},
        // Characters outside every code page: Hangul and 𠮷 (a surrogate pair) before the last
        // backslash, and a pair whose low unit is 0xDC5C, the backslash's low byte.
        {u"C:\\Users\\\U00020BB7\u7530 \ud55c\uad6d\\Zorvel.exe",
         u"C:\\Users\\\U00020BB7\u7530 \ud55c\uad6d"},
        {u"C:\\\U00020BB7\\Zorvel.exe", u"C:\\\U00020BB7"},
        {u"C:\\a\U0001045C\\Zorvel\U0001045C.exe", u"C:\\a\U0001045C"},
        {u"C:\\\U00027000\\x.exe", u"C:\\\U00027000"},  // its high unit is 0xD85C
        {u"\U00020BB7:\\Zorvel.exe", u"\U00020BB7:\\"},
    };
    for (const FolderCase& c : cases) {
        EXPECT_EQ(ExtractFileDir(c.path), c.folder);
    }
}

}  // namespace
