#pragma once
// Device services without a window: language, data folder and memory from the command line or
// the machine; opened addresses are logged and kept; quitting sets a flag.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/device_services.h"

namespace engine::platform {

class HeadlessDeviceServices : public DeviceServices {
 public:
  HeadlessDeviceServices();

  int64_t systemMemoryMB() const override { return memoryMB_; }
  std::string systemLanguage() const override { return language_; }
  std::filesystem::path dataFolder() const override { return dataFolder_; }
  void openUrl(std::string_view url) override;
  void quit() override { quitRequested_ = true; }
  bool quitRequested() const override { return quitRequested_; }
  bool isDevelopmentBuild() const override { return developmentBuild_; }

  void setSystemMemoryMB(int64_t mb) { memoryMB_ = mb; }
  void setSystemLanguage(std::string language) { language_ = std::move(language); }
  void setDataFolder(std::filesystem::path folder) { dataFolder_ = std::move(folder); }
  void setDevelopmentBuild(bool dev) { developmentBuild_ = dev; }
  const std::vector<std::string>& openedUrls() const { return opened_; }

  // The machine's memory in MB (from /proc/meminfo), or 2048 when unknown.
  static int64_t machineMemoryMB();
  // The English name of the language of the locale in LANG/LC_ALL ("de_DE.UTF-8" -> "German").
  static std::string languageFromLocale();
  // $XDG_DATA_HOME/parking, or ~/.local/share/parking.
  static std::filesystem::path defaultDataFolder();

 private:
  int64_t memoryMB_;
  std::string language_;
  std::filesystem::path dataFolder_;
  std::vector<std::string> opened_;
  bool quitRequested_ = false;
  bool developmentBuild_ = false;
};

}  // namespace engine::platform
