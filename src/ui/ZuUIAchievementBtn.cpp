#include "ui/ZuUIAchievementBtn.h"

#include "engine/core/Engine.h"
#include "services/gameservices/ZuGameServiceManager.h"
#include "ui/ZuUIScreenBlockBtn.h"
#include "ui/ZuUISound.h"

void ZuUIAchievementBtn::OnClick() {
    ZuUISound::ClickNormal(engine());
    if (ZuGameServiceManager::Instance)
        ZuGameServiceManager::Instance->ShowAchievements();
    if (!ZuUIScreenBlockBtn::Instance)
        return;
    ZuUIScreenBlockBtn::Instance->Show({0.0f, 0.0f, 0.0f, 0.5f});
    // Real time: the settings panel holds the game at time scale 0.
    engine().routines().Invoke(
        this, "HideScreenBlock", BlockDuration,
        [] {
            if (ZuUIScreenBlockBtn::Instance)
                ZuUIScreenBlockBtn::Instance->Hide();
        },
        engine::TimeKind::Real);
}
