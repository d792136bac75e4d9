#include "platform/gameservices/ScoreImportFile.h"

#include "platform/gameservices/PlayerName.h"
#include "platform/gameservices/ServiceId.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// Empty when `id` is a good id, else why not.
std::string CheckId(std::string_view id, const char* what) {
    return ServiceId::Check(id, what);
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
    if (auto e = PlayerName::Check(f[2]); !e.empty())
        return e;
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Result r;
        r.readable = false;
        r.errors.push_back(fmt::format("{}: cannot read the file", path));
        return r;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

}  // namespace platform
