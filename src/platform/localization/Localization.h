// Localization: the game's texts by term, per language. Get() always returns something to
// show: the current language's text, else the English one, else the term itself (warned
// about once per term, so a missing text is noticed without flooding the log).
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Log;
}

namespace platform {

class Localization {
  public:
    static constexpr const char* kFallbackLanguage = "en";

    // The table {"languages":[..],"terms":{"Term":{"en":"text",..}}}. nullopt with `error`
    // naming the file (and the line for malformed JSON) when it is unusable.
    static std::optional<Localization> Load(const std::string& path, engine::Log& log,
                                            std::string* error);
    static std::optional<Localization> FromJson(const nlohmann::json& table,
                                                std::string_view source, engine::Log& log,
                                                std::string* error);

    // Adds the terms and languages of another table (its texts win over equal terms).
    void Merge(const Localization& more);

    // False, and the language unchanged, when the table does not list `language`.
    bool SetLanguage(std::string_view language);
    const std::string& Language() const { return language_; }
    const std::vector<std::string>& Languages() const { return languages_; }

    bool HasTerm(std::string_view term) const { return terms_.find(term) != terms_.end(); }
    std::string Get(std::string_view term) const;

  private:
    explicit Localization(engine::Log& log) : log_(&log) {}

    engine::Log* log_;
    std::string source_;
    std::vector<std::string> languages_;
    std::string language_ = kFallbackLanguage;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> terms_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace platform
