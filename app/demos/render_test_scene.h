#pragma once
// The "render_test" scene: a small stage that shows every kind of drawing the game uses (lit,
// transparent and glowing 3D objects, particles, an animated object) so that a screenshot can be
// checked. The GUI demo adds its part (screen textures, texts, GUI) through
// addRenderTestContent before the scene is built.
#include <functional>

namespace parking::app::demos {

// `build` runs every time the scene is built, after the 3D stage exists (camera "Main Camera",
// light "Sun"), inside the scene's build.
void addRenderTestContent(std::function<void()> build);

// Registers the scene with scene::SceneManager under "render_test".
void registerRenderTestScene();

}  // namespace parking::app::demos
