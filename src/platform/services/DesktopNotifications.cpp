/*
 * Keeps a schedule of local notifications in memory, mirrors it to a JSON file and hands out what
 * has come due. The constructor loads the file and moves overdue entries to the received list
 * without showing them. After that, delivery happens in Poll, which has to be called regularly:
 * TakeDue picks the due entries, the presenter shows them, the listeners may change their badge
 * counts, and the result is saved. A repeating entry stays scheduled with a later date, while a
 * single one leaves the schedule.
 */
#include "platform/services/DesktopNotifications.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/time/DeviceClock.h"
#include "engine/util/JsonLimits.h"
#include "platform/store/AtomicFile.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace platform {

namespace {

constexpr int kFormatVersion = 1;

// These names go into the file, and RepeatFromName must know them too, or a saved repeat comes
// back as None.
const char* RepeatName(NotificationRepeat r) {
    switch (r) {
        case NotificationRepeat::Minute:
            return "minute";
        case NotificationRepeat::Hour:
            return "hour";
        case NotificationRepeat::Day:
            return "day";
        case NotificationRepeat::Week:
            return "week";
        case NotificationRepeat::None:
            break;
    }
    return "none";
}

// An unknown name gives None, so the entry is kept and fires once instead of being dropped.
NotificationRepeat RepeatFromName(const std::string& s) {
    if (s == "minute")
        return NotificationRepeat::Minute;
    if (s == "hour")
        return NotificationRepeat::Hour;
    if (s == "day")
        return NotificationRepeat::Day;
    if (s == "week")
        return NotificationRepeat::Week;
    return NotificationRepeat::None;
}

// 0 stands for no repeat; TakeDue relies on it to tell single notifications from repeating ones.
double RepeatSeconds(NotificationRepeat r) {
    switch (r) {
        case NotificationRepeat::Minute:
            return 60.0;
        case NotificationRepeat::Hour:
            return 3600.0;
        case NotificationRepeat::Day:
            return 86400.0;
        case NotificationRepeat::Week:
            return 604800.0;
        case NotificationRepeat::None:
            break;
    }
    return 0.0;
}

nlohmann::json ToJson(const LocalNotification& n) {
    return {{"id", n.id},
            {"title", n.title},
            {"body", n.body},
            {"fire", n.fireDate.ToIso()},
            {"repeat", RepeatName(n.repeat)},
            {"hasAction", n.hasAction},
            {"largeIcon", n.largeIcon},
            {"appBadge", n.appBadgeCount},
            {"iconBadge", n.iconBadgeCount}};
}

// A field of an entry: absent takes `fallback`; present with another type damages the entry.
template <typename T>
bool Field(const nlohmann::json& j, const char* key, T fallback, T* out) {
    auto it = j.find(key);
    if (it == j.end()) {
        *out = std::move(fallback);
        return true;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string())
            return false;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean())
            return false;
    } else {
        // A fraction, or a whole number outside T's range, counts as damage too, so the conversion
        // below never narrows: 3000000000 is refused for an int badge count.
        if (!it->is_number_integer() || *it < std::numeric_limits<T>::min() ||
            *it > std::numeric_limits<T>::max())
            return false;
    }
    *out = it->template get<T>();
    return true;
}

// A damaged entry (a missing id or time, a field of the wrong type) is dropped rather than
// failing the whole schedule.
std::optional<LocalNotification> FromJson(const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("id") || !j["id"].is_string() || !j.contains("fire") ||
        !j["fire"].is_string())
        return std::nullopt;
    // The time as ToIso wrote it, fraction and all.
    auto fire = engine::DateTime::ParseStored(j["fire"].get<std::string>());
    if (!fire)
        return std::nullopt;
    LocalNotification n;
    n.id = j["id"].get<std::string>();
    n.fireDate = *fire;
    std::string repeat;
    // Absent fields take the defaults given here, so an entry with only an id and a time is
    // accepted.
    if (!Field(j, "title", std::string(), &n.title) || !Field(j, "body", std::string(), &n.body) ||
        !Field(j, "repeat", std::string("none"), &repeat) ||
        !Field(j, "hasAction", false, &n.hasAction) ||
        !Field(j, "largeIcon", std::string(), &n.largeIcon) ||
        !Field(j, "appBadge", 0, &n.appBadgeCount) || !Field(j, "iconBadge", 0, &n.iconBadgeCount))
        return std::nullopt;
    n.repeat = RepeatFromName(repeat);
    return n;
}

#ifndef __EMSCRIPTEN__
// The first executable `name` on PATH (absolute entries only: a relative one would depend on
// where the game was started from).
std::optional<std::string> FindOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    if (!path)
        return std::nullopt;
    std::string all(path);
    size_t from = 0;
    // The last entry has no colon after it, so `to` becomes the size and `from` then size + 1,
    // which ends the loop. An empty PATH gives one empty entry, which is skipped.
    while (from <= all.size()) {
        size_t to = all.find(':', from);
        if (to == std::string::npos)
            to = all.size();
        const std::string dir = all.substr(from, to - from);
        if (!dir.empty() && dir[0] == '/') {
            const std::string candidate = dir + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        from = to + 1;
    }
    return std::nullopt;
}
#endif

}  // namespace

