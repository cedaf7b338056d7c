#pragma once
// The input state of the game: keys, mouse, touches, named axes and buttons, device acceleration.
//
// The window (or a test, or an input script) feeds events at any time; they take effect at the
// start of the next frame, when the input frame system applies them (the runtime adds it to
// the world; it runs in the world's beginFrame, after the clocks advanced). "Down" and "up" hold
// for exactly one frame. A release that arrives in the same frame as its press is kept for the
// next frame, so every press is seen held for at least one frame; the same goes for touches.
//
// The mouse acts as the first touch (finger id 0) while mouse button 0 is held, unless a real
// touch screen sends touches: a real touch cancels the mouse's touch and keeps it away.
//
// Device acceleration comes from a motion sensor (a gamepad's, sent as Acceleration events);
// without one the device lies flat, (0, 0, -1). The keys Q and E tilt it to the left and right
// (x -0.6 and +0.6 g on top of the sensor), eased in and out over about a tenth of a second.
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/input/input_script.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace engine::runtime {
class Runtime;
}

namespace engine::input {

class Input {
 public:
  // Events
  static void feed(const InputEvent& event);
  // Applies the fed events, advances touches, axes and acceleration; once per frame.
  static void beginFrame();

  // Keys (escape is also the Android back key)
  static bool getKey(KeyCode key);
  static bool getKeyDown(KeyCode key);
  static bool getKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  // Mouse: button 0 left, 1 right, 2 middle; position in pixels from the bottom-left corner.
  static bool getMouseButton(int button);
  static bool getMouseButtonDown(int button);
  static bool getMouseButtonUp(int button);
  static core::Vector2 mousePosition();

  // Touches of this frame, in the order they began.
  static int touchCount();
  static Touch getTouch(int index);
  static const std::vector<Touch>& touches();
  // Whether a real touch screen has sent touches in this run.
  static bool touchScreenSeen();

  // In g: x right, y up, z out of the screen.
  static core::Vector3 acceleration();

  // Named axes and buttons of the input map. getAxis ramps keyboard input by sensitivity and
  // gravity; getAxisRaw gives -1, 0 or 1 for keys and the unsmoothed value of analog sources.
  // An unknown name gives 0 or false and one warning.
  static float getAxis(std::string_view name);
  static float getAxisRaw(std::string_view name);
  static bool getButton(std::string_view name);
  static bool getButtonDown(std::string_view name);
  static bool getButtonUp(std::string_view name);

  static void setInputMap(InputMap map);
  static const InputMap& inputMap();
  // Loads "Input/axes.json" from the first content root that has it; false (logged) otherwise.
  static bool loadInputMapFromContent();

  // Hides this frame's presses and releases (keys, mouse and gamepad buttons) and its touches
  // from everything that reads input after the call; what is held stays held. A modal layer over
  // the game (the desktop stand-in's interstitial) calls it in the frames whose input it took.
  static void consumeFrame();

  // Replays a script by the application clock, counted from this call.
  static void playScript(InputScript script);
  static bool scriptFinished();

  // Injection for tests and tools; effective at the next beginFrame() like any fed event.
  static void injectKey(KeyCode key, bool down);
  static void injectMouseButton(int button, bool down, core::Vector2 position);
  static void injectMouseMove(core::Vector2 position);
  // Began: the finger goes down; Moved or Stationary: it is at `position`; Ended or Canceled: it
  // is lifted there.
  static void injectTouch(int fingerId, core::Vector2 position, TouchPhase phase);
  static void injectGamepadAxis(GamepadAxis axis, float value);
  static void injectGamepadButton(GamepadButton button, bool down);
  static void injectAcceleration(core::Vector3 acceleration);

 private:
  friend class runtime::Runtime;
  // Adds the frame system that calls beginFrame() to the current world.
  static void install();
  // Forgets every key, button, touch, axis value, queued event, script and the input map.
  static void reset();
};

}  // namespace engine::input
