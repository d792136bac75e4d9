/*
 * Turns text or a file into a JSON value, or into nullopt with a message for the caller. ReadFile
 * gets the bytes through AtomicFile and hands them to Parse with the path as the name, so read and
 * syntax failures are reported the same way.
 */
#include "platform/settings/JsonText.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include "engine/util/JsonLimits.h"
#include "platform/store/AtomicFile.h"

namespace platform {

namespace {

// Callers may pass null when they do not want the message; it is then dropped.
void SetError(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
}

}  // namespace

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, std::string_view name,
                                              std::string* error) {
    // The limits are checked before the parser runs, so refused text never reaches it.
    if (auto refusal = engine::JsonLimits::Check(text)) {
        SetError(error, fmt::format("{}: refused: {}", name, *refusal));
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts from 1 and points at the character that broke the parse.
        size_t at = e.byte == 0 ? 0 : e.byte - 1;
        // An error at the end of the input can point past the last character; the clamp keeps the
        // scan below inside the text.
        at = at > text.size() ? text.size() : at;
        // For "{\n  x" with the fault at x, at is 4, the newline sets line to 2 and lineStart to
        // 2, and the column comes out as 3. Columns count bytes, not characters.
        size_t line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        std::string what = e.what();
        // Drop the library's own prefix and position; ours is in front.
        if (size_t colon = what.find(": "); colon != std::string::npos) {
            what = what.substr(colon + 2);
        }
        SetError(error,
                 fmt::format("{}:{}:{}: malformed JSON: {}", name, line, at - lineStart + 1, what));
    } catch (const nlohmann::json::exception& e) {
        SetError(error, fmt::format("{}: malformed JSON: {}", name, e.what()));
    }
    return std::nullopt;
}

std::optional<nlohmann::json> JsonText::ReadFile(const std::string& path, std::string* error,
                                                 bool* missing) {
    int errorNumber = 0;
    auto text = AtomicFile::ReadAll(path, &errorNumber);
    // Written on success as well, as false. A file that exists but cannot be read also gives
    // false, so only ENOENT counts as missing.
    if (missing != nullptr) {
        *missing = !text && errorNumber == ENOENT;
    }
    if (!text) {
        // The error is filled in for a missing file too, so a caller that tolerates absence must
        // look at missing, not at the error text.
        SetError(error,
                 fmt::format("{}: cannot read: {}", path, AtomicFile::ReadError(errorNumber)));
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

}  // namespace platform
