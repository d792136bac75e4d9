// ZuUIFocusEffectSwitch: shows and hides a decorative glow behind a highlighted item. The glow
// animates itself when its object carries the focus-effect component; a plain object is only
// switched on and off.
#pragma once

#include "engine/core/GameObject.h"

#if __has_include("ui/ZuUIFocusEffectBg.h")
#include "ui/ZuUIFocusEffectBg.h"
#define QB_HAS_FOCUS_EFFECT_BG 1
#endif

class ZuUIFocusEffectSwitch {
  public:
    static void Show(engine::GameObject* glow) {
        if (!glow)
            return;
#ifdef QB_HAS_FOCUS_EFFECT_BG
        if (ZuUIFocusEffectBg* fx = glow->GetComponent<ZuUIFocusEffectBg>()) {
            fx->Show();
            return;
        }
#endif
        glow->SetActive(true);
    }
    static void Hide(engine::GameObject* glow) {
        if (!glow)
            return;
#ifdef QB_HAS_FOCUS_EFFECT_BG
        if (ZuUIFocusEffectBg* fx = glow->GetComponent<ZuUIFocusEffectBg>()) {
            fx->Hide();
            return;
        }
#endif
        glow->SetActive(false);
    }
};
