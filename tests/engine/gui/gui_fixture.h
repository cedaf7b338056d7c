#pragma once
// A fresh runtime on an 800 x 600 screen whose 2D list stays after each frame.
#include "engine/gui/gui.h"
#include "engine/gui/gui_layer.h"
#include "engine/input/input.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/renderer.h"
#include "tests/support/world_fixture.h"

namespace parking::testing {

class GuiFixture : public WorldFixture {
 protected:
  static constexpr float kWidth = 800.0f;
  static constexpr float kHeight = 600.0f;

  void configure(engine::runtime::RuntimeOptions& options) override {
    options.width = 800;
    options.height = 600;
  }
  static engine::render::DrawList2D& quads() { return engine::render::DrawList2D::current(); }
  // One frame: its draw list stays readable until the next frame begins.
  void frame() { step(); }
};

}  // namespace parking::testing
