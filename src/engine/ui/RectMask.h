// RectMask: what lies under its object shows and takes touches only inside the object's
// rectangle (the window of a list that scrolls). The UI pass cuts its children's pieces to
// it; the event system passes over touches outside it.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
