#pragma once
// Connects an animation track to what it drives on a live object. Transforms, game objects,
// enabled flags, mesh renderer materials and registered fields are known by themselves; other
// services add setters for their own properties, e.g. the colour of a screen texture:
//
//   AnimationBindings::addColor<GuiTexture>("GUITexture", "color",
//                                           [](GuiTexture& t, const core::Color& c) { t.color = c; });
#include <array>
#include <functional>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/animation_clip.h"

namespace engine::render {

class AnimationBindings {
 public:
  using Values = std::array<float, 4>;
  using Finder = std::function<core::Component*(core::GameObject&)>;
  using Setter = std::function<void(core::Component&, const Values&)>;

  // One track resolved on one object; `apply` writes a sampled value.
  struct Binding {
    core::Ref<core::Object> target;
    std::function<void(core::Object&, const Values&)> set;
    bool valid() const { return static_cast<bool>(target) && static_cast<bool>(set); }
    void apply(const Values& v) const {
      if (core::Object* o = target.get()) set(*o, v);
    }
  };

  static void add(std::string component, std::string property, Finder find, Setter set);

  template <class T>
  static void add(std::string component, std::string property, std::function<void(T&, const Values&)> set) {
    add(std::move(component), std::move(property),
        [](core::GameObject& go) -> core::Component* { return go.getComponent<T>(); },
        [set = std::move(set)](core::Component& c, const Values& v) { set(static_cast<T&>(c), v); });
  }
  template <class T>
  static void addColor(std::string component, std::string property, std::function<void(T&, const core::Color&)> set) {
    add<T>(std::move(component), std::move(property),
           [set = std::move(set)](T& t, const Values& v) { set(t, core::Color{v[0], v[1], v[2], v[3]}); });
  }
  template <class T>
  static void addFloat(std::string component, std::string property, std::function<void(T&, float)> set) {
    add<T>(std::move(component), std::move(property), [set = std::move(set)](T& t, const Values& v) { set(t, v[0]); });
  }

  // An invalid binding when the object, component or property cannot be found.
  static Binding resolve(core::GameObject& root, const AnimationTrack& track);
};

}  // namespace engine::render
