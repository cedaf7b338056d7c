/*
 * Reads one address from the build settings and copies it into a scene's object tree. A missing
 * file or key gives an empty string, which is then written like any other value.
 */
#include "tools/scene_gen/report_base.h"

#include "tools/scene_gen/json_file.h"

namespace scene_gen {

std::string usageReportBase(const std::filesystem::path& content) {
  const std::filesystem::path settings = content / "Settings" / "flow.json";
  if (!std::filesystem::exists(settings)) return {};
  return readJson(settings).value("usageReportBase", std::string());
}

void placeReportBase(nlohmann::json& objects, const std::string& base) {
  for (nlohmann::json& o : objects) {
    if (o.contains("components")) {
      for (nlohmann::json& c : o["components"]) {
        if (c.value("type", "") == "LevelController") c["fields"]["lsa"] = base;
      }
    }
    // Recurses so that controllers nested at any depth are reached.
    if (o.contains("children")) placeReportBase(o["children"], base);
  }
}

}  // namespace scene_gen
