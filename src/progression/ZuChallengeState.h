// ZuChallengeState: where one daily challenge stands. The values are saved, so they are fixed.
#pragma once

enum class ZuChallengeState {
    None = -1,    // not one of today's challenges
    Ongoing = 0,  // the goal is still open
    Success = 1,  // the goal is reached, the reward not taken
    End = 2,      // the reward is taken
};
