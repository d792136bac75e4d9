/*
 * Looks the term up through the game manager's localization table and writes the result into the
 * label on the same object.
 */
#include "ui/ZuUILocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuGameManager.h"
#include "platform/localization/Localization.h"

void ZuUILocalizedText::Configure(const nlohmann::json& params) {
    term = params.value("term", term);
}

void ZuUILocalizedText::Apply() {
    // Without a term the label keeps the text it already has.
    if (term.empty())
        return;
    if (engine::TextLabel* label = gameObject().GetComponent<engine::TextLabel>())
        label->SetText(Term(term));
}

std::string ZuUILocalizedText::Term(std::string_view term) {
    const platform::Localization* table =
        ZuGameManager::Instance ? ZuGameManager::Instance->platform().localization : nullptr;
    return table ? table->Get(term) : std::string(term);
}
