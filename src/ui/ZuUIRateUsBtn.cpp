/*
 * Plays the normal click, then opens the link stored under strRateLinkKey.
 */
#include "ui/ZuUIRateUsBtn.h"

#include "ui/ZuUILink.h"
#include "ui/ZuUISound.h"

void ZuUIRateUsBtn::OnClick() {
    ZuUISound::ClickNormal(engine());
    ZuUILink::OpenSetting(engine(), ZuUILink::strRateLinkKey);
}
