// ZuAndroidPermissionManager: asks for the two storage permissions just before a share. A share
// button calls RequestPermissionExternalStorage first: false means nothing had to be asked and
// the button shares at once; true means a request is under way and the callback will get its
// answer, with the permissions still refused. Where the platform grants everything (the
// desktop), it is always false.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "platform/services/Permissions.h"

class ZuAndroidPermissionManager : public engine::Component,
                                   public engine::SingleInstance<ZuAndroidPermissionManager> {
  public:
    static constexpr int SINGLE_PERMISSION = 0;
    static constexpr int MULTIPLE_PERMISSION = 1;
    static constexpr const char* strWriteExternalStorage =
        "android.permission.WRITE_EXTERNAL_STORAGE";
    static constexpr const char* strReadExternalStorage =
        "android.permission.READ_EXTERNAL_STORAGE";
    static constexpr const char* strRequestTitle = "Request Permission";
    static constexpr const char* strRequestMessage = "Need allow permission.";

    // The same registration under the lower-case name share buttons may use.
    inline static ZuAndroidPermissionManager*& instance = Instance;

    // The runtime-permission component; the game's own when none is given.
    platform::Permissions* permissionCheck = nullptr;

    ZuAndroidPermissionManager() = default;
    explicit ZuAndroidPermissionManager(platform::Permissions* permissions)
        : permissionCheck(permissions), explicit_(true) {}

    void Awake() override { RegisterInstance(this); }
    void Start() override;
    void OnApplicationQuit() override { ClearInstance(); }

    bool RequestPermissionExternalStorage(platform::Permissions::ResultCallback Resultcallback);

    void OnCheckExplain(const platform::PermissionCheck& args);
    void OnCheckNonExplain(const platform::PermissionCheck& args);
    void OnCheckAlready(const platform::PermissionCheck& args);
    void OnCheckFailed(const platform::PermissionCheck& errArgs);

  private:
    bool explicit_ = false;
    bool started_ = false;
};
