// ZuUISuddenRewardPanel: the name the game manager knows the sudden reward offer by.
#pragma once

#include "ui/ZuUISuddenRewardAdPanel.h"

using ZuUISuddenRewardPanel = ZuUISuddenRewardAdPanel;
