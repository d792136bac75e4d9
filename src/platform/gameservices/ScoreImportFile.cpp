/*
 * Turns the text of a score file into accepted scores and worded errors. Read fetches the bytes
 * and hands them to Parse, which cuts out the lines and passes each one that is not blank or a
 * comment to CheckLine; that splits it at tabs and checks field after field, stopping at the first
 * fault. The checks share one convention: an empty string means good, anything else is the reason,
 * and Parse puts the file name and line number before it.
 */
#include "platform/gameservices/ScoreImportFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <limits>
#include <optional>

#include "engine/util/Utf8.h"
#include "platform/gameservices/PlayerName.h"
#include "platform/gameservices/ServiceId.h"
#include "platform/store/AtomicFile.h"

namespace platform {

namespace {

bool IsIdChar(char c) {
    return ServiceId::IsIdChar(c);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// `field` in double quotes as it may safely reach a terminal: quotes, backslashes, control
// characters (C0, DEL, C1) and bytes that are not UTF-8 are escaped, and a long field is cut.
std::string Quote(std::string_view field) {
    std::string out = "\"";
    size_t shown = 0;
    for (size_t i = 0; i < field.size();) {
        // Counts decoded characters, not bytes, so the cut never splits a UTF-8 sequence. A field
        // of exactly kQuotedLength characters ends the loop first and gets no dots.
        if (shown == ScoreImportFile::kQuotedLength) {
            out += "...";
            break;
        }
        const engine::Utf8::Decoded d = engine::Utf8::Decode(field, i);
        if (!d.valid) {
            // Each byte of an invalid sequence is written out, so a lone byte FF shows as \xFF;
            // the whole sequence counts as one shown character.
            for (size_t k = 0; k < d.length; ++k)
                out += fmt::format("\\x{:02X}", static_cast<unsigned char>(field[i + k]));
        } else if (d.codePoint == '"' || d.codePoint == '\\') {
            out += '\\';
            out += static_cast<char>(d.codePoint);
        } else if (d.codePoint == '\t') {
            out += "\\t";
        } else if (d.codePoint < 0x20 || d.codePoint == 0x7f) {
            out += fmt::format("\\x{:02X}", static_cast<unsigned>(d.codePoint));
        } else if (d.codePoint >= 0x80 && d.codePoint <= 0x9f) {
            out += fmt::format("\\u{:04X}", static_cast<unsigned>(d.codePoint));
        } else {
            out.append(field.substr(i, d.length));
        }
        i += d.length;
        ++shown;
    }
    out += '"';
    return out;
}

// Empty when `id` is a good id, else why not.
std::string CheckId(std::string_view id, const char* what) {
    if (id.empty())
        return fmt::format("the {} is empty", what);
    if (id.size() > ScoreImportFile::kMaxIdLength)
        return fmt::format("the {} {} is longer than {} characters", what, Quote(id),
                           ScoreImportFile::kMaxIdLength);
    // Tested byte by byte: the bytes of a multi-byte UTF-8 character all fail, so an accepted id
    // is plain ASCII and its size in bytes is its length in characters.
    for (char c : id)
        if (!IsIdChar(c))
            return fmt::format("the {} {} may hold only letters, digits and . _ - :", what,
                               Quote(id));
    return {};
}

// Empty when `alias` is a good name, else why not.
std::string CheckAlias(std::string_view alias) {
    switch (PlayerName::Find(alias)) {
        case PlayerName::Fault::None:
            return {};
        case PlayerName::Fault::Empty:
            return "the name is empty";
        case PlayerName::Fault::NotUtf8:
            return fmt::format("the name {} is not UTF-8 text", Quote(alias));
        case PlayerName::Fault::ControlCharacter:
            return fmt::format("the name {} holds a control character", Quote(alias));
        case PlayerName::Fault::TooLong:
            break;
    }
    return fmt::format("the name {} is longer than {} characters", Quote(alias),
                       ScoreImportFile::kMaxAliasLength);
}

// Takes an optional minus and then digits only; `value` is written only when the score is good.
std::string CheckScore(std::string_view text, int64_t* value) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    // False from the start when there are no digits, so an empty field and a lone "-" are refused
    // as not a number.
    bool allDigits = !digits.empty();
    for (char c : digits)
        allDigits = allDigits && IsDigit(c);
    if (!allDigits)
        return fmt::format("score {} is not a whole number", Quote(text));
    // A minus before nothing but zeros passes: "-0" goes on as "0" and gives 0, while "-05" holds
    // a 5 and is refused.
    if (negative && digits.find_first_not_of('0') != std::string_view::npos)
        return fmt::format("score {} is negative", Quote(text));
    // Only digits get this far, so overflow is the one error left to test: 9223372036854775807
    // still fits, one more does not.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), *value);
    if (ec == std::errc::result_out_of_range)
        return fmt::format("score {} is out of range (0 to {})", Quote(text),
                           std::numeric_limits<int64_t>::max());
    return {};
}

// Exactly YYYY-MM-DDTHH:MM:SS naming a time that exists on the calendar (the clock's own
// strict reading); the import names the two ways a field can fail in its own words.
std::string CheckTime(std::string_view text, engine::DateTime* out) {
    if (const auto time = engine::DateTime::Parse(text)) {
        *out = *time;
        return {};
    }
    // Reached only after the strict reading failed. The pattern, where d stands for a digit, tells
    // a wrong form from a right form with impossible values: a 30th of February gets the calendar
    // reason. Comparing sizes first keeps text[i] in range.
    static constexpr std::string_view kForm = "dddd-dd-ddTdd:dd:dd";
    bool formed = text.size() == kForm.size();
    for (size_t i = 0; formed && i < kForm.size(); ++i)
        formed = kForm[i] == 'd' ? IsDigit(text[i]) : text[i] == kForm[i];
    if (!formed)
        return fmt::format("time {} is not YYYY-MM-DDTHH:MM:SS", Quote(text));
    return fmt::format("time {} is not a date and time of the calendar", Quote(text));
}

// Keeps empty fields: a, tab, tab, b gives three fields, and a line without tabs gives one. The
// views point into the text behind `line` and must not outlive it.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        // After a tab at the very end, start equals the line's size, which find and substr still
        // accept, so the last field comes out empty.
        start = tab + 1;
    }
}

