/*
 * Plays the click, then opens the link held by the musician site setting.
 */
#include "ui/ZuUIMusicianSiteBtn.h"

#include "ui/ZuUILink.h"
#include "ui/ZuUISound.h"

void ZuUIMusicianSiteBtn::OnClick() {
    ZuUISound::ClickNormal(engine());
    ZuUILink::OpenSetting(engine(), ZuUILink::strMusicianSiteKey);
}
