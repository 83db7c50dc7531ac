#include "run/journal_record.h"

#include "platform/byte_scan.h"
#include "platform/str_to_int.h"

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

// The working text is a view of the loaded line, which is never changed; cutting the view
// saves a copy of every line and a shift of its rest at every field. Both numbers are converted
// before any text is stored, so that a bad line leaves the record untouched.
void readJournalRecord(std::string_view line, JournalRecord& record) {
    FieldCutter fields(line);
    const std::int32_t firstDownCount = StrToInt(fields.cut());
    const std::int32_t secondDownCount = StrToInt(fields.cut());
    const std::string_view firstText = fields.cut();
    const std::string_view secondText = fields.cut();
    const std::string_view thirdText = fields.cut();
    record.firstDownCount = firstDownCount;
    record.secondDownCount = secondDownCount;
    record.firstText.assign(firstText);
    record.secondText.assign(secondText);
    record.thirdText.assign(thirdText);
}

JournalRecord readJournalRecord(std::string_view line) {
    JournalRecord record;
    readJournalRecord(line, record);
    return record;
}
