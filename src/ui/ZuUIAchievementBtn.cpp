#include "ui/ZuUIAchievementBtn.h"

#include "engine/core/Engine.h"
#include "services/gameservices/ZuGameServiceManager.h"
#include "ui/ZuUIScreenBlockBtn.h"
#include "ui/ZuUISound.h"

namespace {
constexpr const char* kHideBlockRoutine = "HideScreenBlock";

void HideBlock() {
    if (ZuUIScreenBlockBtn::Instance && ZuUIScreenBlockBtn::Instance->gameObject().activeSelf())
        ZuUIScreenBlockBtn::Instance->Hide();
}
}  // namespace

void ZuUIAchievementBtn::OnClick() {
    ZuUISound::ClickNormal(engine());
    if (ZuUIScreenBlockBtn::Instance) {
        ZuUIScreenBlockBtn::Instance->Show({0.0f, 0.0f, 0.0f, 0.5f});
        // Real time: the settings panel holds the game at time scale 0.
        engine().routines().Invoke(this, kHideBlockRoutine, BlockDuration, HideBlock,
                                   engine::TimeKind::Real);
    }
    // A view closed within the block's time takes the block with it: else the settings stay
    // dark and refuse every tap until the 3 s are over.
    if (ZuGameServiceManager::Instance)
        ZuGameServiceManager::Instance->ShowAchievements([] { HideBlock(); });
}
