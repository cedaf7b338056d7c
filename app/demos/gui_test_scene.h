#pragma once
// The screen content of the test scenes: screen textures at several depths and anchors, texts in
// English, German, French and Russian with rich text, a picture turning under the GUI matrix and
// a GUI button. "gui_test" shows it alone; the render test scene adds it over its 3D part.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/render/texture.h"

namespace parking::app::demos {

// Draws the immediate-mode part of the test content and counts presses of its button.
class GuiTestPanel : public engine::core::Component {
 public:
  static void registerType();

  int presses = 0;
  float turnSpeed = 40.0f;  // degrees per second of game time

  void awake() override;
  void onGUI() override;

 private:
  std::shared_ptr<engine::render::Texture> arrow_;
  std::string caption_;
};

// Creates the objects of the screen content in the current world.
void addGuiTestContent();
// Registers the scene "gui_test" (the screen content on its own) and adds the same content to the
// render test scene ("render_test").
void registerGuiTestScene();

}  // namespace parking::app::demos
