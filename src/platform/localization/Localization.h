// Localization: the game's texts by term, per language. Get() always returns something to
// show: the current language's text, else the English one, else the term itself (warned
// about once per term, so a missing text is noticed without flooding the log). A table may be
// spread over several files of one folder, one file per part of the game; a term belongs to
// exactly one file.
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
    // Every *.json file of `directory`, merged in name order: the languages are those of all
    // files, the terms those of all files, and a term found in two files is an error naming
    // both. An empty or missing folder is an error too.
    static std::optional<Localization> LoadDirectory(const std::string& directory, engine::Log& log,
                                                     std::string* error);
    static std::optional<Localization> FromJson(const nlohmann::json& table,
                                                std::string_view source, engine::Log& log,
                                                std::string* error);

    // The language code of a POSIX locale name such as "de_DE.UTF-8" or "de": the part before
    // "_", "." or "@", in lower case; empty for "C", "POSIX" and "".
    static std::string LanguageFromLocale(std::string_view locale);
    // Adds the terms and languages of another table (its texts win over equal terms).
    void Merge(const Localization& more);

    // False, and the language unchanged, when the table does not list `language`.
    bool SetLanguage(std::string_view language);
    const std::string& Language() const { return language_; }
    const std::vector<std::string>& Languages() const { return languages_; }

    // A day of the year in the language's month-day pattern (term "Date/Month Day" with
    // {month} and {day}, month names from "Date/Months", comma-separated); month 1 to 12.
    std::string FormatMonthDay(int month, int day) const;
    // Two month-days joined by the language's "Date/Week Range" ({start} and {end}).
    std::string FormatWeekRange(int startMonth, int startDay, int endMonth, int endDay) const;

    bool HasTerm(std::string_view term) const { return terms_.find(term) != terms_.end(); }
    // The character that sets off groups of three digits in the language (term "Number/Group
    // Separator": "," in English, "." in German); "," when the table has none. Looks up
    // without allocating, so a counter may ask every time it writes.
    char GroupSeparator() const;
    std::string Get(std::string_view term) const;

  private:
    explicit Localization(engine::Log& log) : log_(&log) {}
    // Adds the table of `source` to this one; false with `error` set on a bad table or a term
    // already taken by another file.
    bool Merge(const nlohmann::json& table, std::string_view source, std::string* error);
    void PickDefaultLanguage();

    engine::Log* log_;
    std::string source_;
    std::vector<std::string> languages_;
    std::string language_ = kFallbackLanguage;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> terms_;
    // The file each term came from, for the duplicate message.
    std::map<std::string, std::string, std::less<>> termSource_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace platform
