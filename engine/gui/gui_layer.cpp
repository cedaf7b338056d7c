/*
 * Connects the frame's screen steps to the GUI: it sorts and draws the enabled screen elements,
 * and passes the begin, end and scene-unload steps on to Gui.
 */
#include "engine/gui/gui_layer.h"

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/gui/font.h"
#include "engine/gui/gui.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"

namespace engine::gui {

void GuiLayer::registerTypes() {
  ScreenTexture::registerType();
  ScreenText::registerType();
  Font::registerLoader();
}

void GuiLayer::drawElements(render::DrawList2D& list) {
  struct Entry {
    float depth;
    uint64_t order;
    ScreenElement* element;
  };
  std::vector<Entry> entries;
  entries.reserve(ScreenElement::enabledElements().size());
  for (ScreenElement* e : ScreenElement::enabledElements()) entries.push_back({e->depth(), e->creationOrder(), e});
  // std::sort does not keep the order of equal entries, so creation order settles equal depths;
  // without it, overlapping elements could swap places between frames.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
  });
  for (const Entry& e : entries) e.element->draw(list);
}

void GuiLayer::drawScreen() { drawElements(render::DrawList2D::current()); }

void GuiLayer::beginGui() { Gui::beginFrame(); }

void GuiLayer::endGui() { Gui::endFrame(); }

void GuiLayer::onSceneUnloaded() { Gui::reset(); }

}  // namespace engine::gui
