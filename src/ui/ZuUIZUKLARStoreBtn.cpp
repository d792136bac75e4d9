/*
 * Turns a tap into an analytics report, skipped when no manager exists, then a click sound and a
 * link opened by key.
 */
#include "ui/ZuUIZUKLARStoreBtn.h"

#include "services/analytics/ZuAnalyticsManager.h"
#include "ui/ZuUILink.h"
#include "ui/ZuUISound.h"

void ZuUIZUKLARStoreBtn::OnClick() {
    if (ZuAnalyticsManager::Instance)
        ZuAnalyticsManager::Instance->ClickZUKLARStore();
    ZuUISound::ClickNormal(engine());
    ZuUILink::OpenSetting(engine(), ZuUILink::strMakerStorePageKey);
}
