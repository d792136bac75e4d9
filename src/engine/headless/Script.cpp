/*
 * Parses a script text into timed commands, one per line: a time in seconds, a command name, then
 * its arguments. Parse splits each line into words, checks the time and looks the name up in the
 * command table, whose entry may check the arguments. The first bad line ends the parse with no
 * script, and its source and line number go into the error.
 */
#include "engine/headless/Script.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine {

namespace {
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::string current;
    for (const char c : line) {
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!current.empty())
                words.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is emptied explicitly before the
            // next word.
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty())
        words.push_back(std::move(current));
    return words;
}

std::optional<double> ParseSeconds(const std::string& word) {
    // strtod reports a range error only through errno and does not reset it on success, so an old
    // value must be cleared first.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    // The whole word has to be used up: "1.5x" leaves end at the x and is refused, as are "nan",
    // "inf" and negative times.
    if (errno != 0 || end == word.c_str() || *end != '\0' || !std::isfinite(v) || v < 0.0) {
        return std::nullopt;
    }
    return v;
}
}  // namespace

std::optional<Script> Script::Parse(std::string_view text, const CommandTable& commands,
                                    std::string_view source, std::string* error) {
    Script script;
    int lineNumber = 0;
    double lastTime = 0.0;
    size_t pos = 0;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = fmt::format("{}:{}: {}", source, lineNumber, why);
        return std::nullopt;
    };
    while (pos <= text.size()) {
        const size_t eol = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, eol == std::string_view::npos ? text.size() - pos : eol - pos);
        // After a last line without a newline, pos moves one past the size, which ends the loop.
        pos = eol == std::string_view::npos ? text.size() + 1 : eol + 1;
        ++lineNumber;
        // The cut comes before splitting, so a # inside a word also starts a comment. Lines left
        // empty are skipped but still counted.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        std::vector<std::string> words = SplitWords(line);
        if (words.empty())
            continue;
        const auto time = ParseSeconds(words[0]);
        if (!time)
            return fail(fmt::format("\"{}\" is not a time in seconds", words[0]));
        // Equal times are allowed, so several commands can share one moment in file order.
        if (*time < lastTime) {
            return fail(
                fmt::format("time {} is earlier than the line before ({})", words[0], lastTime));
        }
        if (words.size() < 2)
            return fail("a time without a command");
        auto it = commands.find(words[1]);
        if (it == commands.end())
            return fail(fmt::format("unknown command \"{}\"", words[1]));
        ScriptCommand cmd;
        cmd.line = lineNumber;
        cmd.time = *time;
        cmd.name = words[1];
        cmd.args.assign(words.begin() + 2, words.end());
        // An empty entry means the command's arguments go unchecked; otherwise a returned value is
        // the complaint.
        if (it->second) {
            if (auto bad = it->second(cmd.args))
                return fail(fmt::format("{}: {}", cmd.name, *bad));
        }
        lastTime = *time;
        script.commands_.push_back(std::move(cmd));
    }
    return script;
}

}  // namespace engine
