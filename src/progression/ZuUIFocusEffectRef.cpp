/*
 * Keeps the result of one lookup, so Show and Hide need no search of their own; until Find has
 * found an object, both do nothing.
 */
#include "progression/ZuUIFocusEffectRef.h"

#include "engine/core/GameObject.h"

#include "ui/ZuUIFocusEffectBg.h"

void ZuUIFocusEffectRef::Find(engine::GameObject& parent, std::string_view path) {
    object_ = parent.Find(path);
    // Cleared so that a repeated Find cannot keep the effect of the earlier object.
    effect_ = nullptr;
    if (object_)
        effect_ = object_->GetComponent<ZuUIFocusEffectBg>();
}

void ZuUIFocusEffectRef::Show() {
    if (effect_) {
        effect_->Show();
        return;
    }
    if (object_)
        object_->SetActive(true);
}

void ZuUIFocusEffectRef::Hide() {
    if (effect_) {
        effect_->Hide();
        return;
    }
    if (object_)
        object_->SetActive(false);
}

bool ZuUIFocusEffectRef::isShown() const {
    return object_ && object_->activeSelf();
}
