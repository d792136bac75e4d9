// ZuGameState: the states of the game's one state machine, with the integer values saved
// data and traces rely on. End is a count, never a state.
#pragma once

#include <string>
#include <string_view>

enum class ZuGameState : int {
    None = -1,
    HomeBegin = 0,
    Home = 1,
    HomeEnd = 2,
    PlayBegin = 3,
    Play = 4,
    PlayDeadBegin = 5,
    PlayEnd = 6,
    ResultBegin = 7,
    Result = 8,
    ResultEnd = 9,
    End = 10,
};

// "HomeBegin" …; the number in decimal for a value outside the enumeration.
std::string ZuGameStateName(ZuGameState state);
// The state of that name; None when there is none.
ZuGameState ZuGameStateFromName(std::string_view name);
