#include "engine/window/window.h"

#include <SDL.h>

#include <cstdlib>
#include <map>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/window/sdl_event_translator.h"

#if PARKING_ASAN
#include <dlfcn.h>
#endif

namespace engine::window {
namespace {

Window::EventSink defaultSink() {
  return [](const input::InputEvent& e) { input::Input::feed(e); };
}

// Mesa's drivers unload at exit and LeakSanitizer then cannot name their allocations; keeping
// them loaded lets the suppressions match.
void keepGlDriversLoaded() {
#if PARKING_ASAN
  for (const char* lib : {"libGLX_mesa.so.0", "libEGL_mesa.so.0", "libglapi.so.0",
                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
    dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
  }
#endif
}

// Without a display SDL would quietly fall back to an invisible window; say so instead.
bool displayAvailable(std::string* error) {
  if (std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
  if (error) *error = "no display: run under X (DISPLAY, e.g. xvfb-run) or set SDL_VIDEODRIVER=offscreen";
  return false;
}

void setContextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  SdlEventTranslator translator;
  std::map<SDL_JoystickID, SDL_GameController*> pads;
  EventSink sink = defaultSink();
  bool quit = false;
  bool vsync = false;
  int width = 0, height = 0;

  ~Impl() {
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  // The accelerometer of a pad, where it has one, stands in for tilting a phone.
  void openPad(int deviceIndex) {
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
      SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
      pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    }
  }
  void closePad(SDL_JoystickID id) {
    auto it = pads.find(id);
    if (it == pads.end()) return;
    SDL_GameControllerClose(it->second);
    pads.erase(it);
  }

  void onWindowEvent(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateSizes();
    // A minimised window is the desktop's app in the background: its sound is held. Losing the
    // focus to another window is not: the game goes on in sight, and so must its sound clocks
    // (an engine that waits for its start sound to end would stall otherwise).
    if (e.event == SDL_WINDOWEVENT_MINIMIZED) core::World::current().applicationPause(true);
    if (e.event == SDL_WINDOWEVENT_RESTORED) core::World::current().applicationPause(false);
  }

  void updateSizes() {
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    SDL_GetWindowSize(window, &ww, &wh);
    translator.setSizes(width, height, ww, wh);
    core::Screen::setSize(width, height);
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
  auto fail = [error](const std::string& why) -> std::unique_ptr<Window> {
    if (error) *error = why;
    core::Log::error("Window: " + why);
    return nullptr;
  };
  std::string why;
  if (!displayAvailable(&why)) return fail(why);
  keepGlDriversLoaded();
  auto impl = std::make_unique<Impl>();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) return fail(std::string("SDL: ") + SDL_GetError());
  setContextAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
  if (!impl->window) return fail(std::string("cannot open the window: ") + SDL_GetError());
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(impl->window, impl->context);
  impl->vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  impl->updateSizes();
  // A window that is never shown draws into a buffer of its own, which keeps the last frame.
  if (!render::Renderer::current().startGraphics(options.hidden)) return fail("the renderer cannot use the OpenGL context");
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::~Window() {
  // GPU objects go while their context still exists.
  render::Renderer::current().stopGraphics();
}

void Window::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        impl_->quit = true;
        continue;
      case SDL_WINDOWEVENT:
        impl_->onWindowEvent(e.window);
        break;
      case SDL_KEYDOWN: {
        bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        bool toggle = e.key.keysym.sym == SDLK_F11 || (alt && e.key.keysym.sym == SDLK_RETURN);
        if (toggle) {
          if (!e.key.repeat) setFullscreen(!fullscreen());
          continue;
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        impl_->openPad(e.cdevice.which);
        continue;
      case SDL_CONTROLLERDEVICEREMOVED:
        impl_->closePad(e.cdevice.which);
        continue;
      default:
        break;
    }
    auto event = impl_->translator.translate(e);
    if (event && impl_->sink) impl_->sink(*event);
  }
}

void Window::swap() { SDL_GL_SwapWindow(impl_->window); }

bool Window::quitRequested() const { return impl_->quit; }
void Window::requestQuit() { impl_->quit = true; }

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    core::Log::warning(std::string("Window: full screen cannot change: ") + SDL_GetError());
  impl_->updateSizes();
}

int Window::width() const { return impl_->width; }
int Window::height() const { return impl_->height; }
bool Window::vsync() const { return impl_->vsync; }

void Window::setEventSink(EventSink sink) { impl_->sink = std::move(sink); }

}  // namespace engine::window
