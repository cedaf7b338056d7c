#pragma once
// The screen part of each frame: draws every enabled screen texture and text in depth order (one
// pass for both kinds) into the 2D draw list, then brackets the components' onGUI calls for the
// immediate-mode GUI. Works the same with and without a window.
#include "engine/core/frame_system.h"
#include "engine/render/draw_list_2d.h"

namespace engine::gui {

class GuiLayer final : public core::FrameSystem {
 public:
  // Registers the screen element components, their enums and the font loader.
  static void registerTypes();
  // Adds the quads of every enabled element, back to front (lower z first, then creation order).
  static void drawElements(render::DrawList2D& list);

  void drawScreen() override;
  void beginGui() override;
  void endGui() override;
  void onSceneUnloaded() override;
};

}  // namespace engine::gui
