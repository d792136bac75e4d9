// ZuNotificationManager: schedules and cancels the local notifications that announce a ready
// daily reward; nothing is scheduled before the player has allowed notifications.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "game/ZuNotificationPermissionType.h"

class ZuNotificationManager : public engine::Component,
                              public engine::SingleInstance<ZuNotificationManager> {
  public:
    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    virtual void AddDailyRewardLocalNotificationIfPossible(int /*index*/,
                                                           float /*addDailyRewardDelay*/) {}
    virtual void CancelLocalNotification(const std::string& /*id*/) {}
    virtual void SetNotificationPermissionType(ZuNotificationPermissionType /*type*/) {}
};
