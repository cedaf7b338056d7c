#pragma once
// Makes a fresh runtime the game's: every component type, record and loader of the game known to
// scene files, the physics layers and the input map read from content, and the game's own
// per-run state (preference caches, ad managers, the mission outcome, the autopilot switch) tied
// to the runtime's life, so that it starts afresh with the next runtime.
#include <filesystem>
#include <vector>

#include "engine/runtime/runtime.h"

namespace game {

// The game's content: the source folder's content/ and the content the build generates.
std::vector<std::filesystem::path> contentRoots();

// Call once, right after making the runtime (given contentRoots() among its content roots).
void boot(engine::runtime::Runtime& runtime);

// The part of boot() that makes the game's per-run state start afresh with this runtime and go
// with it; for runs of game code without the game's content (the UI toolkit's tests).
void bindRunState(engine::runtime::Runtime& runtime);

}  // namespace game
