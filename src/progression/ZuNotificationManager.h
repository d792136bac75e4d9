// ZuNotificationManager: schedules and cancels the local notifications that announce a ready
// daily reward; nothing is scheduled before the player has allowed notifications, and each
// reward has at most one scheduled notification (every schedule first cancels the one saved
// for it). It also registers the app for notices once allowed and reports a launch from a
// notification to analytics. A missing notification service or data manager makes every
// operation do nothing.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/time/DateTime.h"
#include "game/ZuNotificationPermissionType.h"
#include "platform/services/Notifications.h"

class ZuNotificationManager : public engine::Component,
                              public engine::SingleInstance<ZuNotificationManager>,
                              public platform::NotificationListener {
  public:
    static constexpr const char* strLargeIcon = "noti_largeIcon";
    static constexpr const char* strTitleTerm = "Daily_Reward_Noti_Title";
    static constexpr const char* strBodyTerm = "Daily_Reward_Noti_Body";
    // Badge and alert, no sound.
    static constexpr unsigned NotificationTypes =
        platform::NotificationTypeBadge | platform::NotificationTypeAlert;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;

    // (Re)schedules reward `index`'s notification for the moment it becomes ready;
    // `addDailyRewardDelay` is that reward's full wait in seconds.
    virtual void AddDailyRewardLocalNotificationIfPossible(int index, float addDailyRewardDelay);
    // An empty id does nothing.
    virtual void CancelLocalNotification(const std::string& id);
    // Permission registers the app for badge and alert notices; other choices do nothing.
    virtual void SetNotificationPermissionType(ZuNotificationPermissionType type);
    // Builds and schedules one notification; the service's id, empty without a service.
    std::string CreateDailyRewardNotification(engine::DateTime fireDate,
                                              const std::string& alertTitle,
                                              const std::string& alertBody,
                                              platform::NotificationRepeat repeat);

    void OnRegisteredForRemoteNotifications(bool ok) override;
    void OnLaunchedWithLocalNotification(const platform::LocalNotification& n) override;
    void OnLaunchedWithRemoteNotification(const std::string& payload) override;
    void OnLocalNotificationReceived(platform::LocalNotification& n) override;
    void OnRemoteNotificationReceived(platform::LocalNotification& n) override;

  private:
    platform::Notifications* Service() const;
    std::string Term(const char* term) const;
    void Unsubscribe();
    void TraceCancel(int index, const std::string& id);

    platform::Notifications* subscribed_ = nullptr;
};
