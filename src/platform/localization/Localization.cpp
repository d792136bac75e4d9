/*
 * Builds a table of texts by term and language from JSON and answers look-ups through a fallback
 * chain. Load, LoadDirectory and FromJson fill a new object through the private Merge, pick the
 * starting language once all is in, and return nothing if a part fails, so a half-read table is
 * not handed out. Get and GroupSeparator try the current language, then kFallbackLanguage. The
 * date formatters take their patterns and month names from Get and so follow the same chain. The
 * log is kept as a pointer and must outlive the object.
 */
#include "platform/localization/Localization.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/Log.h"
#include "platform/settings/JsonText.h"

namespace platform {

using nlohmann::json;

std::optional<Localization> Localization::Load(const std::string& path, engine::Log& log,
                                               std::string* error) {
    auto table = JsonText::ReadFile(path, error);
    if (!table) {
        return std::nullopt;
    }
    return FromJson(*table, path, log, error);
}

std::optional<Localization> Localization::LoadDirectory(const std::string& directory,
                                                        engine::Log& log, std::string* error) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    // The error_code forms don't throw: a folder that can't be opened or read ends the loop with
    // ec set, and is reported below instead of passing for an empty one. Subfolders are not
    // entered.
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) {
            files.push_back(it->path().string());
        }
    }
    if (ec) {
        if (error != nullptr) {
            *error = fmt::format("{}: cannot read the folder: {}", directory, ec.message());
        }
        return std::nullopt;
    }
    if (files.empty()) {
        if (error != nullptr) {
            *error = fmt::format("{}: no localization table (*.json) in the folder", directory);
        }
        return std::nullopt;
    }
    // Name order, so the languages' order does not depend on the file system.
    std::sort(files.begin(), files.end());
    Localization result(log);
    // Later warnings name the folder, while Merge gets each file's own path so that its errors
    // point at the file.
    result.source_ = directory;
    for (const std::string& file : files) {
        auto table = JsonText::ReadFile(file, error);
        if (!table || !result.Merge(*table, file, error)) {
            return std::nullopt;
        }
    }
    // This has to wait for the last file: if the first lists only "de" and the second "en",
    // choosing after the first would settle on "de".
    result.PickDefaultLanguage();
    return result;
}

std::optional<Localization> Localization::FromJson(const json& table, std::string_view source,
                                                   engine::Log& log, std::string* error) {
    Localization result(log);
    result.source_ = std::string(source);
    if (!result.Merge(table, source, error)) {
        return std::nullopt;
    }
    result.PickDefaultLanguage();
    return result;
}

// A failure leaves the terms and languages added so far in place, so a caller must discard the
// object, as LoadDirectory and FromJson do.
bool Localization::Merge(const json& table, std::string_view source, std::string* error) {
    auto fail = [&](std::string_view why) {
        if (error != nullptr) {
            *error = fmt::format("{}: {}", source, why);
        }
        return false;
    };
    // The order matters: operator[] on a const json needs the key to exist, so contains is asked
    // first.
    if (!table.is_object() || !table.contains("languages") || !table["languages"].is_array() ||
        !table.contains("terms") || !table["terms"].is_object()) {
        return fail("expected {\"languages\":[...],\"terms\":{...}}");
    }
    for (const json& language : table["languages"]) {
        if (!language.is_string()) {
            return fail("\"languages\" must list language codes as strings");
        }
        const std::string code = language.get<std::string>();
        // Languages keep the order in which they are first seen: "en", "de" followed by "de", "fr"
        // gives en, de, fr.
        if (std::find(languages_.begin(), languages_.end(), code) == languages_.end()) {
            languages_.push_back(code);
        }
    }
    for (const auto& term : table["terms"].items()) {
        if (!term.value().is_object()) {
            return fail(fmt::format("term '{}' must map languages to texts", term.key()));
        }
        // A JSON object holds a key once, so a hit here comes from an earlier Merge call.
        if (auto seen = termSource_.find(term.key()); seen != termSource_.end()) {
            return fail(
                fmt::format("term '{}' is already defined in {}", term.key(), seen->second));
        }
        termSource_.emplace(term.key(), std::string(source));
        auto& texts = terms_[term.key()];
        for (const auto& text : term.value().items()) {
            if (!text.value().is_string()) {
                return fail(
                    fmt::format("term '{}' has a non-text entry for '{}'", term.key(), text.key()));
            }
            // The language of a text is not checked against "languages". SetLanguage goes by that
            // list alone, but Get still falls back to "en" texts when "en" is not listed.
            texts[text.key()] = text.value().get<std::string>();
        }
    }
    return true;
}

