/*
 * A tap plays the click, asks for storage access and then opens the share sheet. The permission
 * step answers in two ways: it returns false when nothing was asked, and OnClick() then shares at
 * once, or it returns true and the callback decides later. In both cases the list of refused
 * permissions is the only verdict, and an empty list means go on.
 */
#include "ui/ZuUIShareBtn.h"

#include "engine/core/Engine.h"
#include "game/ZuGameManager.h"
#include "platform/services/ShareSheet.h"
#include "services/ads/ZuAndroidPermissionManager.h"
#include "services/analytics/ZuAnalyticsManager.h"
#include "ui/ZuUILink.h"
#include "ui/ZuUISound.h"

void ZuUIShareBtn::OnClick() {
    ZuUISound::ClickNormal(engine());
    const bool asked = RequestPermissionExternalStorage([this](const std::vector<std::string>& r) {
        // Refused: no share and no message.
        if (r.empty())
            Share();
    });
    if (!asked)
        Share();
}

// Without a manager, `done` is dropped uncalled, so on false the caller has to go on by itself.
bool ZuUIShareBtn::RequestPermissionExternalStorage(PermissionResult done) {
    ZuAndroidPermissionManager* manager = ZuAndroidPermissionManager::Instance;
    if (!manager)
        return false;
    // An answer without a refused list is turned into a list of both storage permissions, because
    // an empty one would read as consent in OnClick().
    return manager->RequestPermissionExternalStorage(
        [done = std::move(done)](const platform::PermissionResult& result) {
            // An answer that does not say what was granted grants nothing.
            if (result.denied)
                done(*result.denied);
            else
                done({ZuAndroidPermissionManager::strWriteExternalStorage,
                      ZuAndroidPermissionManager::strReadExternalStorage});
        });
}

void ZuUIShareBtn::Share() {
    platform::ShareSheet* sheet =
        ZuGameManager::Instance ? ZuGameManager::Instance->platform().shareSheet : nullptr;
    if (!sheet) {
        engine().log().Warning("ZuUIShareBtn: no share sheet on this platform");
        return;
    }
    platform::ShareRequest request;
    request.target = platform::ShareTarget::Native;
    request.text = ShareText;
    request.url = ZuUILink::Setting(ZuUILink::strShareLinkKey);
    request.attachScreenshot = true;
    // The result is ignored, so a sheet closed without sharing is counted too.
    sheet->Share(request, [](bool /*shared*/) {
        if (ZuAnalyticsManager::Instance)
            ZuAnalyticsManager::Instance->Share(
                platform::ShareTargetName(platform::ShareTarget::Native));
    });
}
