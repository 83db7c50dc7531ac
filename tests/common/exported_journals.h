// Journal files as users' exports really write them, random files, and the reading of a file
// into records up to its first conversion error: shared by the reading tests and the run tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"
#include "run/journal_record.h"
#include "text/message_text.h"
#include "text/string_list.h"
#include "texts_cp932.h"

namespace exported_journals {

// What a journal file gives: the records before the first line that does not convert, and that
// line's conversion error (none when every line converts); or, for a file with a line that cannot
// be read, no records and that line's error. The records' texts view the loaded lines, which the
// outcome keeps in place.
struct Outcome {
    std::vector<JournalRecord> records;
    std::optional<std::u16string> error;
    std::shared_ptr<TStringList> lines = nullptr;
    UINT codePage = CP_ACP;     // what the file was read as
    std::size_t errorLine = 0;  // the line the error names, counted from 1
};

inline Outcome readJournal(std::string bytes) {
    Outcome outcome;
    outcome.lines = std::make_shared<TStringList>();
    const TStringList& lines = *outcome.lines;
    try {
        outcome.lines->SetText(std::move(bytes));
    } catch (const EUnreadableText& error) {
        outcome.error = error.Message();
        outcome.errorLine = error.Line();
        return outcome;
    }
    outcome.codePage = lines.CodePage();
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        try {
            outcome.records.push_back(readJournalRecord(lines.Strings(i), lines.CodePage()));
        } catch (const EConvertError& error) {
            outcome.error = error.Message();
            outcome.errorLine = i + 1;
            break;
        }
    }
    return outcome;
}

// A record as one comparable line, "3 1 [A] [B] [C]".
inline std::string shown(const JournalRecord& record) {
    return std::to_string(record.firstDownCount) + " " + std::to_string(record.secondDownCount) +
           " [" + std::string(record.firstText) + "] [" + std::string(record.secondText) + "] [" +
           std::string(record.thirdText) + "]";
}

inline std::vector<std::string> shown(const std::vector<JournalRecord>& records) {
    std::vector<std::string> lines;
    for (const JournalRecord& record : records) lines.push_back(shown(record));
    return lines;
}

// The conversion error that names `field`, a text of the system's code page or UTF-8.
inline std::u16string notAnInteger(std::string_view field, UINT codePage = CP_ACP) {
    return formatMessage(texts::notAnInteger, fromCodePage(field, codePage));
}

// The error of a line with a NUL character.
inline std::u16string nulCharacter() { return fromCp932(texts::nulCharacter); }

// ASCII text as UTF-16 code units, the low byte first or the high byte first.
inline std::string utf16(std::string_view ascii, bool lowByteFirst) {
    std::string units;
    for (char c : ascii) {
        units += lowByteFirst ? c : '\0';
        units += lowByteFirst ? '\0' : c;
    }
    return units;
}

struct ExportCase {
    const char* name;
    std::string bytes;
    Outcome expected;
};

