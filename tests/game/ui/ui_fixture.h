#pragma once
// A fresh run of the game for each toolkit test: an empty world, an in-memory preference store,
// a headless device (English unless a test says otherwise), an 800 x 480 screen, input, the GUI
// layer and sound without a device, and a resource cache holding only what the test puts there.
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gui/font.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_layer.h"
#include "engine/input/input.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"
#include "tests/support/world_fixture.h"

namespace parking::testing {

class UiFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::platform::PreferenceStore::setCurrent(&store_);
    device_.setSystemLanguage("English");
    engine::platform::DeviceServices::setCurrent(&device_);
    engine::scene::Resources::reset();
    engine::input::Input::reset();
    engine::input::Input::install();
    engine::gui::GuiLayer::install();
    engine::gui::Gui::reset();
    engine::core::Time::setTimeScale(1.0f);
    audio_ = std::make_unique<engine::audio::AudioSystem>();
    world().addSystem(audio_.get());
    setScreen(800, 480);
  }
  void TearDown() override {
    WorldFixture::TearDown();
    audio_.reset();
    engine::scene::Resources::reset();
    engine::input::Input::reset();
    engine::gui::Gui::reset();
    engine::render::DrawList2D::current().clear();
    engine::core::Screen::setSize(1280, 720);
    game::data::IO::resetCaches();
    engine::platform::PreferenceStore::setCurrent(nullptr);
    engine::platform::DeviceServices::setCurrent(nullptr);
  }

  // A new screen size, as at the start of a run (the HD flag and the language are asked again).
  void setScreen(int width, int height) {
    engine::core::Screen::setSize(width, height);
    game::data::IO::resetCaches();
  }
  void setLanguage(const std::string& language) {
    device_.setSystemLanguage(language);
    game::data::IO::resetCaches();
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
  engine::platform::HeadlessDeviceServices device_;
  std::unique_ptr<engine::audio::AudioSystem> audio_;
};

}  // namespace parking::testing