DesktopNotifications::DesktopNotifications(const std::string& dataDir,
                                           const engine::DeviceClock& clock, engine::Log& log,
                                           Presenter presenter)
    : path_((std::filesystem::path(dataDir) / kFileName).string()),
      clock_(clock),
      log_(log),
      presenter_(std::move(presenter)) {
    // Load comes first, since TakeDue works on the list it fills.
    Load();
    // Delivered while the game was closed: the player has seen them already.
    if (!TakeDue(clock_.Now()).empty())
        Persist();
}

// The presenter holds `log` by reference, so the log must outlive it.
DesktopNotifications::Presenter DesktopNotifications::LogPresenter(engine::Log& log) {
    return
        [&log](const LocalNotification& n) { log.Info("Notification: {} - {}", n.title, n.body); };
}

DesktopNotifications::Presenter DesktopNotifications::SystemPresenter(engine::Log& log) {
#ifndef __EMSCRIPTEN__
    // PATH is searched once, here; the presenter keeps the path that was found.
    if (auto exe = FindOnPath("notify-send")) {
        // Finished children are reaped before each new one, so none lingers as a zombie for
        // longer than one notification.
        auto children = std::make_shared<std::vector<pid_t>>();
        // Copying a std::function copies its captures, so the child list sits behind a shared_ptr
        // and copies of the presenter reap the same children.
        return [&log, exe = *exe, children](const LocalNotification& n) {
            // With WNOHANG, waitpid returns 0 only for a child that is still running. That pid
            // stays; a finished child, or one waitpid reports an error for, leaves the list.
            children->erase(
                std::remove_if(children->begin(), children->end(),
                               [](pid_t p) { return ::waitpid(p, nullptr, WNOHANG) != 0; }),
                children->end());
            // An argument vector, never a shell: the texts cannot be read as commands.
            std::string app = "--app-name=Quillbop";
            // posix_spawn takes pointers to non-const char, hence the casts. The "--" ends the
            // options, so a title that starts with a dash is still read as text, and the null
            // pointer closes the vector.
            std::vector<char*> argv = {
                const_cast<char*>(exe.c_str()),    app.data(),
                const_cast<char*>("--"),           const_cast<char*>(n.title.c_str()),
                const_cast<char*>(n.body.c_str()), nullptr};
            pid_t pid = 0;
            const int rc = ::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ);
            // posix_spawn returns the error number itself. The texts go to the log, so a
            // notification that could not be shown still leaves a trace.
            if (rc != 0) {
                log.Warning("notify-send could not start ({}); notification: {} - {}", rc, n.title,
                            n.body);
                return;
            }
            children->push_back(pid);
        };
    }
#endif
    return LogPresenter(log);
}

void DesktopNotifications::Load() {
    // The limits are checked before anything is parsed. Parsing with exceptions off turns bad text
    // into a discarded value, and a root that is not an object is refused because the lookups
    // below go by key.
    auto valid = [](std::string_view bytes) {
        if (engine::JsonLimits::Check(bytes))
            return false;
        auto j = nlohmann::json::parse(bytes, nullptr, false);
        return !j.is_discarded() && j.is_object();
    };
    // The backup counts as well: when only it is left, recovery still runs. With neither file, as
    // on a first start, the schedule stays empty and no warning is logged.
    if (!std::filesystem::exists(path_) && !std::filesystem::exists(AtomicFile::BackupPath(path_)))
        return;
    auto bytes = AtomicFile::ReadWithRecovery(path_, valid, log_);
    if (!bytes) {
        log_.Warning("Notification schedule {} is unreadable; starting with none", path_);
        return;
    }
    const auto j = nlohmann::json::parse(*bytes, nullptr, false);
    size_t dropped = 0;
    auto list = [&j, &dropped](const char* key, std::vector<LocalNotification>& out) {
        if (!j.contains(key))
            return;
        // A list of the wrong type counts as one dropped entry, whatever it held.
        if (!j[key].is_array()) {
            ++dropped;
            return;
        }
        for (const auto& e : j[key]) {
            if (auto n = FromJson(e))
                out.push_back(std::move(*n));
            else
                ++dropped;
        }
    };
    list("scheduled", scheduled_);
    list("received", received_);
    unsigned types = 0;
    if (!Field(j, "types", 0u, &types)) {
        log_.Warning("{}: \"types\" is not a number; no notice types are allowed", path_);
        types = 0;
    }
    types_ = types;
    // The next id never repeats one in use, whatever the file says.
    uint64_t next = 1;
    // On a wrong type Field leaves `next` at 1, and the loop below raises it past the ids in use.
    if (!Field(j, "nextId", uint64_t{1}, &next))
        log_.Warning("{}: \"nextId\" is not a number; numbering after the ids in use", path_);
    // Received ids count too. If the file says 3 and the lists hold "local-7", `next` becomes 8.
    for (const auto* all : {&scheduled_, &received_})
        for (const LocalNotification& n : *all)
            if (n.id.rfind("local-", 0) == 0)
                next = std::max<uint64_t>(next, std::strtoull(n.id.c_str() + 6, nullptr, 10) + 1);
    // A stored 0 is lifted to 1, the number a new schedule starts with.
    nextId_ = std::max<uint64_t>(1, next);
    if (dropped > 0)
        log_.Warning("{}: dropped {} damaged notification entries", path_, dropped);
}

