/*
 * Keeps the listener list free of null and duplicate pointers, so Tell reaches a listener once per
 * event; the pointers are not owned.
 */
#include "platform/services/Notifications.h"

#include <algorithm>

namespace platform {

void Notifications::AddListener(NotificationListener* l) {
    if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end())
        listeners_.push_back(l);
}

void Notifications::RemoveListener(NotificationListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

}  // namespace platform
