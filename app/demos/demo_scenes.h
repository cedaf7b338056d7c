#pragma once
// The demo scenes that `parking --scene NAME` can start besides the game's own: "render_test",
// "gui_test", "drive_test", and the scene files "ui_gallery" and "car_viewer" with the components
// they use.

namespace parking::app::demos {

// Registers the built scenes with the scene manager and the demos' component types with the
// component registry. The scene files come with the generated content.
void registerDemoScenes();

}  // namespace parking::app::demos