// Rewrites the whole file from memory, so it has to follow a change to either list, the types or
// the next id.
void DesktopNotifications::Persist() {
    nlohmann::json j = {{"version", kFormatVersion},
                        {"types", types_},
                        {"nextId", nextId_},
                        {"scheduled", nlohmann::json::array()},
                        {"received", nlohmann::json::array()}};
    for (const auto& n : scheduled_)
        j["scheduled"].push_back(ToJson(n));
    for (const auto& n : received_)
        j["received"].push_back(ToJson(n));
    // Titles and bodies come from outside texts; a stray byte is replaced, never thrown at.
    AtomicFile::WriteAtomically(
        path_, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", log_);
}

// Changes both lists without saving them; the caller must call Persist when the result is not
// empty.
std::vector<LocalNotification> DesktopNotifications::TakeDue(engine::DateTime now) {
    std::vector<LocalNotification> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (now < it->fireDate) {
            ++it;
            continue;
        }
        // Copied before the date moves on, so the listeners and the received list see the time it
        // was due.
        due.push_back(*it);
        const double every = RepeatSeconds(it->repeat);
        if (every > 0.0) {
            // Missed turns are skipped, not delivered one by one: an hourly entry due at 10:00 and
            // taken at 12:30 gives one delivery and moves to 13:00. The date must end up strictly
            // after `now`, or the next call would deliver it again.
            while (!(now < it->fireDate))
                it->fireDate = it->fireDate.AddSeconds(every);
            ++it;
        } else {
            it = scheduled_.erase(it);
        }
    }
    // The schedule is in the order of the Schedule calls, not of the dates. Entries with equal
    // dates keep that order.
    std::stable_sort(due.begin(), due.end(),
                     [](const LocalNotification& a, const LocalNotification& b) {
                         return a.fireDate < b.fireDate;
                     });
    for (const auto& n : due)
        received_.push_back(n);
    return due;
}

void DesktopNotifications::Poll() {
    // `due` holds copies, so a listener may schedule or cancel during the loop without disturbing
    // it.
    std::vector<LocalNotification> due = TakeDue(clock_.Now());
    if (!due.empty()) {
        for (LocalNotification& n : due) {
            if (presenter_)
                presenter_(n);
            // The listeners get the same `n` in turn, so each sees the badge counts left by the
            // one before.
            Tell([&n](NotificationListener& l) { l.OnLocalNotificationReceived(n); });
            // The listeners' badge counts stay with the received copy.
            for (auto& r : received_) {
                if (r.id == n.id) {
                    r.appBadgeCount = n.appBadgeCount;
                    r.iconBadgeCount = n.iconBadgeCount;
                }
            }
        }
        // Saved after the listeners have run, so that their badge counts reach the file.
        Persist();
    }
    // A launch is kept from poll to poll until there is a listener to hear of it.
    if (launchId_ && HasListeners()) {
        LocalNotification n;
        n.id = *launchId_;
        // A repeating notification can be in the list several times under one id; the last
        // delivery wins. If none matches, the listeners get a notification with only its id set.
        for (const auto& r : received_)
            if (r.id == n.id)
                n = r;
        // Cleared before the listeners are told, so a launch id set during the call is kept for
        // the next Poll.
        launchId_.reset();
        Tell([&n](NotificationListener& l) { l.OnLaunchedWithLocalNotification(n); });
    }
}

// The new id and the raised counter are saved together, so numbering goes on after a restart: with
// nextId_ at 8 this returns "local-8" and stores 9.
std::string DesktopNotifications::Schedule(const LocalNotification& n) {
    LocalNotification copy = n;
    copy.id = "local-" + std::to_string(nextId_++);
    scheduled_.push_back(copy);
    Persist();
    return copy.id;
}

void DesktopNotifications::Cancel(const std::string& id) {
    const auto before = scheduled_.size();
    scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(),
                                    [&id](const LocalNotification& n) { return n.id == id; }),
                     scheduled_.end());
    if (scheduled_.size() != before)
        Persist();
}

void DesktopNotifications::ClearReceived() {
    if (received_.empty())
        return;
    received_.clear();
    Persist();
}

void DesktopNotifications::RegisterTypes(unsigned typeFlags) {
    if (types_ == typeFlags)
        return;
    types_ = typeFlags;
    Persist();
}

}  // namespace platform
