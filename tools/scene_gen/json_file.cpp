/*
 * Opens and parses a JSON file, turning both an unreadable file and a parse error into a
 * runtime_error that begins with the path.
 */
#include "tools/scene_gen/json_file.h"

#include <fstream>
#include <stdexcept>

namespace scene_gen {

nlohmann::json readJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

}  // namespace scene_gen
