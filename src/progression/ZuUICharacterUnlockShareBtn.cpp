/*
 * A tap runs through a storage request to Share, either at once when no request was started or
 * later from the request's callback, and the sheet's completion callback ends in the analytics
 * report. Target, analytics name and availability come from the derived buttons. Both callbacks
 * capture this, so the button has to outlive a pending request or share.
 */
#include "progression/ZuUICharacterUnlockShareBtn.h"

#include "engine/core/Engine.h"
#include "game/ZuGameManager.h"
#include "platform/Platform.h"
#include "platform/settings/Settings.h"
#include "services/ads/ZuAndroidPermissionManager.h"
#include "services/analytics/ZuAnalyticsManager.h"
#include "ui/ZuUISound.h"

platform::ShareSheet* ZuUICharacterUnlockShareBtn::ShareSheet() const {
    return ZuGameManager::Instance ? ZuGameManager::Instance->platform().shareSheet : nullptr;
}

void ZuUICharacterUnlockShareBtn::OnClick() {
    if (!IsAvailable()) {
        ZuUISound::ClickWarning(engine());
        return;
    }
    ZuUISound::ClickNormal(engine());
    // True means the answer comes through the callback, so sharing here as well would share twice.
    if (!RequestPermissionExternalStorage())
        Share();
}

bool ZuUICharacterUnlockShareBtn::RequestPermissionExternalStorage() {
    ZuAndroidPermissionManager* manager = ZuAndroidPermissionManager::Instance;
    if (!manager)
        return false;
    return manager->RequestPermissionExternalStorage(
        [this](const platform::PermissionResult& result) {
            OnAndroidPermissionRequestResult(result.denied);
        });
}

void ZuUICharacterUnlockShareBtn::OnAndroidPermissionRequestResult(
    const std::optional<std::vector<std::string>>& deniedPermissions) {
    // Only a present and empty list counts as granted; a missing list ends the flow just as one
    // denied entry does.
    if (deniedPermissions && deniedPermissions->empty())
        Share();
}

void ZuUICharacterUnlockShareBtn::Share() {
    platform::ShareSheet* sheet = ShareSheet();
    // A derived button may judge availability by a cover set earlier, so the facility is looked up
    // again here.
    if (!sheet)
        return;
    platform::ShareRequest request;
    request.target = target();
    request.text = strShareText;
    if (ZuGameManager::Instance && ZuGameManager::Instance->platform().settings)
        request.url = ZuGameManager::Instance->platform()
                          .settings->GetString(strShareLinkSetting)
                          .value_or(std::string());
    request.attachScreenshot = true;
    sheet->Share(request, [this](bool shared) { FinishedSharing(shared); });
}

void ZuUICharacterUnlockShareBtn::FinishedSharing(bool /*shared*/) {
    if (ZuAnalyticsManager::Instance)
        ZuAnalyticsManager::Instance->Share(analyticsShareType());
}
