// ZuAdRewardTypeName: a reward type's enumerator name, as ads and analytics report it; "None"
// for a value outside the enumeration.
#pragma once

#include "game/ZuAdRewardType.h"

const char* ZuAdRewardTypeName(ZuAdRewardType type);
