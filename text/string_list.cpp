#include "text/string_list.h"

#include <bit>
#include <cstring>

#include "base/exception.h"
#include "system/system.h"
#include "text/byte_scan.h"
#include "text/message_text.h"
#include "text/text_decoding.h"
#include "texts_cp932.h"

namespace {

// Calls `take(begin, length)` for every line of `text`, in order. CR LF, a lone CR and a lone LF
// each end a line; a line end as the last byte adds no empty line after it.
template <typename Take>
void forEachLine(std::string_view text, Take take) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* lineStart = begin;
    byte_scan::Scan lineEnds(begin, end, '\r', '\n');
    while (lineStart != end) {
        const char* lineEnd = lineEnds.next();
        if (lineEnd < lineStart) continue;  // the LF of a CR LF, which ended its line already
        take(static_cast<std::size_t>(lineStart - begin),
             static_cast<std::size_t>(lineEnd - lineStart));
        if (lineEnd == end) break;
        lineStart = lineEnd + 1;
        if (*lineEnd == '\r' && lineStart != end && *lineStart == '\n') ++lineStart;
    }
}

std::string_view unreadableMessage(Unreadable why) {
    switch (why) {
    case Unreadable::notUtf8:
        return texts::unreadableUtf8;
    case Unreadable::notUtf16:
        return texts::unreadableUtf16;
    case Unreadable::nul:
        return texts::nulCharacter;
    }
    return texts::unreadableUtf8;
}

}  // namespace

void TStringList::LoadFromFile(const std::u16string& path) {
    std::string content;
    if (!sys::readFileDenyingWriters(path, content)) {
        throw EFOpenError(formatMessage(texts::cannotOpenFile, path));
    }
    SetText(std::move(content));
}

FileFingerprint fingerprintOf(std::string_view bytes) {
    // Eight bytes at a time, each word mixed in by a multiply and a rotation: a file of tens of
    // megabytes costs a few milliseconds. The last partial word is zero-padded; the size, mixed in
    // at the end, tells it apart from real zeros.
    constexpr std::uint64_t prime = 0x9E3779B97F4A7C15u;
    std::uint64_t hash = 0xCBF29CE484222325u;
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        hash = std::rotl((hash ^ word) * prime, 29);
    }
    if (at < bytes.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, bytes.size() - at);
        hash = std::rotl((hash ^ word) * prime, 29);
    }
    hash = (hash ^ bytes.size()) * prime;
    return {bytes.size(), hash ^ (hash >> 32)};
}

void TStringList::SetText(std::string bytes) {
    lines_.clear();
    text_.clear();
    codePage_ = CP_ACP;
    fingerprint_ = fingerprintOf(bytes);
    const DecodedText decoded = decodeFileText(bytes);
    if (decoded.unreadableLine != 0) {
        throw EUnreadableText(fromCp932(unreadableMessage(decoded.unreadable)),
                              decoded.unreadableLine);
    }
    text_ = std::move(bytes);
    codePage_ = decoded.codePage;

    // Counting the lines first costs one more fast scan and saves the line table's growth: its
    // copies, and the fresh pages of every larger table, took longer than the scan.
    std::size_t count = 0;
    forEachLine(text_, [&count](std::size_t, std::size_t) { ++count; });
    lines_.reserve(count);
    forEachLine(text_, [this](std::size_t begin, std::size_t length) {
        lines_.push_back({begin, length});
    });
}

std::string_view TStringList::Strings(std::size_t index) const {
    const LineRange& line = lines_.at(index);
    return std::string_view(text_.data() + line.begin, line.length);
}
