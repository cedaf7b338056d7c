#pragma once
// Makes every component type, record, enum and asset loader of the engine and the game known, so
// that scene and prefab files can name them. Call once at start (and again after a reset of the
// registries in tests).
namespace game {

void registerAllTypes();

}  // namespace game