std::string CheckLine(std::string_view line, const ScoreImportFile::BoardCheck& knowsBoard,
                      ImportedScore* out) {
    const auto f = SplitTabs(line);
    if (f.size() != 5)
        return fmt::format(
            "expected 5 tab-separated fields (leaderboard, player id, name, score, time), "
            "found {}",
            f.size());
    if (auto e = CheckId(f[0], "leaderboard id"); !e.empty())
        return e;
    // The id's form is checked first, so the callback sees only well-formed ids. Without a
    // callback any board is accepted.
    if (knowsBoard && !knowsBoard(f[0]))
        return fmt::format("no leaderboard {}", Quote(f[0]));
    if (auto e = CheckId(f[1], "player id"); !e.empty())
        return e;
    // The 6 is the length of kLocalPlayerPrefix and must change along with it; a shorter id just
    // yields a shorter piece that does not match.
    if (f[1].substr(0, 6) == ScoreImportFile::kLocalPlayerPrefix)
        return fmt::format("player id {} is reserved for this device's player", Quote(f[1]));
    if (auto e = CheckAlias(f[2]); !e.empty())
        return e;
    int64_t value = 0;
    if (auto e = CheckScore(f[3], &value); !e.empty())
        return e;
    engine::DateTime date;
    if (auto e = CheckTime(f[4], &date); !e.empty())
        return e;
    // Nothing is stored before this point, so a refused line leaves `out` untouched. The strings
    // are copied because the fields are only views into the parsed text.
    out->leaderboardId = std::string(f[0]);
    out->playerId = std::string(f[1]);
    out->alias = std::string(f[2]);
    out->value = value;
    out->date = date;
    return {};
}

}  // namespace

ScoreImportFile::Result ScoreImportFile::Parse(std::string_view text, std::string_view name,
                                               const BoardCheck& knowsBoard) {
    Result result;
    int lineNo = 0;
    size_t pos = 0;
    // A newline at the end closes the last line instead of opening an empty one, and an empty text
    // gives neither scores nor errors.
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos)
            nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Counted before blank and comment lines are skipped, so the number matches the one an
        // editor shows.
        ++lineNo;
        // In a file with CRLF line ends the CR would otherwise stick to the time field and fail
        // its check.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A UTF-8 byte order mark would otherwise become part of the first leaderboard id, or hide
        // the # of a comment.
        if (lineNo == 1 && line.substr(0, 3) == "\xEF\xBB\xBF")
            line.remove_prefix(3);
        if (line.empty() || line.front() == '#')
            continue;
        ImportedScore score;
        const std::string why = CheckLine(line, knowsBoard, &score);
        if (!why.empty()) {
            result.errors.push_back(fmt::format("{}:{}: {}", name, lineNo, why));
            continue;
        }
        score.line = lineNo;
        result.scores.push_back(std::move(score));
    }
    return result;
}

ScoreImportFile::Result ScoreImportFile::Read(const std::string& path,
                                              const BoardCheck& knowsBoard) {
    int error = 0;
    const std::optional<std::string> text = AtomicFile::ReadAll(path, &error, kMaxBytes);
    if (!text) {
        Result r;
        // Tells a file that could not be read from one whose lines are all bad; both have errors
        // and no scores.
        r.readable = false;
        // A refused file says why; a missing or unreadable one keeps the one plain line.
        const bool refused = error == EINVAL || error == EFBIG;
        r.errors.push_back(refused ? fmt::format("{}: cannot read the file: {}", path,
                                                 AtomicFile::ReadError(error, kMaxBytes))
                                   : fmt::format("{}: cannot read the file", path));
        return r;
    }
    return Parse(*text, path, knowsBoard);
}

}  // namespace platform
