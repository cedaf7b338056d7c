#include "engine/platform/device_services.h"

#include "engine/platform/headless_device_services.h"

namespace engine::platform {
namespace {
DeviceServices* currentServices = nullptr;
}

DeviceServices& DeviceServices::current() {
  static HeadlessDeviceServices fallback;
  return currentServices ? *currentServices : fallback;
}

void DeviceServices::setCurrent(DeviceServices* services) { currentServices = services; }

}  // namespace engine::platform
