#pragma once
// A picture that turns continuously while the GUI is drawn: a waiting or lock indicator.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/vector2.h"
#include "engine/render/texture.h"

namespace game::ui {

class GuiLock : public engine::core::Component {
 public:
  static void registerType();

  std::string TexNameLD;  // under "Interface/"
  std::string TexNameHD;
  engine::core::Vector2 TexPos;  // centre, in screen fractions from the bottom-left corner
  float speed = 10.0f;           // degrees per second

  void start() override;
  void onGUI() override;

  // Degrees turned so far: the application clock times the speed.
  float angle() const;
  const engine::core::Rect& circlePos() const { return circlePos_; }

 private:
  std::shared_ptr<engine::render::Texture> circle_;
  engine::core::Rect circlePos_;  // GUI pixels from the top-left corner
};

}  // namespace game::ui
