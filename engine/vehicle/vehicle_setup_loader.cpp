/*
 * Reads a car's tuning from JSON text into a VehicleSetup and hooks that reading into the resource
 * system for .json files. The field tables tie each JSON name to a struct member, and the record
 * reader fills an already built setup through them, so the struct's initialisers are the defaults.
 * registerLoader sets up the path for assets: file to text, text to parse, parse to a shared setup
 * or an error. parse can also be called by itself, since it registers the field tables first.
 */
#include "engine/vehicle/vehicle_setup_loader.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/register_once.h"
#include "engine/core/text_file.h"
#include "engine/scene/record_reader.h"
#include "engine/scene/resources.h"

namespace engine::vehicle {
namespace {

using Setup = VehicleSetup;

// Passed as a template argument to registerOnce by both parse and registerLoader, so whichever
// runs first does the work. The parts are registered before the whole that names them.
void registerTypes() {
  // The rear overhang has no field because it follows from the others: with the defaults, length
  // 3.9 - wheelbase 2.5 - front overhang 0.75 leaves 0.65 m.
  core::registerStruct<Setup::Body>("VehicleSetup/Body")
      .field("mass", &Setup::Body::mass)
      .field("length", &Setup::Body::length)
      .field("width", &Setup::Body::width)
      .field("height", &Setup::Body::height)
      .field("groundClearance", &Setup::Body::groundClearance)
      .field("frontOverhang", &Setup::Body::frontOverhang)
      .field("centerOfMass", &Setup::Body::centerOfMass)
      .field("dragCoefficient", &Setup::Body::dragCoefficient)
      .field("frontalArea", &Setup::Body::frontalArea);
  core::registerStruct<Setup::Axle>("VehicleSetup/Axle")
      .field("track", &Setup::Axle::track)
      .field("powered", &Setup::Axle::powered)
      .field("maxSteerAngle", &Setup::Axle::maxSteerAngle)
      .field("brakeTorque", &Setup::Axle::brakeTorque)
      .field("handbrakeTorque", &Setup::Axle::handbrakeTorque);
  // Front and rear start from the initialisers in Axles, not from those of Axle: the front is
  // powered and steers to 39 degrees, the rear has the 1800 N m handbrake.
  core::registerStruct<Setup::Axles>("VehicleSetup/Axles")
      .field("front", &Setup::Axles::front)
      .field("rear", &Setup::Axles::rear);
  // These names are the same as those Wheel::registerType gives the component's fields; keep the
  // two lists in step when one is renamed.
  core::registerStruct<Setup::Wheel>("VehicleSetup/Wheel")
      .field("radius", &Setup::Wheel::radius)
      .field("width", &Setup::Wheel::width)
      .field("mass", &Setup::Wheel::mass)
      .field("suspensionTravel", &Setup::Wheel::suspensionTravel)
      .field("springRate", &Setup::Wheel::springRate)
      .field("damperRate", &Setup::Wheel::damperRate)
      .field("grip", &Setup::Wheel::grip)
      .field("longitudinalStiffness", &Setup::Wheel::longitudinalStiffness)
      .field("lateralStiffness", &Setup::Wheel::lateralStiffness)
      .field("rollingResistance", &Setup::Wheel::rollingResistance);
  core::registerStruct<Setup::Engine>("VehicleSetup/Engine")
      .field("idleRpm", &Setup::Engine::idleRpm)
      .field("maxRpm", &Setup::Engine::maxRpm)
      .field("maxTorque", &Setup::Engine::maxTorque)
      .field("torqueCurve", &Setup::Engine::torqueCurve)
      .field("inertia", &Setup::Engine::inertia)
      .field("frictionTorque", &Setup::Engine::frictionTorque);
  core::registerStruct<Setup::Transmission>("VehicleSetup/Transmission")
      .field("gears", &Setup::Transmission::gears)
      .field("finalDrive", &Setup::Transmission::finalDrive)
      .field("efficiency", &Setup::Transmission::efficiency)
      .field("automatic", &Setup::Transmission::automatic)
      .field("autoReverse", &Setup::Transmission::autoReverse)
      .field("shiftUpRpm", &Setup::Transmission::shiftUpRpm)
      .field("shiftDownRpm", &Setup::Transmission::shiftDownRpm)
      .field("shiftTime", &Setup::Transmission::shiftTime)
      .field("clutchEngageRpm", &Setup::Transmission::clutchEngageRpm)
      .field("startGear", &Setup::Transmission::startGear);
  core::registerStruct<Setup::Steering>("VehicleSetup/Steering")
      .field("steerSpeed", &Setup::Steering::steerSpeed)
      .field("returnSpeed", &Setup::Steering::returnSpeed)
      .field("speedFalloff", &Setup::Steering::speedFalloff)
      .field("highSpeed", &Setup::Steering::highSpeed)
      .field("highSpeedLock", &Setup::Steering::highSpeedLock);
  // The JSON name is "class", a reserved word in C++, hence the member carClass.
  core::registerStruct<Setup>("VehicleSetup")
      .field("class", &Setup::carClass)
      .field("body", &Setup::body)
      .field("wheelbase", &Setup::wheelbase)
      .field("axles", &Setup::axles)
      .field("wheel", &Setup::wheel)
      .field("engine", &Setup::engine)
      .field("transmission", &Setup::transmission)
      .field("steering", &Setup::steering);
}

// Reverse, neutral and at least one forward gear.
constexpr size_t kMinGears = 3;

}  // namespace

core::Result<std::shared_ptr<VehicleSetup>> VehicleSetupLoader::parse(std::string_view text, const std::string& label) {
  // Must come before typeOf below, whose result is dereferenced at once.
  core::registerOnce<registerTypes>();
  auto setup = std::make_shared<VehicleSetup>();
  core::Result<int> read = scene::RecordReader::read(text, label, *core::typeOf<VehicleSetup>(), setup.get());
  if (!read) return core::Result<std::shared_ptr<VehicleSetup>>::failure(read.error());
  // A list that is too short is replaced whole, not padded: {-3.3, 0} has two entries and becomes
  // the seven default ratios. The error is logged, but the rest of the setup is kept and parse
  // still succeeds.
  if (setup->transmission.gears.size() < kMinGears) {
    core::Log::error(label + ": transmission.gears: expected at least three gear ratios (reverse, neutral, first)");
    setup->transmission.gears = VehicleSetup().transmission.gears;
  }
  return setup;
}

void VehicleSetupLoader::registerLoader() {
  core::registerOnce<registerTypes>();
  scene::Resources::registerLoader(
      VehicleSetup::kAssetKind, {".json"},
      [](const std::filesystem::path& file, const std::string& path) -> scene::Resources::LoadResult {
        const std::string label = path + ".json";
        core::Result<std::string> text = core::readTextFile(file, scene::RecordReader::kMaxFileBytes);
        // A read error gets the label here; parse is given the label itself, so its error is
        // passed on unchanged below.
        if (!text) return scene::Resources::LoadResult::failure(label + ": " + text.error());
        auto setup = parse(text.value(), label);
        if (!setup) return scene::Resources::LoadResult::failure(setup.error());
        return setup.value();
      });
}

}  // namespace engine::vehicle
