/*
 * Checks the storage permissions and asks for those still denied. Start finds the permission
 * component and connects its check callbacks; RequestPermissionExternalStorage then makes the
 * combined request, running Start itself if needed.
 */
#include "services/ads/ZuAndroidPermissionManager.h"

#include "game/ZuGameManager.h"

void ZuAndroidPermissionManager::Start() {
    if (!explicit_ && ZuGameManager::Instance)
        permissionCheck = ZuGameManager::Instance->platform().permissions;
    started_ = true;
    if (!permissionCheck)
        return;
    permissionCheck->Initialize();
    platform::Permissions::CheckCallbacks callbacks;
    callbacks.explain = [this](const platform::PermissionCheck& a) { OnCheckExplain(a); };
    callbacks.nonExplain = [this](const platform::PermissionCheck& a) { OnCheckNonExplain(a); };
    callbacks.already = [this](const platform::PermissionCheck& a) { OnCheckAlready(a); };
    callbacks.failed = [this](const platform::PermissionCheck& a) { OnCheckFailed(a); };
    permissionCheck->SetCheckCallbacks(std::move(callbacks));
}

bool ZuAndroidPermissionManager::RequestPermissionExternalStorage(
    platform::Permissions::ResultCallback Resultcallback) {
    // A share may come before the engine has called Start, and without it permissionCheck could
    // still be null here.
    if (!started_)
        Start();
    if (!permissionCheck)
        return false;
    const std::vector<std::string> missing =
        permissionCheck->DeniedAmong({strWriteExternalStorage, strReadExternalStorage});
    // With nothing missing, the callback is dropped uncalled, so the caller must act on the false
    // result.
    if (missing.empty())
        return false;
    // The callback is set before the request so that an immediate answer finds it.
    permissionCheck->SetResultCallback(std::move(Resultcallback));
    permissionCheck->Request(missing, MULTIPLE_PERMISSION);
    return true;
}

void ZuAndroidPermissionManager::OnCheckExplain(const platform::PermissionCheck& args) {
    // The single-permission code keeps this path distinct from the combined request's code, 0
    // against 1.
    if (permissionCheck)
        permissionCheck->ShowExplanation(args.permission, SINGLE_PERMISSION, strRequestTitle,
                                         strRequestMessage);
}

void ZuAndroidPermissionManager::OnCheckNonExplain(const platform::PermissionCheck& args) {
    if (permissionCheck)
        permissionCheck->RequestOne(args.permission, SINGLE_PERMISSION);
}

void ZuAndroidPermissionManager::OnCheckAlready(const platform::PermissionCheck&) {}

void ZuAndroidPermissionManager::OnCheckFailed(const platform::PermissionCheck&) {}
