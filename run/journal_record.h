// One journal line cut into its five TAB-separated fields, and a whole journal read into records
// before anything of it is entered.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TStringList;

// The texts are views of the line they were cut from, which must outlive the record: a journal's
// records view the loaded journal's own text, which the run keeps until it ends.
struct JournalRecord {
    std::int32_t firstDownCount = 0;
    std::int32_t secondDownCount = 0;
    std::string_view firstText;
    std::string_view secondText;
    std::string_view thirdText;
};

// Takes the first TAB-separated field off `line` and returns it; `line` keeps what follows the
// TAB, or becomes empty when it holds no TAB. Never fails.
std::string cutField(std::string& line);

// Cuts `line` (left unchanged) field by field, converting each number right after its cut, so
// that when both numbers are bad the error names the first. Throws EConvertError, showing the
// field as text of `codePage` (CP_ACP, the system's ANSI code page, or CP_UTF8).
JournalRecord readJournalRecord(std::string_view line, unsigned codePage = 0);

// Every line of the journal as its record, in file order, each cut and converted once. Throws
// EConvertError for the first line that fails: its message, a line break, and which line of
// journal.txt it is ("journal.txt の 3 行目です。", counted from 1).
std::vector<JournalRecord> readJournal(const TStringList& lines);
