#pragma once
// Makes every component type, record, enum and asset loader of the game known, so that scene and
// prefab files can name them (the runtime registers the engine's). game::boot calls it.
namespace game {

void registerAllTypes();

}  // namespace game
