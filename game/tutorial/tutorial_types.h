#pragma once
// Makes the tutorial's component types known to scene files.
namespace game::tutorial {

void registerTutorialTypes();

}  // namespace game::tutorial
