// The line list of the stand-in class library (TStringList): a text file read whole, decoded (a
// byte-order mark, or text that is all UTF-8, makes it Unicode; anything else stays in the ANSI
// code page as it stands) and split into lines. A file with a NUL character is refused, not cut.
// The text is kept in one buffer and the lines as ranges of it, so a journal of a million lines
// costs one allocation for its bytes and one for its line table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "system/win_types.h"

// What a file held, in short: its size and a 64-bit hash of all its bytes. Two files of equal
// fingerprints are taken to be the same.
struct FileFingerprint {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const FileFingerprint&) const = default;
};

// The fingerprint of `bytes`.
FileFingerprint fingerprintOf(std::string_view bytes);

class TStringList {
public:
    // Reads the file (sharing that refuses other writers) and replaces the list with its lines.
    // Throws EFOpenError "ファイル %s は開けません" with the full path, as the system gave it,
    // when it cannot be opened, and EUnreadableText when a line cannot be read (bytes its
    // encoding cannot read, or a NUL character).
    void LoadFromFile(const std::u16string& path);
    // Replaces the list with the lines of `bytes`, as a file holding them would give. Throws
    // EUnreadableText, leaving the list empty, when a line cannot be read.
    void SetText(std::string bytes);
    // The fingerprint of the bytes last loaded or set, as they were, the mark included.
    const FileFingerprint& Fingerprint() const { return fingerprint_; }
    // What the lines are in: CP_ACP (the system's ANSI code page) or CP_UTF8.
    UINT CodePage() const { return codePage_; }

    std::size_t Count() const { return lines_.size(); }
    // Line `index` (0 = first) without its line end; valid while the list is unchanged.
    std::string_view Strings(std::size_t index) const;

private:
    struct LineRange {
        std::size_t begin;
        std::size_t length;
    };
    std::string text_;
    std::vector<LineRange> lines_;
    FileFingerprint fingerprint_;
    UINT codePage_ = CP_ACP;
};
