// ZuScoreReason: why points were added, as the trace reports it.
#pragma once

enum class ZuScoreReason { Roll, Land, Wall, Coin };

inline const char* ZuScoreReasonName(ZuScoreReason r) {
    switch (r) {
        case ZuScoreReason::Roll:
            return "roll";
        case ZuScoreReason::Land:
            return "land";
        case ZuScoreReason::Wall:
            return "wall";
        case ZuScoreReason::Coin:
            return "coin";
    }
    return "roll";
}
