/*
 * Lays out the consent dialog, fades it in, scrolls its text and records the player's agreement.
 * start() prepares the font size, the layout and the line list in that order, since each later
 * step reads what an earlier one stored. Each frame, scroll() moves txBias, from which
 * showWindow() picks the visible lines and manageScrollbar() places the thumb. The fades share the
 * counter fading, which holds back the buttons until it has returned to zero. Agreeing stores the
 * consent and then loads the next scene.
 */
#include "game/flow/policy_controller.h"

#include <algorithm>
#include <sstream>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_consent_manager.h"
#include "game/ads/ad_settings.h"
#include "game/data/io.h"
#include "game/flow/flow_links.h"
#include "game/flow/teaser_controller.h"
#include "game/flow/primary_pointer.h"

namespace game::flow {

using engine::core::Color;
using engine::core::Ref;
using engine::core::Routine;
using engine::core::Time;
using engine::core::Vector3;
using engine::gui::ScreenText;
namespace mathf = engine::core::mathf;

namespace {

float screenW() { return static_cast<float>(engine::core::Screen::width()); }
float screenH() { return static_cast<float>(engine::core::Screen::height()); }

void place(const PolicyController::Element& e, float x, float y, float z) {
  if (e) e->transform().setPosition({x, y, z});
}

// The result is in pixels; any mode other than the two tested gets the widest margin.
float margin() {
  const std::string mode = data::IO::Settings::SizeMode();
  if (mode == "ld") return 16.0f;
  if (mode == "md") return 26.0f;
  return 34.0f;
}

}  // namespace

void PolicyController::registerType() {
  using T = PolicyController;
  // Range is registered before the component that has a field of that type. The strings are
  // independent of the member names, so renaming a member does not rename its field.
  engine::core::registerStruct<Range>("Range").field("Min", &Range::Min).field("Max", &Range::Max);
  engine::core::registerComponent<T>("PolicyController")
      .field("Headline", &T::Headline)
      .field("Header", &T::Header)
      .field("ScrollBar", &T::ScrollBar)
      .field("ScrollBucket", &T::ScrollBucket)
      .field("ScrollBackground", &T::ScrollBackground)
      .field("txField", &T::txField)
      .field("Agree", &T::Agree)
      .field("Info", &T::Info)
      .field("txBias", &T::txBias)
      .field("a", &T::a)
      .field("b", &T::b)
      .field("desktop", &T::desktop)
      .field("len", &T::len)
      .field("from", &T::from)
      .field("fading", &T::fading)
      .field("fSize", &T::fSize)
      .field("bucketRange", &T::bucketRange)
      .field("msgSplitted", &T::msgSplitted)
      .field("refTex", &T::refTex)
      .field("curText", &T::curText)
      .field("curFrom", &T::curFrom);
}

void PolicyController::start() {
  desktop = false;
  if (ScreenText* t = txField.get()) {
    fSize = static_cast<float>(t->font ? t->font->resolveSize(t->fontSize)
                                       : engine::gui::Font::defaultFont()->resolveSize(t->fontSize));
  }
  if (auto* base = engine::core::GameObject::find("base")) refTex = base->getComponent<engine::gui::ScreenTexture>();
  // This must come before the thumb's position is read below, because it puts the thumb at its
  // starting height.
  arrangeImmediate();
  if (ScrollBucket) bucketRange.Min = ScrollBucket->transform().position().y;
  // Max is the end of the travel and lies below Min. With a picture 400 pixels high on a screen of
  // 800, the thumb moves down by 0.715 * 400 / 800 = 0.3575.
  if (refTex) bucketRange.Max = refTex->transform().position().y - 0.715f * refTex->pixelInset.height / screenH();
  buildText();
  blendContent(true);
}

void PolicyController::buildText() {
  const std::string all = getNewPrivacyText() + "\n\n" + getWithdrawText() + "\n\n" + getEulaText() + "\n\n" +
                          getProductText();
  msgSplitted.clear();
  std::istringstream lines(all);
  for (std::string line; std::getline(lines, line);) msgSplitted.push_back(line);
  // getline yields no empty line after a final line feed, so it is added here: "a\n" gives two
  // entries.
  if (!all.empty() && all.back() == '\n') msgSplitted.emplace_back();
  len = static_cast<int>(msgSplitted.size());
}

std::string PolicyController::heading(const std::string& title) const {
  // Needs fSize from start(); a font size of 16 gives a heading of 24.
  return "<b><size=" + std::to_string(mathf::roundToInt(fSize * 1.5f)) + ">" + title + "</size></b>";
}

std::string PolicyController::msgCurrent(int starts, int ends) const {
  // The cast comes before the subtraction, so an empty list gives -1 and an empty result instead
  // of a wrapped unsigned number.
  const int last = std::min(ends, static_cast<int>(msgSplitted.size()) - 1);
  std::string out;
  for (int i = std::max(0, starts); i <= last; ++i) {
    if (i > std::max(0, starts)) out += '\n';
    out += msgSplitted[static_cast<size_t>(i)];
  }
  return out;
}

void PolicyController::update() {
  if (auto* camera = getComponent<engine::render::Camera>()) {
    camera->backgroundColor = Color::lerp(a, b, Time::timeSinceLevelLoad());
  }
  // Input is handled before drawing, so the text and the thumb show this frame's txBias.
  pressButtons();
  scroll();
  showWindow();
  manageScrollbar();
}

void PolicyController::pressButtons() {
  engine::core::Vector2 at;
  // agreed_ keeps a second release from recording the consent again while the next scene is on its
  // way.
  if (fading > 0 || agreed_ || !PrimaryPointer::released(at)) return;
  if (Info && Info->enabled() && Info->hitTest(at)) FlowLinks::open(FlowLinks::privacyPolicy());
  if (Agree && Agree->enabled() && Agree->hitTest(at)) agree();
}

void PolicyController::agree() {
  agreed_ = true;
  game::ads::AdConsentManager::SetNewAdConsent(game::ads::AdSettings::current().publisherIds, true, false);
  data::IO::setPolicyConsented(true);
  TeaserController::noteConsentGiven();
  auto& store = engine::platform::PreferenceStore::current();
  // The key has to be looked up before setInt creates it, or no agreement would count as the
  // first.
  const bool firstAgreement = !store.hasKey("FirstStart");
  store.setInt("FirstStart", 1);
  engine::scene::SceneManager::loadScene(firstAgreement ? kTutorialOfferScene : kMenuLoaderScene);
}

// Moving a finger up over the text window moves the text towards its end.
void PolicyController::scroll() {
  if (!refTex) return;
  for (const engine::input::Touch& touch : engine::input::Input::touches()) {
    if (touch.phase == engine::input::TouchPhase::Ended || touch.phase == engine::input::TouchPhase::Canceled) continue;
    if (!refTex->hitTest(touch.position)) continue;
    // 100 pixels of movement change the bias by 0.1, about nine lines of an 88-line text. Several
    // fingers on the window add up.
    txBias = mathf::clamp(txBias + touch.deltaPosition.y * 0.001f, 0.0f, 1.0f);
  }
}

void PolicyController::showWindow() {
  // The inner max keeps the upper bound at 0 for a text shorter than the window. With 88 lines the
  // window stops at from = 74.
  from = mathf::clamp(mathf::roundToInt(static_cast<float>(len) * txBias), 0, std::max(0, len - kWindowLines));
  // curFrom starts at -1, so the first frame builds the text. Later the string is rebuilt only
  // when from moves; replacing the lines alone would leave the old text showing.
  if (from != curFrom) {
    curText = msgCurrent(from, std::min(from + kWindowLines, len));
    curFrom = from;
  }
  if (txField) txField->text = curText;
}

void PolicyController::manageScrollbar() {
  if (!ScrollBucket) return;
  const Vector3 p = ScrollBucket->transform().position();
  // The factor brings the thumb to its end at a bias of about 0.87, near the point where the
  // window stops: with 88 lines that is about 0.84.
  ScrollBucket->transform().setPosition(
      {p.x, bucketRange.GetRangeValue(mathf::clamp(txBias * 1.15f, 0.0f, 1.0f)), 3.0f});
}

void PolicyController::arrangeImmediate() {
  if (!refTex) return;
  const float m = margin();
  const Vector3 anchor = refTex->transform().position();
  const float w = refTex->pixelInset.width;
  const float h = refTex->pixelInset.height;
  // Positions are fractions of the screen, so pixel distances are divided by its size. The bar
  // sits one margin inside the picture's right edge.
  const float barX = anchor.x + (w - 2.0f * m) * 0.5f / screenW();
  const float buttonY = anchor.y - (m + h) * 0.5f / screenH();
  place(ScrollBar, barX, anchor.y, 2.0f);
  place(ScrollBucket, barX, anchor.y, 3.0f);
  place(Agree, anchor.x + w * 0.5f / screenW(), buttonY, 2.0f);
  place(Info, anchor.x - w * 0.5f / screenW(), buttonY, 2.0f);
}

void PolicyController::blendContent(bool visible) {
  startRoutine(fade(Headline, visible, true));
  startRoutine(fade(Header, visible, true));
  startRoutine(fade(ScrollBackground, visible, false));
  startRoutine(fade(ScrollBar, visible, false));
  startRoutine(fade(ScrollBucket, visible, false));
  startRoutine(fade(txField, visible));
  startRoutine(fade(Info, visible, false));
  startRoutine(fade(Agree, visible, false));
}

// Waits, then blends the element to its shown or hidden colour. With overblend the blend starts
// from a fixed colour, otherwise from the current one, and is skipped if that is already the
// target.
Routine PolicyController::fade(Element tex, bool visible, bool overblend) {
  if (!tex) co_return;
  // Counted only after the null test, so every increase is matched by the decrease at the end.
  fading += 1;
  co_await engine::core::waitSeconds(overblend ? 0.25f : 0.5f);
  // The element is tested again after a wait because it may have gone in the meantime.
  if (tex) {
    const Color start = overblend ? Color{0.5f, 0.5f, 0.5f, visible ? 0.0f : 0.5f} : tex->color;
    const Color target{0.5f, 0.5f, 0.5f, visible ? 0.5f : 0.0f};
    tex->setEnabled(true);
    if (!(start == target)) {
      // The more fades run at this moment, the later this one starts.
      if (fading > 0) co_await engine::core::waitSeconds(static_cast<float>(fading) * 0.05f);
      const float t0 = Time::time();
      // Running to 1.1 makes the last step pass the target; at 2.5 per second this takes about
      // 0.44 seconds.
      for (float t = 0.0f; tex && t < 1.1f;) {
        t = (Time::time() - t0) * 2.5f;
        tex->color = Color::lerp(start, target, t);
        co_await engine::core::endOfFrame();
      }
    }
    // Enabled during the blend even when hiding, so that the fade-out can be seen; only now does a
    // hidden element go off.
    if (tex) tex->setEnabled(visible);
  }
  fading -= 1;
}

// The text's variant blends to black and starts from the present colour. With eight fades running
// it waits a further 0.8 seconds, then takes about 0.55.
Routine PolicyController::fade(Ref<ScreenText> tex, bool visible) {
  if (!tex) co_return;
  fading += 1;
  co_await engine::core::waitSeconds(0.5f);
  if (tex) {
    const Color start = tex->color;
    const Color target{0.0f, 0.0f, 0.0f, visible ? 1.0f : 0.0f};
    tex->setEnabled(true);
    if (!(start == target)) {
      if (fading > 0) co_await engine::core::waitSeconds(static_cast<float>(fading) * 0.1f);
      const float t0 = Time::time();
      for (float t = 0.0f; tex && t < 1.1f;) {
        t = (Time::time() - t0) * 2.0f;
        tex->color = Color::lerp(start, target, t);
        co_await engine::core::endOfFrame();
      }
    }
    if (tex) tex->setEnabled(visible);
  }
  fading -= 1;
}

}  // namespace game::flow
