// ZuUILocalizedText: gives the label on its object the text of a localization term in the
// player's language (layouts name the term: {"type": "ZuUILocalizedText", "term": "..."}).
// Without a localization table the term itself shows. Term() serves labels the game composes.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

class ZuUILocalizedText : public engine::Component {
  public:
    std::string term;

    // Parameter: "term".
    void Configure(const nlohmann::json& params) override;
    void Start() override { Apply(); }
    // Writes the term's text into the label; safe to call again.
    void Apply();

    // The text of `term` in the current language (English, else the term, when missing).
    static std::string Term(std::string_view term);
};
