#pragma once
// What the device offers the game: system memory and language, the data folder, opening a web
// address, quitting. The screen size lives in core::Screen, set by the backend.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::runtime {
class Runtime;
}

namespace engine::platform {

class DeviceServices {
 public:
  virtual ~DeviceServices() = default;

  virtual int64_t systemMemoryMB() const = 0;
  // The English name of the system language: "English", "German", "French", "Russian", ...
  virtual std::string systemLanguage() const = 0;
  // The folder for the preference store and caches; created on demand.
  virtual std::filesystem::path dataFolder() const = 0;
  virtual void openUrl(std::string_view url) = 0;
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;
  // Development builds may use test settings (debug ad locations).
  virtual bool isDevelopmentBuild() const { return false; }

  // The device services of the runtime that exists.
  static DeviceServices& current();

 private:
  friend class runtime::Runtime;
  static void setCurrent(DeviceServices* services);
};

}  // namespace engine::platform
