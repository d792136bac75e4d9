// ZuUINavigationBar: the name the saved-data manager knows the navigation bar by.
#pragma once

#include "ui/ZuUINaviContainer.h"

using ZuUINavigationBar = ZuUINaviContainer;
