#pragma once
// Keeps the Android immersive full-screen mode on while enabled, and on again when the app comes
// back from the background.
#include "engine/core/component.h"

namespace game::ads {

class ImmersiveMode : public engine::core::Component {
 public:
  static void registerType();

  bool DoNotDestroy = true;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onApplicationPause(bool paused) override;

 private:
  bool duplicate_ = false;
};

}  // namespace game::ads
