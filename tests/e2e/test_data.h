// The settings and journals the end-to-end scenarios write beside Zorvel.exe, and the records the
// target form must then hold. The texts are code page 932 bytes from e2e_texts_cp932.h, except
// the messages that embed a path or a field: those are UTF-16.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop.h"
#include "e2e_texts_cp932.h"
#include "texts_cp932.h"

namespace e2e {

inline std::string join(const std::vector<std::string_view>& fields, std::string_view separator) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += separator;
        line += fields[i];
    }
    return line;
}

inline std::string journalLine(const std::vector<std::string_view>& fields) {
    return join(fields, "\t") + "\r\n";
}

// The first line is the type text; the second must be ignored.
inline std::string settings() {
    return std::string(e2e::typeText) + "\r\n" + std::string(e2e::confIgnoredLine) + "\r\n";
}

// Three records: plain counts; a line of four fields (the third text missing); a plus sign,
// a leading zero and a leading space in the counts, an empty second text and a sixth field.
inline std::string journalLine1() {
    return journalLine({"2", "1", e2e::firstText1, e2e::secondText1, e2e::thirdText1});
}
inline std::string journalLine2() {
    return journalLine({"0", "3", e2e::firstText2, e2e::secondText2});
}
inline std::string journalLine3() {
    return journalLine({"+05", " 2", e2e::firstText3, "", e2e::thirdText3, e2e::ignoredField});
}
inline std::string journal() { return journalLine1() + journalLine2() + journalLine3(); }

// What the target form stores for one record: the type text, the two selected indices, the text
// fields at the Tab stops 3 to 8 (the constant text at 4, nothing at 6 and 7).
inline std::string record(std::string_view first, std::string_view second,
                          std::string_view firstText, std::string_view secondText,
                          std::string_view thirdText) {
    return join(
        {e2e::typeText, first, second, firstText, texts::partition, secondText, "", "", thirdText},
        "\t");
}
inline std::vector<std::string> journalRecords() {
    return {
        record("2", "1", e2e::firstText1, e2e::secondText1, e2e::thirdText1),
        record("0", "3", e2e::firstText2, e2e::secondText2, ""),
        record("5", "2", e2e::firstText3, "", e2e::thirdText3),
    };
}

// The form's fields as the form clears them after each record, and as the user leaves them after
// discarding a partial record.
inline std::string clearedForm() { return join({"", "0", "0", "", "", "", "", "", ""}, "\t"); }

// A journal whose third line has a count in full-width digits: not an integer.
inline std::string journalBadThirdLine() {
    return journalLine1() + journalLine3() +
           journalLine({e2e::badCount, "2", e2e::firstText2, e2e::secondText2, "x"});
}
inline std::string journalMendedThirdLine() {
    return journalLine1() + journalLine3() +
           journalLine({"1", "2", e2e::firstText2, e2e::secondText2, "x"});
}
inline std::vector<std::string> mendedRecords() {
    return {
        record("2", "1", e2e::firstText1, e2e::secondText1, e2e::thirdText1),
        record("5", "2", e2e::firstText3, "", e2e::thirdText3),
        record("1", "2", e2e::firstText2, e2e::secondText2, "x"),
    };
}

// One of the tool's code page 932 texts with each "%s" replaced, in turn, by the given ASCII
// values (numbers).
inline std::string filledIn(std::string_view cp932Format, const std::vector<std::string>& values) {
    std::string text(cp932Format);
    size_t at = 0;
    for (const std::string& value : values) {
        at = text.find("%s", at);
        if (at == std::string::npos) break;
        text.replace(at, 2, value);
        at += value.size();
    }
    return text;
}

// One of the tool's messages with a field or a path put in as UTF-16: the message boxes show
// them exactly, also characters that code page 932 lacks.
inline std::wstring messageWith(std::string_view cp932Format, std::wstring_view inserted) {
    std::wstring message = fromCodePage(cp932Format, 932);
    message.replace(message.find(L"%s"), 2, inserted);
    return message;
}

inline std::wstring notAnInteger(std::wstring_view field) {
    return messageWith(texts::notAnInteger, field);
}

inline std::wstring cannotOpenFile(std::wstring_view path) {
    return messageWith(texts::cannotOpenFile, path);
}

// The exception display of a journal whose line `line` (counted from 1) holds `field` where a
// number belongs: the conversion's message, and the line.
inline std::wstring badLineMessage(std::wstring_view field, size_t line) {
    return notAnInteger(field) + L"\n" +
           fromCodePage(filledIn(texts::journalLine, {std::to_string(line)}), 932);
}

// The notice of a stopped run: why it stopped (Esc unless told), the records this run entered in
// full and, when the next had begun, its line number in the file.
inline std::string stopNotice(size_t entered, std::optional<size_t> partLine,
                              std::string_view reason = texts::userStopped) {
    std::string text =
        std::string(reason) + "\n" + filledIn(texts::userStoppedEntered, {std::to_string(entered)});
    // Appended in two steps: GCC 12 warns wrongly (-Wrestrict) of "\n" + a temporary string here
    // when the call is inlined with a constant line.
    if (partLine) {
        text += '\n';
        text += filledIn(texts::userStoppedPartLine, {std::to_string(*partLine)});
    }
    return text;
}

// The question before a run, after the last one stopped in line `line` of unchanged files.
inline std::string resumeQuestion(size_t line) {
    const std::string number = std::to_string(line);
    return filledIn(texts::resumeQuestion, {number, number}) + "\n" +
           std::string(texts::resumeDiscardFirst) + "\n" + std::string(texts::resumeNoFromStart);
}

// Zorvel's caption in a run's initial wait, and while it enters line `line` of `lineCount`.
inline std::wstring countdownCaption(unsigned secondsLeft) {
    return fromCodePage(filledIn(texts::countdownCaption, {std::to_string(secondsLeft)}), 932);
}
inline std::wstring progressCaption(size_t line, size_t lineCount, size_t minutesLeft) {
    return fromCodePage(
        filledIn(texts::progressCaption,
                 {std::to_string(line), std::to_string(lineCount), std::to_string(minutesLeft)}),
        932);
}

}  // namespace e2e
