#include "progression/ZuUIFocusEffectRef.h"

#include "engine/core/GameObject.h"

// The animated focus effect comes with the panel framework; until it is in the build the plain
// object stands in for it.
#if __has_include("ui/ZuUIFocusEffectBg.h")
#include "ui/ZuUIFocusEffectBg.h"
#define QB_HAS_FOCUS_EFFECT 1
#endif

void ZuUIFocusEffectRef::Find(engine::GameObject& parent, std::string_view path) {
    object_ = parent.Find(path);
    effect_ = nullptr;
#ifdef QB_HAS_FOCUS_EFFECT
    if (object_)
        effect_ = object_->GetComponent<ZuUIFocusEffectBg>();
#endif
}

void ZuUIFocusEffectRef::Show() {
#ifdef QB_HAS_FOCUS_EFFECT
    if (effect_) {
        effect_->Show();
        return;
    }
#endif
    if (object_)
        object_->SetActive(true);
}

void ZuUIFocusEffectRef::Hide() {
#ifdef QB_HAS_FOCUS_EFFECT
    if (effect_) {
        effect_->Hide();
        return;
    }
#endif
    if (object_)
        object_->SetActive(false);
}

bool ZuUIFocusEffectRef::isShown() const {
    return object_ && object_->activeSelf();
}
