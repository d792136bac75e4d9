// Settings: every configurable value of the game, from a defaults file with an optional
// user override merged over it (RFC 7386 merge patch: objects merge, null removes a key).
// Values are reached by dotted path ("gif.hostKey"); a getter returns nothing, never a
// converted value, when the key is missing or holds another JSON type. Groups that belong to the
// shipped game (the protected store's secret) cannot be changed by the user file: what it says
// about them is ignored, with a notice.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Log;
}

namespace platform {

class Settings {
  public:
    // `userPath` may be empty or name a file that does not exist. nullopt with `error` set (naming
    // the file, and the line and column for malformed JSON) when either file is unusable.
    static std::optional<Settings> Load(const std::string& defaultsPath,
                                        const std::string& userPath, std::string* error);
    // For tests and tools: settings straight from a JSON object.
    static Settings FromJson(nlohmann::json values, std::string source = "<json>");

    std::optional<std::string> GetString(std::string_view path) const;
    std::optional<int64_t> GetInt(std::string_view path) const;
    // Any JSON number.
    std::optional<double> GetFloat(std::string_view path) const;
    std::optional<bool> GetBool(std::string_view path) const;

    std::string GetString(std::string_view path, const std::string& fallback) const {
        return GetString(path).value_or(fallback);
    }
    int64_t GetInt(std::string_view path, int64_t fallback) const {
        return GetInt(path).value_or(fallback);
    }
    double GetFloat(std::string_view path, double fallback) const {
        return GetFloat(path).value_or(fallback);
    }
    bool GetBool(std::string_view path, bool fallback) const {
        return GetBool(path).value_or(fallback);
    }

    // As the getters, and an error naming the key when it is missing or mistyped.
    std::optional<std::string> RequireString(std::string_view path, engine::Log& log) const;
    std::optional<int64_t> RequireInt(std::string_view path, engine::Log& log) const;
    std::optional<double> RequireFloat(std::string_view path, engine::Log& log) const;
    std::optional<bool> RequireBool(std::string_view path, engine::Log& log) const;

    const nlohmann::json& Raw() const { return values_; }
    // The files the values came from, for messages.
    const std::string& Source() const { return source_; }
    // What loading ignored, for the log (a user file's value for a shipped-only group).
    const std::vector<std::string>& Notices() const { return notices_; }

    // The groups only the shipped defaults may set.
    static constexpr const char* kShippedOnly[] = {"protectedStore"};

  private:
    Settings(nlohmann::json values, std::string source)
        : values_(std::move(values)), source_(std::move(source)) {}

    const nlohmann::json* Find(std::string_view path) const;
    void ReportMissing(std::string_view path, const char* type, engine::Log& log) const;

    nlohmann::json values_;
    std::string source_;
    std::vector<std::string> notices_;
};

}  // namespace platform
