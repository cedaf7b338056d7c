#pragma once
// The usage-report base address of the missions' LevelController ("lsa") comes from the same
// build settings as the menus' (content/Settings/flow.json, "usageReportBase"); empty by default,
// which sends nothing.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace scene_gen {

// The base address of the build settings under the content folder; "" without the file or
// the key.
std::string usageReportBase(const std::filesystem::path& content);
// Writes `base` as "lsa" into every LevelController among the objects.
void placeReportBase(nlohmann::json& objects, const std::string& base);

}  // namespace scene_gen
