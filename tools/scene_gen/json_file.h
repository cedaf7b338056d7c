#pragma once
// The generator's sources are JSON files; a file that cannot be read or parsed stops the run
// with a message naming it.
#include <filesystem>

#include <nlohmann/json.hpp>

namespace scene_gen {

nlohmann::json readJson(const std::filesystem::path& file);

}  // namespace scene_gen
