#pragma once
// What every fuzz target of object files needs once: the game's types registered and the content
// roots set, so that prefab and asset names inside an input resolve to the real content.
namespace parking::fuzz {

void setUpGameOnce();
// Removes what a build put into the world, so that inputs do not pile up.
void clearWorld();

}  // namespace parking::fuzz
