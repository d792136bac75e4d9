/*
 * Plays the click sound and hands the music licence key to ZuUILink.
 */
#include "ui/ZuUICCLicenseBtn.h"

#include "ui/ZuUILink.h"
#include "ui/ZuUISound.h"

void ZuUICCLicenseBtn::OnClick() {
    ZuUISound::ClickNormal(engine());
    ZuUILink::OpenSetting(engine(), ZuUILink::strMusicLicencePageKey);
}
