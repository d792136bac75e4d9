// ZuBeatEventInfo: one event raised by the beat detector from the music that is playing. The
// play world reacts only to its type; types it does not know are ignored.
#pragma once

struct ZuBeatEventInfo {
    enum class Type { None = -1, Energy = 0, Kick = 1, Snare = 2, HitHat = 3 };

    Type type = Type::None;
};
