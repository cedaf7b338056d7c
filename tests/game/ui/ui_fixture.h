#pragma once
// A fresh run of the game for each toolkit test: an empty world, an in-memory preference store,
// a headless device (English unless a test says otherwise), an 800 x 480 screen, sound without
// a device, and a resource cache holding only what the test puts there.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/gui/font.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "game/boot.h"
#include "game/data/io.h"
#include "tests/support/world_fixture.h"

namespace parking::testing {

class UiFixture : public WorldFixture {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override {
    options.width = width_;
    options.height = height_;
    options.contentRoots.clear();
    options.preferences = borrowed(store_);
    options.device = borrowed(device_);
  }
  // The tests read the frame's 2D list, which the renderer would draw and clear at the end of
  // the frame.
  void prepare(engine::runtime::Runtime& runtime) override {
    game::bindRunState(runtime);
    runtime.world().removeSystem(&runtime.renderer());
  }

  // A new run on a screen of this size (the HD flag and the language are asked again); the
  // store and the device stay.
  void setScreen(int width, int height) {
    width_ = width;
    height_ = height;
    restart();
  }
  // A new run on a device with this language.
  void setLanguage(const std::string& language) {
    device_.setSystemLanguage(language);
    restart();
  }

  // A plain picture of this size under a resource path.
  static std::shared_ptr<engine::render::Texture> putPicture(const std::string& path, int w, int h) {
    auto t = engine::render::Texture::solid(w, h, engine::core::Color::white());
    engine::scene::Resources::put(engine::render::Texture::kAssetKind, path, t);
    return t;
  }
  static std::shared_ptr<engine::gui::Font> putFont(const std::string& path, int size = 16) {
    auto f = engine::gui::Font::create("DejaVuSans", size);
    engine::scene::Resources::put(engine::gui::Font::kAssetKind, path, f);
    return f;
  }
  // An object at the origin with a screen element of kind E and nothing else yet.
  template <class E>
  static engine::core::GameObject* element(const std::string& name) {
    auto* go = engine::core::GameObject::create(name);
    go->addComponent<E>();
    return go;
  }

  engine::platform::MemoryPreferenceStore store_;
  engine::platform::HeadlessDeviceServices device_ = [] {
    engine::platform::HeadlessDeviceServices d;
    d.setSystemLanguage("English");
    return d;
  }();
  int width_ = 800;
  int height_ = 480;
};

}  // namespace parking::testing
