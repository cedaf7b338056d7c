#pragma once
// The game's runtime as the executable makes it, for the mission benchmarks: the content, the
// booted game (types, layers, input map), headless or in a window; and the selection of a
// mission as the menu would make it.
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "game/boot.h"
#include "game/data/io.h"

namespace parking::bench {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr const char* kMissionScene = "Carpark_Common";

// A window of 1280 x 720 without waiting for the display, or headless.
inline std::unique_ptr<engine::runtime::Runtime> startGame(bool windowed = false) {
  engine::core::Log::setTerminalQuiet(true);
  engine::runtime::RuntimeOptions options;
  options.headless = !windowed;
  options.window.vsync = false;
  options.contentRoots = game::contentRoots();
  auto runtime = std::make_unique<engine::runtime::Runtime>(std::move(options));
  game::boot(*runtime);
  return runtime;
}

// A car's mission in its car park (car "Common" unless told), on normal.
inline void selectMission(int mission, int car = 1, int theme = 0) {
  using game::data::IO;
  IO::State::setLoadCar(car);
  IO::State::setLoadTheme(theme);
  IO::State::setLoadMission(mission);
  IO::Settings::setDifficulty(1);
}

}  // namespace parking::bench
