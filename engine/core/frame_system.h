#pragma once
// A service that takes part in the frame (physics, rendering, screen elements, sound, input,
// the preference store). The world calls these in its frame order; all are optional.
namespace engine::core {

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // At the start of a frame, after the clocks advanced.
  virtual void beginFrame() {}
  // One fixed step, after every component's fixedUpdate: the physics step and its callbacks.
  virtual void fixedStep(float /*dt*/) {}
  // After late update: draw the 3D scene.
  virtual void render() {}
  // Then the screen elements.
  virtual void drawScreen() {}
  // Around the components' onGUI calls (the immediate-mode GUI).
  virtual void beginGui() {}
  virtual void endGui() {}
  // After the end-of-frame routines, before deferred destroys.
  virtual void endFrame() {}
  // When the world is reset or a scene is unloaded.
  virtual void onSceneUnloaded() {}
};

}  // namespace engine::core
