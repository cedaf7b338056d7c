#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context that the renderer draws
// with, and the event pump that turns window events into input events, screen sizes, pauses
// and a quit request. F11 or Alt+Enter toggles full screen.
#include <functional>
#include <memory>
#include <string>

#include "engine/input/input_event.h"

namespace engine::window {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  // Never shown (screenshots, tests); frames go to an offscreen buffer that keeps the last one.
  bool hidden = false;
  bool fullscreen = false;
  // Waits for the display's refresh when the driver can.
  bool vsync = true;
  std::string title = "parking";
};

class Window {
 public:
  using EventSink = std::function<void(const input::InputEvent&)>;

  // Opens the window, makes its context current, sets the screen size and starts the
  // renderer's graphics. Null with the reason in `error` (no display, no OpenGL 3.3).
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles every pending event. Mouse buttons and motion, keys, touches, gamepad axes,
  // buttons and acceleration, focus lost and gained go to the event sink; a lost focus pauses
  // the application and a regained one resumes it; a resize sets the screen size.
  void pollEvents();
  // Shows the frame the renderer finished.
  void swap();

  bool quitRequested() const;
  void requestQuit();
  bool fullscreen() const;
  void setFullscreen(bool on);
  // The drawable size in pixels.
  int width() const;
  int height() const;
  bool vsync() const;

  // Replaces where input events go (by default the input service).
  void setEventSink(EventSink sink);

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::window