// A byte-order mark decides the encoding, and UTF-16 reads as UTF-8; text without a mark is taken
// as it stands. The expected records' texts view these texts, which stay for the program's life.
inline std::vector<ExportCase> exportCases() {
    static const std::string sjisPartition = "\x8e\x64\x90\xd8";
    static const std::string sjisTable = "\x95\x5c";  // second byte 0x5C, the backslash
    static const std::string utf8Item = "\xe5\x93\x81\xe7\x9b\xae";
    static const std::string utf8ItemB = utf8Item + "B";
    const std::string twoLines = "3\t1\tA\tB\tC\r\n0\t2\tD\tE\tF\r\n";
    const std::vector<JournalRecord> twoRecords = {{3, 1, "A", "B", "C"}, {0, 2, "D", "E", "F"}};
    return {
        {"Shift-JIS with CR LF",
         "3\t1\t" + sjisPartition + "\t" + sjisTable + "\tC\r\n0\t2\tD\tE\tF\r\n",
         {{{3, 1, sjisPartition, sjisTable, "C"}, {0, 2, "D", "E", "F"}}, std::nullopt}},
        {"LF only", "3\t1\tA\tB\tC\n0\t2\tD\tE\tF\n", {twoRecords, std::nullopt}},
        {"CR only", "3\t1\tA\tB\tC\r0\t2\tD\tE\tF\r", {twoRecords, std::nullopt}},
        {"UTF-8 without BOM: the bytes as they stand",
         "3\t1\t" + utf8Item + "\t" + utf8Item + "B\tC\r\n",
         {{{3, 1, utf8Item, utf8ItemB, "C"}}, std::nullopt, nullptr, CP_UTF8}},
        {"UTF-8 BOM: not part of field 1",
         "\xEF\xBB\xBF" + twoLines,
         {twoRecords, std::nullopt, nullptr, CP_UTF8}},
        {"UTF-16 LE with BOM",
         "\xFF\xFE" + utf16(twoLines, true),
         {twoRecords, std::nullopt, nullptr, CP_UTF8}},
        // Without a mark nothing tells UTF-16: the high byte of the first unit is a NUL.
        {"UTF-16 LE without BOM: a NUL in line 1",
         utf16(twoLines, true),
         {{}, nulCharacter(), nullptr, CP_ACP, 1}},
        {"UTF-16 BE with BOM",
         "\xFE\xFF" + utf16(twoLines, false),
         {twoRecords, std::nullopt, nullptr, CP_UTF8}},
        {"UTF-8 without BOM, a bad number shown as UTF-8",
         "3\t1\tA\tB\tC\r\n" + utf8Item + "\t2\tD\tE\tF\r\n",
         {{{3, 1, "A", "B", "C"}}, notAnInteger(utf8Item, CP_UTF8), nullptr, CP_UTF8, 2}},
        {"UTF-16 BE without BOM: a NUL first",
         utf16(twoLines, false),
         {{}, nulCharacter(), nullptr, CP_ACP, 1}},
        {"TAB after the fifth field",
         "3\t1\tA\tB\tC\t\r\n0\t2\tD\tE\tF\t\r\n",
         {twoRecords, std::nullopt}},
        {"TAB after the fourth field: empty thirdText",
         "3\t1\tA\tB\t\r\n0\t2\tD\tE\t\r\n",
         {{{3, 1, "A", "B", ""}, {0, 2, "D", "E", ""}}, std::nullopt}},
        {"blank line at the end",
         twoLines + "\r\n",
         {twoRecords, notAnInteger(""), nullptr, CP_ACP, 3}},
        {"quoted fields",
         "\"3\"\t\"1\"\t\"A\"\t\"B\"\t\"C\"\r\n",
         {{}, notAnInteger("\"3\""), nullptr, CP_ACP, 1}},
        {"a NUL in the last line: nothing entered",
         twoLines + "0\t2\tD" + '\0' + "\tE\tF\r\n",
         {{}, nulCharacter(), nullptr, CP_ACP, 3}},
    };
}

// A NUL anywhere makes a whole file unreadable: only odd seeds give NULs, so that the lines of
// the even ones reach the records.
inline bool givesNul(std::uint64_t seed) { return seed % 2 != 0; }

// `size` bytes of every value (NUL only for the seeds that give it).
inline std::string randomBytes(std::uint64_t seed, std::size_t size) {
    std::mt19937_64 next(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(next() & 0xff);
        if (byte == '\0' && !givesNul(seed)) byte = '\x01';
    }
    return bytes;
}

// Lines whose numbers are mostly good and now and then bad, and whose texts are random bytes,
// separators, line ends and NULs among them; so that records get through and lines break apart.
inline std::string randomJournal(std::uint64_t seed, int lines) {
    static const char* const goodNumbers[] = {"3", "0", "-1", " 2", "+1", "007"};
    static const char* const badNumbers[] = {"", " ", "x", "1 ", "2147483648", "\xEF\xBB\xBF\x31"};
    std::mt19937_64 next(seed);
    auto number = [&next] {
        const std::uint64_t r = next();
        return r % 8 == 0 ? badNumbers[r / 8 % std::size(badNumbers)]
                          : goodNumbers[r / 8 % std::size(goodNumbers)];
    };
    std::string journal;
    for (int line = 0; line < lines; ++line) {
        journal += number();
        journal += '\t';
        journal += number();
        for (int field = 0; field < 3; ++field) {
            journal += '\t';
            // Mostly printable or high bytes; now and then a control byte that cuts the line.
            for (std::uint64_t n = next() % 12; n > 0; --n) {
                const std::uint64_t r = next();
                const std::uint64_t controls = givesNul(seed) ? 4 : 3;
                journal += r % 64 == 0 ? "\t\r\n\0"[r / 64 % controls]
                                       : static_cast<char>(0x20 + r % 0xe0);
            }
        }
        journal += next() % 2 ? "\r\n" : "\n";
    }
    return journal;
}

}  // namespace exported_journals
