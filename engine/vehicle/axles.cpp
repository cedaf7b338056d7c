/*
 * Registers the axle data under the field names used to set it, and lists the wheels of both axles
 * for code that treats them alike.
 */
#include "engine/vehicle/axles.h"

#include "engine/core/component_registry.h"

namespace engine::vehicle {

void Axles::registerType() {
  core::registerStruct<Axle>("Axles/Axle")
      .field("leftWheel", &Axle::leftWheel)
      .field("rightWheel", &Axle::rightWheel)
      .field("powered", &Axle::powered)
      .field("maxSteeringAngle", &Axle::maxSteeringAngle)
      .field("brakeFrictionTorque", &Axle::brakeFrictionTorque)
      .field("handbrakeFrictionTorque", &Axle::handbrakeFrictionTorque);
  core::registerComponent<Axles>("Axles").field("frontAxle", &Axles::frontAxle).field("rearAxle", &Axles::rearAxle);
}

// Unset wheels are skipped, so the list can be shorter than four and an index alone does not
// identify a corner.
std::vector<Wheel*> Axles::allWheels() const {
  std::vector<Wheel*> out;
  for (const Axle* a : {&frontAxle, &rearAxle}) {
    for (Wheel* w : {a->leftWheel.get(), a->rightWheel.get()}) {
      if (w) out.push_back(w);
    }
  }
  return out;
}

}  // namespace engine::vehicle
