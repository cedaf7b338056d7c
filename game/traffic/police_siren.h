#pragma once
// A police car's siren: off, lights only, slow and fast, stepped by the on-screen siren button
// or key 1, with rotating light sprites, a light animation and the matching siren sound.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine::audio {
class AudioSource;
}
namespace engine::core {
class Transform;
}
namespace engine::render {
class Animation;
}
namespace game::mission {
class LevelController;
}
namespace game::ui {
class HudElement;
}

namespace game::traffic {

class PoliceSiren : public engine::core::Component {
 public:
  enum class Mode { Off = 0, Mute = 1, Slow = 2, Fast = 3 };

  Mode mode = Mode::Off;
  Mode lastmode = Mode::Off;
  engine::core::Ref<engine::audio::AudioSource> Off;
  engine::core::Ref<engine::audio::AudioSource> Slow;
  engine::core::Ref<engine::audio::AudioSource> Fast;
  engine::core::Ref<engine::core::Transform> LightA;
  engine::core::Ref<engine::core::Transform> LightB;
  engine::core::Ref<engine::core::Transform> Cam;
  engine::core::Ref<engine::render::Animation> aniControl;
  engine::core::Ref<ui::HudElement> Button;

  static void registerType();
  static Mode next(Mode mode);

  void start() override;
  void update() override;

 private:
  void sirenMode(Mode mode);
  void showLights(bool shown);
  void align();
  bool tapped() const;
  void placeButton();

  bool startup_ = true;
  engine::core::Ref<mission::LevelController> lc_;
};

}  // namespace game::traffic
