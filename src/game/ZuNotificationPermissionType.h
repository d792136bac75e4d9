// ZuNotificationPermissionType: what the player answered when asked to allow notifications.
#pragma once

enum class ZuNotificationPermissionType : int {
    None = -1,
    Permission = 0,
    RemindLater = 1,
    NotAskAnymore = 2,
    End = 3,
};
