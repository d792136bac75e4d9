/*
 * Turns game states into names and back through one table. A state's value plus one is its index,
 * so the table must keep the enumeration's order.
 */
#include "game/ZuGameState.h"

#include <array>
#include <string>

namespace {
constexpr std::array<std::string_view, 12> kNames = {
    "None",          "HomeBegin", "Home",        "HomeEnd", "PlayBegin", "Play",
    "PlayDeadBegin", "PlayEnd",   "ResultBegin", "Result",  "ResultEnd", "End"};
}

std::string ZuGameStateName(ZuGameState state) {
    const int v = static_cast<int>(state);
    // None (-1) reads slot 0 and End (10) reads slot 11, the last.
    if (v >= -1 && v <= 10)
        return std::string(kNames[static_cast<size_t>(v + 1)]);
    // Out-of-range values only reach here through a fault; name them by number.
    return std::to_string(v);
}

ZuGameState ZuGameStateFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name)
            return static_cast<ZuGameState>(static_cast<int>(i) - 1);
    }
    return ZuGameState::None;
}
