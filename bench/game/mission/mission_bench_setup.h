#pragma once
// The game's runtime as the executable sets it up, for the mission benchmarks: services, content,
// the registry, layers and input once; then a fresh world with the frame's systems, and the
// selection of a mission as the menu would make it.
#include <filesystem>
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/gui/gui_layer.h"
#include "engine/input/input.h"
#include "engine/physics/layer_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"
#include "game/registry.h"

namespace parking::bench {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr const char* kMissionScene = "Carpark_Common";

struct GameServices {
  engine::platform::MemoryPreferenceStore store;
  engine::platform::HeadlessDeviceServices device;
  std::unique_ptr<engine::audio::AudioSystem> audio;
};

inline GameServices& gameServices() {
  static GameServices s;
  return s;
}

inline void setUpGame() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::core::Log::setTerminalQuiet(true);
  GameServices& s = gameServices();
  engine::platform::PreferenceStore::setCurrent(&s.store);
  engine::platform::DeviceServices::setCurrent(&s.device);
  engine::scene::Resources::addContentRoot(std::filesystem::path(PARKING_SOURCE_DIR) / "content");
  engine::scene::Resources::addContentRoot(PARKING_GENERATED_CONTENT_DIR);
  game::registerAllTypes();
  engine::physics::LayerSettings::loadFromContent();
  engine::input::Input::loadInputMapFromContent();
}

inline void startWorld() {
  engine::core::World& world = engine::core::World::current();
  world.reset();
  game::data::IO::resetCaches();
  engine::input::Input::install();
  world.addSystem(&engine::physics::PhysicsWorld::current());
  world.addSystem(&engine::render::Renderer::current());
  engine::gui::GuiLayer::install();
  GameServices& s = gameServices();
  s.audio = std::make_unique<engine::audio::AudioSystem>(
      engine::audio::AudioSystem::openBackend(engine::audio::AudioOutput::None));
  world.addSystem(s.audio.get());
}

// A car's mission in its car park (car "Common" unless told), on normal.
inline void selectMission(int mission, int car = 1) {
  using game::data::IO;
  IO::State::setLoadCar(car);
  IO::State::setLoadTheme(0);
  IO::State::setLoadMission(mission);
  IO::Settings::setDifficulty(1);
}

}  // namespace parking::bench
