// ZuAnalyticsProgressStatus: the stage of a challenge's progress report.
#pragma once

enum class ZuAnalyticsProgressStatus {
    None = -1,
    Start = 0,
    Ongoing = 1,
    Fail = 2,
    Complete = 3,
    End = 4,
};
