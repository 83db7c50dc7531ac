#include "run/journal_record.h"

#include "base/exception.h"
#include "text/byte_scan.h"
#include "text/message_text.h"
#include "text/str_to_int.h"
#include "text/string_list.h"
#include "texts_cp932.h"

namespace {

// Cuts the fields of a line off its front one by one, by the one cutting rule: the text before
// the next TAB comes off, and the TAB with it; without a TAB the rest comes off whole. The TABs
// are found in one scan of the line, not searched for again from each field's start.
class FieldCutter {
public:
    explicit FieldCutter(std::string_view line)
        : rest_(line.data()), end_(line.data() + line.size()), tabs_(rest_, end_, '\t', '\t') {}

    // Once the line is used up the scan keeps answering `end_`, and every further field is empty.
    std::string_view cut() {
        const char* const tab = tabs_.next();
        const std::string_view field(rest_, static_cast<std::size_t>(tab - rest_));
        rest_ = tab == end_ ? end_ : tab + 1;
        return field;
    }
    // What is left after the fields cut so far.
    std::size_t restSize() const { return static_cast<std::size_t>(end_ - rest_); }

private:
    const char* rest_;
    const char* const end_;
    byte_scan::Scan tabs_;
};

}  // namespace

std::string cutField(std::string& line) {
    FieldCutter fields(line);
    std::string field(fields.cut());
    line.erase(0, line.size() - fields.restSize());
    return field;
}

// The working text is a view of the loaded line, which is never changed, and so are the texts:
// no line is copied. Both numbers are converted before any text is cut.
JournalRecord readJournalRecord(std::string_view line, unsigned codePage) {
    FieldCutter fields(line);
    JournalRecord record;
    record.firstDownCount = StrToInt(fields.cut(), codePage);
    record.secondDownCount = StrToInt(fields.cut(), codePage);
    record.firstText = fields.cut();
    record.secondText = fields.cut();
    record.thirdText = fields.cut();
    return record;
}

std::vector<JournalRecord> readJournal(const TStringList& lines) {
    std::vector<JournalRecord> records;
    records.reserve(lines.Count());
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        try {
            records.push_back(readJournalRecord(lines.Strings(i), lines.CodePage()));
        } catch (const EConvertError& error) {
            throw EConvertError(error.Message() + u"\n" +
                                formatMessage(texts::journalLine, decimal(i + 1)));
        }
    }
    return records;
}
