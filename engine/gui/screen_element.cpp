/*
 * Keeps one list of the enabled screen elements. Enabling adds an element, disabling or destroying
 * it takes it out, and enabledElements hands out the list itself, so enabling or disabling
 * elements while walking it changes it underfoot.
 */
#include "engine/gui/screen_element.h"

#include <algorithm>

#include "engine/core/screen.h"
#include "engine/core/transform.h"

namespace engine::gui {
namespace {

// Never destroyed: elements of a world torn down at exit still take themselves out.
std::vector<ScreenElement*>& registry() {
  static auto* elements = new std::vector<ScreenElement*>;
  return *elements;
}

uint64_t nextCreationOrder() {
  static uint64_t counter = 0;
  return ++counter;
}

}  // namespace

ScreenElement::ScreenElement() : creationOrder_(nextCreationOrder()) {}

// Erasing an element that is not listed does nothing, so coming here after onDisable is harmless.
ScreenElement::~ScreenElement() { std::erase(registry(), this); }

void ScreenElement::onEnable() {
  auto& r = registry();
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void ScreenElement::onDisable() { std::erase(registry(), this); }

// With the object at (0.5, 0.25) on a 1920 by 1080 screen this gives (960, 270).
core::Vector2 ScreenElement::anchorPixels() const {
  core::Vector3 p = transform().position();
  return {p.x * static_cast<float>(core::Screen::width()), p.y * static_cast<float>(core::Screen::height())};
}

float ScreenElement::depth() const { return transform().position().z; }

const std::vector<ScreenElement*>& ScreenElement::enabledElements() { return registry(); }

}  // namespace engine::gui
