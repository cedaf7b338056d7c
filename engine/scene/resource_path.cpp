/*
 * Checks a resource path as text, without touching the file system.
 */
#include "engine/scene/resource_path.h"

#include <string>

namespace engine::scene {

core::Status checkResourcePath(std::string_view path) {
  auto refuse = [&](const char* why) {
    return core::Status::failure("resource path '" + std::string(path) + "' " + why +
                                 " (paths stay inside the content folders)");
  };
  if (path.empty()) return core::Status::failure("empty resource path");
  if (path.find('\0') != std::string_view::npos) return refuse("contains a NUL character");
  if (path.find('\\') != std::string_view::npos) return refuse("contains a backslash");
  if (path.front() == '/') return refuse("is absolute");
  size_t start = 0;
  // Compares whole steps between slashes, so "a/../b" is refused while "a..b" passes. The bound
  // includes path.size() so that a trailing slash simply yields an empty last step.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (path.substr(start, slash - start) == "..") return refuse("steps out with '..'");
    start = slash + 1;
  }
  return core::okStatus();
}

}  // namespace engine::scene
