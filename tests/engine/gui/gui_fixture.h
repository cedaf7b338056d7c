#pragma once
// A fresh world on an 800 x 600 screen with input and the GUI layer installed and an empty draw
// list.
#include "engine/core/screen.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_layer.h"
#include "engine/input/input.h"
#include "engine/render/draw_list_2d.h"
#include "tests/support/world_fixture.h"

namespace parking::testing {

class GuiFixture : public WorldFixture {
 protected:
  static constexpr float kWidth = 800.0f;
  static constexpr float kHeight = 600.0f;

  void SetUp() override {
    WorldFixture::SetUp();
    engine::core::Screen::setSize(800, 600);
    engine::input::Input::reset();
    engine::input::Input::install();
    engine::gui::GuiLayer::install();
    engine::gui::Gui::reset();
    quads().clear();
  }
  void TearDown() override {
    WorldFixture::TearDown();
    engine::input::Input::reset();
    engine::gui::Gui::reset();
    quads().clear();
    engine::core::Screen::setSize(1280, 720);
  }

  static engine::render::DrawList2D& quads() { return engine::render::DrawList2D::current(); }
  // One frame with an empty draw list before it, as the render backend leaves it.
  void frame() {
    quads().clear();
    step();
  }
};

}  // namespace parking::testing