// language_ already starts as kFallbackLanguage, so it changes only when that is not listed: "de",
// "fr" gives "de". An empty list leaves it as it is.
void Localization::PickDefaultLanguage() {
    if (std::find(languages_.begin(), languages_.end(), kFallbackLanguage) == languages_.end() &&
        !languages_.empty()) {
        language_ = languages_.front();
    }
}

// A hyphen ends the code too, so "pt-BR" gives "pt". "C.UTF-8" is cut to "c" and then returns
// empty.
std::string Localization::LanguageFromLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '.' || c == '@' || c == '-') {
            break;
        }
        // The cast is needed because tolower is undefined for a negative char, which bytes above
        // 127 can be.
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code == "c" || code == "posix") {
        return {};
    }
    return code;
}

// Texts are merged per language, not per term: a term with "en" and "de" that meets one with only
// "en" takes the new "en" and keeps its "de". The current language and source_ stay unchanged.
void Localization::Merge(const Localization& more) {
    for (const std::string& language : more.languages_)
        if (std::find(languages_.begin(), languages_.end(), language) == languages_.end())
            languages_.push_back(language);
    for (const auto& [term, texts] : more.terms_)
        for (const auto& [language, text] : texts)
            terms_[term][language] = text;
}

bool Localization::SetLanguage(std::string_view language) {
    // The match is exact, case included, so pass the lower-case code that LanguageFromLocale
    // returns if the table lists its codes that way.
    if (std::find(languages_.begin(), languages_.end(), language) == languages_.end()) {
        log_->Warning("{}: no language '{}'; staying with '{}'", source_, language, language_);
        return false;
    }
    language_ = std::string(language);
    return true;
}

char Localization::GroupSeparator() const {
    auto it = terms_.find(std::string_view("Number/Group Separator"));
    if (it != terms_.end()) {
        for (std::string_view language :
             {std::string_view(language_), std::string_view(kFallbackLanguage)}) {
            auto text = it->second.find(language);
            // The result is a single char, so a separator that takes several bytes in UTF-8, such
            // as a no-break space, is passed over for the English one and then the comma.
            if (text != it->second.end() && text->second.size() == 1)
                return text->second[0];
        }
    }
    return ',';
}

std::string Localization::Get(std::string_view term) const {
    auto it = terms_.find(term);
    if (it != terms_.end()) {
        for (std::string_view language :
             {std::string_view(language_), std::string_view(kFallbackLanguage)}) {
            auto text = it->second.find(language);
            // An empty text counts as found and is returned without a warning.
            if (text != it->second.end()) {
                return text->second;
            }
        }
    }
    // insert reports true only the first time, which limits the warning to one per term. It
    // changes warned_ inside a const method, so calls from several threads need a lock.
    if (warned_.insert(std::string(term)).second) {
        log_->Warning("{}: no text for term '{}'; showing the term itself", source_, term);
    }
    return std::string(term);
}

namespace {
// The search goes on behind the inserted value, so a value that contains the slot is not replaced
// again. The slot must not be empty, since an empty one matches everywhere.
void ReplaceAll(std::string& text, std::string_view slot, std::string_view value) {
    for (size_t at = text.find(slot); at != std::string::npos;
         at = text.find(slot, at + value.size())) {
        text.replace(at, slot.size(), value);
    }
}
}  // namespace

std::string Localization::FormatMonthDay(int month, int day) const {
    const std::string names = Get("Date/Months");
    // The number stands in when the list has no such month. With "Jan,Feb,Mar", month 2 takes
    // characters 4 to 6, "Feb"; for month 4 begin reaches 12, past the length of 11, and the name
    // stays "4".
    std::string name = std::to_string(month);
    int index = 1;
    size_t begin = 0;
    while (begin <= names.size()) {
        // The last name has no comma after it, so npos is cut down to the length. Names are not
        // trimmed: a space after a comma becomes part of the name.
        const size_t end = std::min(names.find(',', begin), names.size());
        if (index == month) {
            name = names.substr(begin, end - begin);
            break;
        }
        ++index;
        begin = end + 1;
    }
    std::string text = Get("Date/Month Day");
    ReplaceAll(text, "{month}", name);
    ReplaceAll(text, "{day}", std::to_string(day));
    return text;
}

// With the patterns "{month} {day}" and "{start} - {end}", the arguments 1, 29, 2, 4 give "Jan 29
// - Feb 4". The order of the two dates is not checked, so a range may run over the new year.
std::string Localization::FormatWeekRange(int startMonth, int startDay, int endMonth,
                                          int endDay) const {
    std::string text = Get("Date/Week Range");
    ReplaceAll(text, "{start}", FormatMonthDay(startMonth, startDay));
    ReplaceAll(text, "{end}", FormatMonthDay(endMonth, endDay));
    return text;
}

}  // namespace platform
