// Notifications: the device's local notifications. A notification is scheduled for a local
// date-time and known afterwards by the id string Schedule returns; cancelling an id that is
// unknown or already delivered does nothing. Delivered notifications stay in the received list
// until ClearReceived. Listeners hear the five events of the service, always on the main
// thread; a listener must be removed before it goes away.
#pragma once

#include <string>
#include <vector>

#include "engine/time/DateTime.h"

namespace platform {

// How often a notification repeats after its first delivery.
enum class NotificationRepeat { None, Minute, Hour, Day, Week };

// The kinds of notice the app asks to give; they combine as flags.
enum NotificationTypeFlags : unsigned {
    NotificationTypeNone = 0,
    NotificationTypeBadge = 1,
    NotificationTypeSound = 2,
    NotificationTypeAlert = 4,
};

struct LocalNotification {
    std::string id;  // given by Schedule
    std::string title;
    std::string body;
    engine::DateTime fireDate;
    NotificationRepeat repeat = NotificationRepeat::None;
    bool hasAction = false;  // the phone offers to open the app from it
    std::string largeIcon;   // a drawable's name; empty for the app icon
    int appBadgeCount = 0;   // the app icon's badge on one phone kind
    int iconBadgeCount = 0;  // the notification's own badge on the other
};

class NotificationListener {
  public:
    virtual ~NotificationListener() = default;
    virtual void OnRegisteredForRemoteNotifications(bool /*ok*/) {}
    virtual void OnLaunchedWithLocalNotification(const LocalNotification& /*n*/) {}
    virtual void OnLaunchedWithRemoteNotification(const std::string& /*payload*/) {}
    // Delivered while the app runs; the listener may raise the badge counts.
    virtual void OnLocalNotificationReceived(LocalNotification& /*n*/) {}
    virtual void OnRemoteNotificationReceived(LocalNotification& /*n*/) {}
};

class Notifications {
  public:
    virtual ~Notifications() = default;

    // Schedules `n` (its id is ignored) and returns the new id; empty when it failed.
    virtual std::string Schedule(const LocalNotification& n) = 0;
    virtual void Cancel(const std::string& id) = 0;
    virtual void ClearReceived() = 0;
    // Asks for the right to give these notices (NotificationTypeFlags combined).
    virtual void RegisterTypes(unsigned typeFlags) = 0;

    virtual std::vector<LocalNotification> Scheduled() const = 0;
    virtual std::vector<LocalNotification> Received() const = 0;

    void AddListener(NotificationListener* l);
    void RemoveListener(NotificationListener* l);

  protected:
    // Listeners may come and go while they are told.
    template <typename F>
    void Tell(F f) {
        const std::vector<NotificationListener*> now = listeners_;
        for (NotificationListener* l : now) {
            for (NotificationListener* still : listeners_) {
                if (still == l) {
                    f(*l);
                    break;
                }
            }
        }
    }
    bool HasListeners() const { return !listeners_.empty(); }

  private:
    std::vector<NotificationListener*> listeners_;
};

}  // namespace platform
