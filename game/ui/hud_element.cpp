/*
 * `start` turns the scene's settings into a picture, its rectangle, a label offset and the two
 * positions. The steps build on each other: the rectangle needs the picture's size, anchoring
 * needs the rectangle, and the label needs the offset from anchoring. After that, routines move
 * the element by writing to the same transform: `blend` starts `fly`, `doRumble` starts `Rumble`,
 * and `SafeOutside` adds one delayed jump. `fly` keeps its progress in `lerp_`, while `rumble_`
 * admits one shake at a time.
 */
#include "game/ui/hud_element.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gui/font.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"

namespace game::ui {

using engine::core::Color;
using engine::core::Ref;
using engine::core::Routine;
using engine::core::Time;
using engine::core::Vector2;
using engine::core::Vector3;

namespace {

constexpr float kHdFactor = 2.15f;

// Compares squared lengths, so positions closer than 0.00001 units count as the same.
bool samePosition(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }

float pictureWidth(const engine::gui::ScreenTexture* t) {
  return t && t->texture ? static_cast<float>(t->texture->width()) : 0.0f;
}
float pictureHeight(const engine::gui::ScreenTexture* t) {
  return t && t->texture ? static_cast<float>(t->texture->height()) : 0.0f;
}

}  // namespace

void HudElement::registerType() {
  using T = HudElement;
  engine::core::registerEnum<TextureProp::Modes>("HudElement/TextureProp/Modes",
                                                 {{"Auto", 0}, {"UseCustomSizes", 1}, {"RecalculateFormHD", 2}});
  engine::core::registerEnum<PositionProp::Anchor>("HudElement/PositionProp/Anchor",
                                                   {{"Center", 0}, {"TopLeft", 1}, {"TopCenter", 2}, {"TopRight", 3},
                                                    {"BottomLeft", 4}, {"BottomCenter", 5}, {"BottomRight", 6}});
  engine::core::registerEnum<PositionProp::BlendMode>("HudElement/PositionProp/BlendMode",
                                                      {{"None", 0}, {"DefaultOutside", 1}, {"DefaultInside", 2}});
  engine::core::registerStruct<TextureProp>("HudElement/TextureProp")
      .field("mode", &TextureProp::mode)
      .field("LdName", &TextureProp::LdName)
      .field("HdName", &TextureProp::HdName)
      .field("LD", &TextureProp::LD)
      .field("HD", &TextureProp::HD)
      .field("CustomLdSizeInPx", &TextureProp::CustomLdSizeInPx)
      .field("CustomHdSizeInPx", &TextureProp::CustomHdSizeInPx)
      .field("targetRumbleColor", &TextureProp::targetRumbleColor);
  engine::core::registerStruct<PositionProp>("HudElement/PositionProp")
      .field("anchor", &PositionProp::anchor)
      .field("x", &PositionProp::x)
      .field("y", &PositionProp::y)
      .field("zOrder", &PositionProp::zOrder)
      .field("blendMode", &PositionProp::blendMode)
      .field("WaitThruBlending", &PositionProp::WaitThruBlending)
      .field("SafeOutside", &PositionProp::SafeOutside)
      .field("waitTime", &PositionProp::waitTime)
      .field("speed", &PositionProp::speed)
      .field("outsideFactor", &PositionProp::outsideFactor);
  engine::core::registerStruct<AttachedProp>("HudElement/AttachedProp")
      .field("anchor", &AttachedProp::anchor)
      .field("xPixelOffset", &AttachedProp::xPixelOffset)
      .field("yPixelOffset", &AttachedProp::yPixelOffset)
      .field("CustomColor", &AttachedProp::CustomColor)
      .field("FontName", &AttachedProp::FontName);
  engine::core::registerComponent<T>("HudElement")
      .field("texture", &T::texture)
      .field("position", &T::position)
      .field("AutoBlendIn", &T::AutoBlendIn)
      .field("enableAttachedText", &T::enableAttachedText)
      .field("attachedText", &T::attachedText)
      .field("attachedSound", &T::attachedSound)
      .field("isVisible", &T::isVisible);
}

void HudElement::start() {
  isHD_ = data::IO::Settings::IsHD();
  myTex_ = getComponent<engine::gui::ScreenTexture>();
  if (isHD_) {
    // Scales the settings in place, so this must run once per element: an offset of 10 becomes
    // 21.5, and a second run would make it 46.2.
    attachedText.xPixelOffset *= kHdFactor;
    attachedText.yPixelOffset *= kHdFactor;
  }
  pickPicture();
  // An unknown mode ends set-up here, before the positions and the label exist.
  if (!sizeRect()) return;
  anchorRect();
  if (myTex_) myTex_->pixelInset = rect_;
  inside_ = {position.x, position.y, static_cast<float>(position.zOrder)};
  transform().setPosition(inside_);
  if (position.blendMode == PositionProp::BlendMode::DefaultOutside) blendInstant(false);
  if (enableAttachedText) createLabel();
  // Replaces the value from the scene and from `blendInstant` by comparing real positions. With an
  // outsideFactor of 0 both positions coincide, so the element counts as visible even after
  // starting outside.
  isVisible = samePosition(transform().position(), inside_);
  if (position.SafeOutside) startRoutine(setSafeOutside());
  if (AutoBlendIn) blend(true);
}

// Names are used only when neither picture is set. Setting either one is enough to stop loading by
// name, even if the one chosen below is null.
void HudElement::pickPicture() {
  std::shared_ptr<engine::render::Texture> picture;
  if (!texture.LD && !texture.HD) {
    // The mode that shows the high-resolution picture needs it on every screen.
    bool high = isHD_ || texture.mode == TextureProp::Modes::RecalculateFormHD;
    picture = engine::scene::Resources::load<engine::render::Texture>("Interface/" +
                                                                      (high ? texture.HdName : texture.LdName));
  } else if (texture.mode == TextureProp::Modes::RecalculateFormHD) {
    picture = texture.HD;
  } else {
    picture = isHD_ ? texture.HD : texture.LD;
  }
  if (myTex_) myTex_->texture = picture;
}

// Settles the size; the centred origin holds only until `anchorRect` replaces it. Custom sizes
// ignore the picture's own size, and in Auto mode `customSize` stays at zero.
bool HudElement::sizeRect() {
  float w = pictureWidth(myTex_.get());
  float h = pictureHeight(myTex_.get());
  switch (texture.mode) {
    case TextureProp::Modes::Auto:
      break;
    case TextureProp::Modes::UseCustomSizes: {
      Vector2 size = isHD_ ? texture.CustomHdSizeInPx : texture.CustomLdSizeInPx;
      customWidth_ = size.x;
      customHeight_ = size.y;
      w = customWidth_;
      h = customHeight_;
      break;
    }
    case TextureProp::Modes::RecalculateFormHD:
      if (!isHD_) {
        // The high-resolution picture is shrunk to whole pixels: 100 / 2.15 is 46.51, which rounds
        // to 47.
        w = engine::core::mathf::roundHalfEven(w / kHdFactor);
        h = engine::core::mathf::roundHalfEven(h / kHdFactor);
      }
      customWidth_ = w;
      customHeight_ = h;
      break;
    default:
      return false;
  }
  rect_ = {-w * 0.5f, -h * 0.5f, w, h};
  return true;
}

// Aligns the picture's matching corner, edge or centre with the element's position. For TopRight
// and a 100 by 40 picture the inset is (-100, -40), and the label offset (px - 50, py - 20) starts
// from the picture's centre. Corner anchors and Center leave sideways, Center to the right;
// TopCenter leaves upwards and BottomCenter downwards, each by outsideFactor.
void HudElement::anchorRect() {
  using A = PositionProp::Anchor;
  const float w = rect_.width;
  const float h = rect_.height;
  const float px = attachedText.xPixelOffset;
  const float py = attachedText.yPixelOffset;
  const float f = position.outsideFactor;
  const float x = position.x;
  const float y = position.y;
  const float z = static_cast<float>(position.zOrder);
  struct Row {
    Vector2 inset;
    Vector2 text;
    Vector3 out;
  };
  Row row;
  switch (position.anchor) {
    case A::Center: row = {{-w / 2, -h / 2}, {px, py}, {x + f, y, z}}; break;
    case A::TopLeft: row = {{0, -h}, {w / 2 + px, py - h / 2}, {x - f, y, z}}; break;
    case A::TopCenter: row = {{-w / 2, -h}, {px, py - h / 2}, {x, y + f, z}}; break;
    case A::TopRight: row = {{-w, -h}, {px - w / 2, py - h / 2}, {x + f, y, z}}; break;
    case A::BottomLeft: row = {{0, 0}, {w / 2 + px, h / 2 + py}, {x - f, y, z}}; break;
    case A::BottomCenter: row = {{-w / 2, 0}, {px, h / 2 + py}, {x, y - f, z}}; break;
    case A::BottomRight: row = {{-w, 0}, {px - w / 2, h / 2 + py}, {x + f, y, z}}; break;
    default: return;  // centred, and the outside stays at the origin
  }
  rect_.x = row.inset.x;
  rect_.y = row.inset.y;
  textOffset_ = row.text;
  outside_ = row.out;
}

// The label is a child object, so it follows slides and shakes. Its offset was already scaled for
// the resolution class, and it reads "empty" until `setText` changes it.
void HudElement::createLabel() {
  engine::core::GameObject* label = engine::core::GameObject::create(gameObject().name() + "_attachedText");
  label->transform().setParent(&transform(), false);
  label->transform().setLocalPosition({0.0f, 0.0f, static_cast<float>(position.zOrder + 1)});
  auto* text = label->addComponent<engine::gui::ScreenText>();
  text->anchor = attachedText.anchor;
  text->alignment = engine::gui::TextAlignment::Center;
  text->pixelOffset = textOffset_;
  const char* suffix = data::IO::Settings::SizeMode() == "hd" ? "_HD" : "_LD";
  if (auto font = engine::scene::Resources::load<engine::gui::Font>("Fonts/" + attachedText.FontName + suffix)) {
    text->setFont(font);
  }
  text->color = attachedText.CustomColor;
  text->text = "empty";
  textNode_ = text;
}

// `isVisible` changes at once and records the order given, while the element may still be on its
// way.
void HudElement::blend(bool blendIn) {
  isVisible = blendIn;
  startRoutine(fly(blendIn ? inside_ : outside_));
}

void HudElement::blendInstant(bool blendIn) {
  isVisible = blendIn;
  if (myTex_) transform().setPosition(blendIn ? inside_ : outside_);
}

void HudElement::setText(int outValue, std::string_view additional, bool enrage) {
  engine::gui::ScreenText* label = textNode_.get();
  if (!label) return;
  label->text = (outValue == -1 ? std::string() : std::to_string(outValue)) + std::string(additional);
  Color c = attachedText.CustomColor;
  if (outValue <= 4 && enrage) {
    // A triangle wave over one second of the application clock: p rises to 0.5 and falls back.
    float phase = engine::core::mathf::repeat(Time::realtimeSinceStartup(), 1.0f);
    float p = 0.5f - std::fabs(phase - 0.5f);
    // Phase 0.25 gives alpha 0.75 and phase 0.5 gives 0.5, so a pulsing label stays at least half
    // opaque. The colour starts from CustomColor on each call, so a call without `enrage` ends the
    // pulse.
    c.a = 1.0f - p;
  }
  label->color = c;
}

// A second shake would take the shaken position and flashed colour as its resting state, so
// `rumble_` blocks it. The sound is checked separately: it can play without a shake, but is not
// restarted while playing.
void HudElement::doRumble(bool playAudio) {
  if (!rumble_ && myTex_ && myTex_->enabled()) startRoutine(Rumble(Ref<engine::core::GameObject>(&gameObject()), 0.334f));
  if (playAudio && attachedSound && !attachedSound->isPlaying()) attachedSound->play();
}

Routine HudElement::setSafeOutside() {
  co_await engine::core::waitSeconds(2.0f);
  transform().setPosition(outside_);
}

Routine HudElement::fly(Vector3 To) {
  if (samePosition(transform().position(), To)) co_return;
  Vector3 from = transform().position();
  // The first slide starts from the outside position wherever the element stands; later ones start
  // from where it is.
  if (init_) {
    from = outside_;
    init_ = false;
  }
  float waitCounter = position.waitTime;
  const float levelClock = getTimeOffset();
  if (lerp_ >= 1.0f) {
    lerp_ = 0.0f;
    co_return;
  }
  if (position.WaitThruBlending) {
    while (waitCounter > 0.0f) {
      waitCounter -= Time::realtimeSinceStartup() - levelClock;
      co_await engine::core::endOfFrame();
    }
  }
  while (lerp_ < 1.0f) {
    // `lerp_` is a fraction of the way, so distance does not matter: at speed 4 a slide by itself
    // takes a quarter of a second.
    lerp_ += Time::deltaTime() * position.speed;
    transform().setPosition(Vector3::lerp(from, To, lerp_));
    co_await engine::core::endOfFrame();
  }
  lerp_ = 0.0f;
}

float HudElement::getTimeOffset() const { return Time::timeSinceLevelLoad(); }

Routine HudElement::Rumble(Ref<engine::core::GameObject> element, float duration) {
  rumble_ = true;
  const Vector3 o = element->transform().position();
  const Color c0 = myTex_->color;
  while (duration > 0.0f && element && myTex_) {
    const float dt = Time::deltaTime();
    duration -= dt;
    // Each offset is taken from `o`, not from the last position, so the shake cannot drift. A
    // frame of 0.02 seconds moves it at most 0.01 units.
    element->transform().setPosition(o + engine::core::Random::shared().insideUnitSphere() * 0.5f * dt);
    // The remaining time doubles as the blend factor: the colour starts about a third of the way
    // to the target and returns to `c0` as time runs out.
    myTex_->color = Color::lerp(c0, texture.targetRumbleColor, duration);
    co_await engine::core::endOfFrame();
  }
  if (element) element->transform().setPosition(o);
  if (myTex_) myTex_->color = c0;
  rumble_ = false;
}

}  // namespace game::ui
