#include "ui/ZuUIFbLikeBtn.h"

#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
#include "ui/ZuUILink.h"
#include "ui/ZuUISound.h"

void ZuUIFbLikeBtn::OnClick() {
    ZuUISound::ClickNormal(engine());
    launchedApp = false;
    // An app deep link is not a web address, so it is refused here and the web page follows.
    ZuUILink::OpenSetting(engine(), ZuUILink::strSocialPageAppKey);
    engine().routines().Start(this, "EnuAppOpen", EnuAppOpen());
}

void ZuUIFbLikeBtn::OnApplicationPause(bool /*paused*/) {
    launchedApp = true;
}

engine::Routine ZuUIFbLikeBtn::EnuAppOpen() {
    // Real time: the button sits on the settings panel, which holds the game at time scale 0.
    co_await engine::WaitForRealSeconds(AppOpenWait);
    if (!launchedApp)
        ZuUILink::OpenSetting(engine(), ZuUILink::strSocialPageWebKey);
}
