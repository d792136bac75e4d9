// CreateDesktopBackend: the desktop window backend (SDL2 with OpenGL ES 3). Declared apart so
// that code which only holds a Backend (the app) never needs the window library; defined in
// the backend library, which only the game's executable links.
#pragma once

#include <memory>

#include "engine/backend/Backend.h"

namespace engine {

std::unique_ptr<Backend> CreateDesktopBackend();

}  // namespace engine
