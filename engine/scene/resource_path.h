#pragma once
// Resource paths ("Prefabs/Cars/Common", a scene's name) come from files and the command line, so
// they are checked before they become file names: they must stay inside the content roots.
#include <string_view>

#include "engine/core/result.h"

namespace engine::scene {

// Fails, saying why, for an empty path, an absolute one, a ".." step, a backslash or a NUL.
core::Status checkResourcePath(std::string_view path);

}  // namespace engine::scene
