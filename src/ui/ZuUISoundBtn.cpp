/*
 * Keeps the label in step with the stored volume: Start() reads it once, and a tap computes the
 * new one, stores it, passes it to the sound manager and rewrites the label.
 */
#include "ui/ZuUISoundBtn.h"

#include <string>

#include "audio/ZuSoundManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuDataManager.h"
#include "ui/ZuUILocalizedText.h"
#include "ui/ZuUISound.h"
#include "ui/ZuUITrace.h"

void ZuUISoundBtn::Start() {
    if (engine::GameObject* t = gameObject().Find("Text"))
        text = t->GetComponent<engine::TextLabel>();
    // Without a data manager the label reads as for full volume.
    ShowText(ZuDataManager::Instance ? ZuDataManager::Instance->soundVolume() : 1.0f);
}

void ZuUISoundBtn::ShowText(float volume) {
    if (!text)
        return;
    const std::string s = ZuUILocalizedText::Term(volume > 0.0f ? strTermSoundOn : strTermSoundOff);
    text->SetText(s);
    ZuUITrace::Text(engine(), text->gameObject(), s);
}

void ZuUISoundBtn::OnClick() {
    // The click sounds at the old volume.
    ZuUISound::ClickNormal(engine());
    ZuDataManager* data = ZuDataManager::Instance;
    if (!data)
        return;
    // The earlier level is not remembered: 0.4 goes to 0, and the next tap gives 1.
    const float next = data->soundVolume() == 0.0f ? 1.0f : 0.0f;
    data->SetSoundVolume(next);
    if (ZuSoundManager::Instance)
        ZuSoundManager::Instance->SetSoundVolume(next);
    ShowText(next);
}
