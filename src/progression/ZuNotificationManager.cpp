/*
 * Turns a reward's remaining wait into a notice scheduled with the platform service, and listens
 * to that service for launches and arriving notices. Scheduling passes the permission and switch
 * checks, cancels the notice whose id is saved, works out the fire time and saves the new id. That
 * saved id is what a later schedule uses to find and cancel the notice. The service is looked up
 * through the game manager when needed, while subscribed_ remembers the one this listener was
 * added to.
 */
#include "progression/ZuNotificationManager.h"

#include "engine/core/Engine.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "platform/localization/Localization.h"
#include "progression/ZuDailyRewardClock.h"
#include "services/analytics/ZuAnalyticsManager.h"

platform::Notifications* ZuNotificationManager::Service() const {
    return ZuGameManager::Instance ? ZuGameManager::Instance->platform().notifications : nullptr;
}

// Without a localization service the term key itself becomes the text.
std::string ZuNotificationManager::Term(const char* term) const {
    platform::Localization* loc =
        ZuGameManager::Instance ? ZuGameManager::Instance->platform().localization : nullptr;
    return loc ? loc->Get(term) : std::string(term);
}

void ZuNotificationManager::OnEnable() {
    platform::Notifications* s = Service();
    // Enabling again with the same service must not add the listener twice. If the service has
    // changed, the old one is left before the new one is joined.
    if (!s || s == subscribed_)
        return;
    Unsubscribe();
    s->AddListener(this);
    subscribed_ = s;
}

void ZuNotificationManager::OnDisable() {
    Unsubscribe();
}

void ZuNotificationManager::OnDestroy() {
    Unsubscribe();
}

// Works on the remembered pointer, not on Service(), so the listener leaves the service it really
// joined even if the game manager is gone. Clearing the pointer makes the second call harmless
// when OnDestroy follows OnDisable.
void ZuNotificationManager::Unsubscribe() {
    if (subscribed_)
        subscribed_->RemoveListener(this);
    subscribed_ = nullptr;
}

void ZuNotificationManager::Start() {
    if (platform::Notifications* s = Service())
        s->ClearReceived();
}

void ZuNotificationManager::AddDailyRewardLocalNotificationIfPossible(int index,
                                                                      float addDailyRewardDelay) {
    ZuDataManager* data = ZuDataManager::Instance;
    if (!data || !ZuDailyRewardClock::IsValidIndex(index))
        return;
    // This check and the next come before the cancel, so a refused call leaves an already
    // scheduled notice and its saved id as they were.
    if (data->GetNotificationPermissionType() != ZuNotificationPermissionType::Permission)
        return;
    if (!data->IsTurnOnDailyRewardDelay(ZuDailyRewardClock::TurnOnOffKey(index)))
        return;
    const std::string idKey = ZuDailyRewardClock::LocalIdKey(index);
    // The old notice is cancelled before the wait is known, so it goes even when the reward turns
    // out to be ready and nothing replaces it. A missing id and an empty one both mean there is
    // nothing to cancel.
    if (auto old = data->GetLocalNotificationId(idKey); old && !old->empty()) {
        if (platform::Notifications* s = Service())
            s->Cancel(*old);
        TraceCancel(index, *old);
    }
    const engine::DateTime now = engine().clock().Now();
    const engine::DateTime start = ZuDailyRewardClock::StartDate(*data, index);
    const float remaining = ZuDailyRewardClock::RemainingTime(addDailyRewardDelay, start, now);
    if (remaining <= 0.0f)
        return;
    // The fire time comes out as the start date plus the delay, up to rounding: with a delay of
    // 3600 and a start 600 seconds ago, it is 3000 seconds from now.
    const engine::DateTime fire = now.AddSeconds(static_cast<double>(remaining));
    const std::string id = CreateDailyRewardNotification(
        fire, Term(strTitleTerm), Term(strBodyTerm), platform::NotificationRepeat::None);
    // No id means nothing to track, as when there is no service; the saved id is then left
    // unchanged and no schedule event is traced.
    if (id.empty())
        return;
    data->SetLocalNotificationId(idKey, id);
    engine()
        .trace()
        .Event("notification")
        .Str("action", "schedule")
        .Int("index", index)
        .Str("id", id)
        .Str("fire", fire.ToIso());
}

void ZuNotificationManager::CancelLocalNotification(const std::string& id) {
    if (id.empty())
        return;
    if (platform::Notifications* s = Service())
        s->Cancel(id);
    // The index is looked up only for the trace, after the cancel, so an id that matches no reward
    // is still cancelled and is traced with -1.
    int index = -1;
    if (ZuDataManager* data = ZuDataManager::Instance) {
        for (int i = 0; i < ZuDataManager::DailyRewardTypeCount && index < 0; ++i) {
            if (data->GetLocalNotificationId(ZuDailyRewardClock::LocalIdKey(i)) == id)
                index = i;
        }
    }
    TraceCancel(index, id);
}

void ZuNotificationManager::TraceCancel(int index, const std::string& id) {
    engine()
        .trace()
        .Event("notification")
        .Str("action", "cancel")
        .Int("index", index)
        .Str("id", id);
}

void ZuNotificationManager::SetNotificationPermissionType(ZuNotificationPermissionType type) {
    if (type != ZuNotificationPermissionType::Permission)
        return;
    if (platform::Notifications* s = Service())
        s->RegisterTypes(NotificationTypes);
}

std::string ZuNotificationManager::CreateDailyRewardNotification(
    engine::DateTime fireDate, const std::string& alertTitle, const std::string& alertBody,
    platform::NotificationRepeat repeat) {
    platform::Notifications* s = Service();
    if (!s)
        return {};
    platform::LocalNotification n;
    n.title = alertTitle;
    n.body = alertBody;
    n.fireDate = fireDate;
    n.repeat = repeat;
    n.hasAction = true;
    n.largeIcon = strLargeIcon;
    return s->Schedule(n);
}

void ZuNotificationManager::OnRegisteredForRemoteNotifications(bool /*ok*/) {}

void ZuNotificationManager::OnLaunchedWithLocalNotification(
    const platform::LocalNotification& /*n*/) {
    if (ZuAnalyticsManager::Instance)
        ZuAnalyticsManager::Instance->LaunchWithLocalNotification();
}

void ZuNotificationManager::OnLaunchedWithRemoteNotification(const std::string& /*payload*/) {
    if (ZuAnalyticsManager::Instance)
        ZuAnalyticsManager::Instance->LaunchWithRemoteNotification();
}

// Raises both counts in place on the caller's object, so a notice that comes in with 2 goes back
// with 3.
void ZuNotificationManager::OnLocalNotificationReceived(platform::LocalNotification& n) {
    ++n.appBadgeCount;
    ++n.iconBadgeCount;
}

void ZuNotificationManager::OnRemoteNotificationReceived(platform::LocalNotification& n) {
    ++n.appBadgeCount;
    ++n.iconBadgeCount;
}
