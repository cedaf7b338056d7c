#pragma once
// Makes the screen UI toolkit's components, records and enums known to scene files.
namespace game::ui {

void registerUiTypes();

}  // namespace game::ui
