#pragma once
// The game side of the plug-in's app helper: the Android immersive full-screen mode. Static.
namespace game::ads {

class AppManager {
 public:
  static void Prepare();
  static void SetImmersiveMode(bool state);
  static void Free();
};

}  // namespace game::ads
