// DesktopNotifications: local notifications on a desktop, where no system keeps them for the
// game. The schedule lives in "notifications.json" in the data directory and every change is
// written atomically, so a crash never loses or half-writes it. Time is the device clock the
// game sees, never the machine's own: what comes due while the game runs is delivered at the
// next Poll (shown by the presenter, then told to the listeners); what came due while it was
// closed counts as received when the schedule is opened, without being shown again.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/time/DateTime.h"
#include "platform/services/Notifications.h"

namespace engine {
class DeviceClock;
class Log;
}  // namespace engine

namespace platform {

class DesktopNotifications : public Notifications {
  public:
    static constexpr const char* kFileName = "notifications.json";
    // Shows one delivered notification to the player.
    using Presenter = std::function<void(const LocalNotification&)>;

    // Opens the schedule kept in `dataDir`.
    DesktopNotifications(const std::string& dataDir, const engine::DeviceClock& clock,
                         engine::Log& log, Presenter presenter);

    // A log line per notification.
    static Presenter LogPresenter(engine::Log& log);
    // The desktop's notify-send when it is installed, else LogPresenter.
    static Presenter SystemPresenter(engine::Log& log);

    // The app was opened from notification `id`; listeners hear of it at the next Poll.
    void SetLaunchNotification(const std::string& id) { launchId_ = id; }
    // Delivers what is due by the device clock and tells a pending launch.
    void Poll();

    std::string Schedule(const LocalNotification& n) override;
    void Cancel(const std::string& id) override;
    void ClearReceived() override;
    void RegisterTypes(unsigned typeFlags) override;
    std::vector<LocalNotification> Scheduled() const override { return scheduled_; }
    std::vector<LocalNotification> Received() const override { return received_; }

    unsigned registeredTypes() const { return types_; }
    const std::string& path() const { return path_; }

  private:
    void Load();
    void Persist();
    // Moves what is due at `now` from the schedule to the received list; returns it.
    std::vector<LocalNotification> TakeDue(engine::DateTime now);

    std::string path_;
    const engine::DeviceClock& clock_;
    engine::Log& log_;
    Presenter presenter_;
    std::vector<LocalNotification> scheduled_;
    std::vector<LocalNotification> received_;
    unsigned types_ = NotificationTypeNone;
    uint64_t nextId_ = 1;
    std::optional<std::string> launchId_;
};

}  // namespace platform
