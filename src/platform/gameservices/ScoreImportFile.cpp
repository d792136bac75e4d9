#include "platform/gameservices/ScoreImportFile.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>

#include "platform/store/AtomicFile.h"

namespace platform {

namespace {

bool IsIdChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-' || c == ':';
}

// Empty when `id` is a good id, else why not.
std::string CheckId(std::string_view id, const char* what) {
    if (id.empty())
        return fmt::format("the {} is empty", what);
    if (id.size() > ScoreImportFile::kMaxIdLength)
        return fmt::format("the {} is longer than {} characters", what,
                           ScoreImportFile::kMaxIdLength);
    for (char c : id)
        if (!IsIdChar(c))
            return fmt::format("the {} may hold only letters, digits and . _ - :", what);
    return {};
}

// Counts UTF-8 code points; false for malformed UTF-8 or control characters.
bool CheckAlias(std::string_view alias, size_t* length) {
    size_t n = 0;
    for (size_t i = 0; i < alias.size();) {
        const auto c = static_cast<unsigned char>(alias[i]);
        int extra = 0;
        if (c < 0x20 || c == 0x7f)
            return false;
        if (c >= 0x80) {
            if ((c & 0xe0) == 0xc0)
                extra = 1;
            else if ((c & 0xf0) == 0xe0)
                extra = 2;
            else if ((c & 0xf8) == 0xf0)
                extra = 3;
            else
                return false;
        }
        if (i + static_cast<size_t>(extra) >= alias.size())
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(alias[i + static_cast<size_t>(k)]) & 0xc0) != 0x80)
                return false;
        i += 1 + static_cast<size_t>(extra);
        ++n;
    }
    *length = n;
    return true;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

std::string CheckLine(std::string_view line, ImportedScore* out) {
    const auto f = SplitTabs(line);
    if (f.size() != 5)
        return fmt::format(
            "expected 5 tab-separated fields (leaderboard, player id, name, score, time), "
            "found {}",
            f.size());
    if (auto e = CheckId(f[0], "leaderboard id"); !e.empty())
        return e;
    if (auto e = CheckId(f[1], "player id"); !e.empty())
        return e;
    if (f[1].substr(0, 6) == ScoreImportFile::kLocalPlayerPrefix)
        return fmt::format("player id \"{}\" is reserved for this device's player", f[1]);
    size_t aliasLength = 0;
    if (f[2].empty())
        return "the name is empty";
    if (!CheckAlias(f[2], &aliasLength))
        return "the name is not UTF-8 text without control characters";
    if (aliasLength > ScoreImportFile::kMaxAliasLength)
        return fmt::format("the name is longer than {} characters",
                           ScoreImportFile::kMaxAliasLength);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(f[3].data(), f[3].data() + f[3].size(), value);
    if (f[3].empty() || ec != std::errc() || end != f[3].data() + f[3].size())
        return fmt::format("score \"{}\" is not a whole number", f[3]);
    if (value < 0)
        return fmt::format("score {} is negative", value);
    const auto date = engine::DateTime::Parse(f[4]);
    if (!date)
        return fmt::format("time \"{}\" is not YYYY-MM-DDTHH:MM:SS", f[4]);
    out->leaderboardId = std::string(f[0]);
    out->playerId = std::string(f[1]);
    out->alias = std::string(f[2]);
    out->value = value;
    out->date = *date;
    return {};
}

}  // namespace

ScoreImportFile::Result ScoreImportFile::Parse(std::string_view text, std::string_view name) {
    Result result;
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos)
            nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (lineNo == 1 && line.substr(0, 3) == "\xEF\xBB\xBF")
            line.remove_prefix(3);
        if (line.empty() || line.front() == '#')
            continue;
        ImportedScore score;
        const std::string why = CheckLine(line, &score);
        if (!why.empty()) {
            result.errors.push_back(fmt::format("{}:{}: {}", name, lineNo, why));
            continue;
        }
        score.line = lineNo;
        result.scores.push_back(std::move(score));
    }
    return result;
}

ScoreImportFile::Result ScoreImportFile::Read(const std::string& path) {
    int error = 0;
    const std::optional<std::string> text = AtomicFile::ReadAll(path, &error, kMaxBytes);
    if (!text) {
        Result r;
        r.readable = false;
        r.errors.push_back(fmt::format("{}: cannot read the file: {}", path,
                                       AtomicFile::ReadError(error, kMaxBytes)));
        return r;
    }
    return Parse(*text, path);
}

}  // namespace platform
