/*
 * Handles a tap in three steps: analytics if its manager exists, the click sound, then the link
 * opened by its setting key.
 */
#include "ui/ZuUIZUKLARSiteBtn.h"

#include "services/analytics/ZuAnalyticsManager.h"
#include "ui/ZuUILink.h"
#include "ui/ZuUISound.h"

void ZuUIZUKLARSiteBtn::OnClick() {
    if (ZuAnalyticsManager::Instance)
        ZuAnalyticsManager::Instance->ClickZUKLARSite();
    ZuUISound::ClickNormal(engine());
    ZuUILink::OpenSetting(engine(), ZuUILink::strMakerSiteKey);
}
