// ZuADStatus: where an ad's load stands.
#pragma once

enum class ZuADStatus {
    None = -1,
    Loading = 0,
    LoadFail = 1,
    LoadSuccess = 2,
    End = 3,
};
