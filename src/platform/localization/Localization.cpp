#include "platform/localization/Localization.h"

#include <algorithm>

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

std::optional<Localization> Localization::FromJson(const json& table, std::string_view source,
                                                   engine::Log& log, std::string* error) {
    auto fail = [&](std::string_view why) -> std::optional<Localization> {
        if (error != nullptr) {
            *error = fmt::format("{}: {}", source, why);
        }
        return std::nullopt;
    };
    if (!table.is_object() || !table.contains("languages") || !table["languages"].is_array() ||
        !table.contains("terms") || !table["terms"].is_object()) {
        return fail("expected {\"languages\":[...],\"terms\":{...}}");
    }
    Localization result(log);
    result.source_ = std::string(source);
    for (const json& language : table["languages"]) {
        if (!language.is_string()) {
            return fail("\"languages\" must list language codes as strings");
        }
        result.languages_.push_back(language.get<std::string>());
    }
    for (const auto& term : table["terms"].items()) {
        if (!term.value().is_object()) {
            return fail(fmt::format("term '{}' must map languages to texts", term.key()));
        }
        auto& texts = result.terms_[term.key()];
        for (const auto& text : term.value().items()) {
            if (!text.value().is_string()) {
                return fail(
                    fmt::format("term '{}' has a non-text entry for '{}'", term.key(), text.key()));
            }
            texts[text.key()] = text.value().get<std::string>();
        }
    }
    if (std::find(result.languages_.begin(), result.languages_.end(), kFallbackLanguage) ==
            result.languages_.end() &&
        !result.languages_.empty()) {
        result.language_ = result.languages_.front();
    }
    return result;
}

void Localization::Merge(const Localization& more) {
    for (const std::string& language : more.languages_)
        if (std::find(languages_.begin(), languages_.end(), language) == languages_.end())
            languages_.push_back(language);
    for (const auto& [term, texts] : more.terms_)
        for (const auto& [language, text] : texts)
            terms_[term][language] = text;
}

bool Localization::SetLanguage(std::string_view language) {
    if (std::find(languages_.begin(), languages_.end(), language) == languages_.end()) {
        log_->Warning("{}: no language '{}'; staying with '{}'", source_, language, language_);
        return false;
    }
    language_ = std::string(language);
    return true;
}

std::string Localization::Get(std::string_view term) const {
    auto it = terms_.find(term);
    if (it != terms_.end()) {
        for (std::string_view language :
             {std::string_view(language_), std::string_view(kFallbackLanguage)}) {
            auto text = it->second.find(language);
            if (text != it->second.end()) {
                return text->second;
            }
        }
    }
    if (warned_.insert(std::string(term)).second) {
        log_->Warning("{}: no text for term '{}'; showing the term itself", source_, term);
    }
    return std::string(term);
}

}  // namespace platform
