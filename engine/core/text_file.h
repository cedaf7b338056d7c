#pragma once
// Whole-file reads of text that comes from outside (content, scripts, command-line files), with a
// size past which the file is refused: a device or pipe that never ends cannot exhaust memory.
#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/core/result.h"

namespace engine::core {

// The file's bytes, or why there are none: missing, unreadable, a folder, or more than maxBytes.
Result<std::string> readTextFile(const std::filesystem::path& file, size_t maxBytes);

}  // namespace engine::core
