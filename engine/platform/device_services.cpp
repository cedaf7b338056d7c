/*
 * Keeps a pointer to the current device services without owning them; asking while none is set is
 * reported through missingRuntime.
 */
#include "engine/platform/device_services.h"

#include "engine/core/missing_runtime.h"

namespace engine::platform {
namespace {
DeviceServices* currentServices = nullptr;
}

DeviceServices& DeviceServices::current() {
  if (!currentServices) core::missingRuntime("DeviceServices");
  return *currentServices;
}

void DeviceServices::setCurrent(DeviceServices* services) { currentServices = services; }

}  // namespace engine::platform
