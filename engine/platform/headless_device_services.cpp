/*
 * Takes its answers from the machine once, while the object is built: memory from procfs, language
 * and data folder from environment variables. The getters return these stored copies, so a later
 * change of the environment has no effect, while the setters replace them.
 */
#include "engine/platform/headless_device_services.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/log.h"

namespace engine::platform {

HeadlessDeviceServices::HeadlessDeviceServices()
    : memoryMB_(machineMemoryMB()), language_(languageFromLocale()), dataFolder_(defaultDataFolder()) {}

void HeadlessDeviceServices::openUrl(std::string_view url) {
  opened_.emplace_back(url);
  core::Log::info("Opening address: " + std::string(url));
}

int64_t HeadlessDeviceServices::machineMemoryMB() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  int64_t kb = 0;
  std::string unit;
  while (in >> key >> kb >> unit) {
    // The figure is in kB: 16384000 gives 16000 MB.
    if (key == "MemTotal:") return kb / 1024;
  }
  return 2048;
}

std::string HeadlessDeviceServices::languageFromLocale() {
  // In order of precedence: the first variable that is set and not empty decides, even if its
  // language turns out to be unknown.
  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string locale;
  for (const char* v : vars) {
    const char* value = std::getenv(v);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  // Cuts off territory, codeset and modifier: "pt_BR.UTF-8" gives "pt". Without any of them the
  // whole string stays, so "C" and an empty locale miss the table and end as English.
  std::string code = locale.substr(0, locale.find_first_of("_.@"));
  static const std::map<std::string, std::string> names = {
      {"en", "English"}, {"de", "German"},   {"fr", "French"},    {"ru", "Russian"},  {"es", "Spanish"},
      {"it", "Italian"}, {"pt", "Portuguese"}, {"nl", "Dutch"},   {"pl", "Polish"},   {"tr", "Turkish"},
      {"ja", "Japanese"}, {"zh", "Chinese"}, {"ko", "Korean"},    {"sv", "Swedish"},  {"uk", "Ukrainian"},
      {"cs", "Czech"},   {"da", "Danish"},   {"fi", "Finnish"},   {"no", "Norwegian"}, {"hu", "Hungarian"}};
  auto it = names.find(code);
  if (it != names.end()) return it->second;
  return "English";
}

std::filesystem::path HeadlessDeviceServices::defaultDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::filesystem::path(xdg) / "parking";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "parking";
  return std::filesystem::temp_directory_path() / "parking";
}

}  // namespace engine::platform
