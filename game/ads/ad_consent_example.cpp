/*
 * Runs the consent screen from the plug-in's answer to the loading of the game scene. awake asks
 * for the consent state; the callback leaves the answer in a locked inbox, and update takes it out
 * and hands it to OnAdConsentInfoReady, which sets either startTheGame or
 * shouldDisplayConsentScreen. Those flags, with info and startAt, decide what controls() lists.
 * onGUI advances the countdown, builds the list, draws it and then runs the pressed buttons'
 * actions, which change the state for the next pass.
 */
#include "game/ads/ad_consent_example.h"

#include <exception>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/gui/gui.h"
#include "engine/platform/device_services.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_consent_manager.h"
#include "game/ads/consent_summary.h"
#include "game/ads/single_instance.h"

namespace game::ads {
namespace {

using engine::core::Color;
using engine::core::Log;
using Kind = AdConsentExample::Control::Kind;

constexpr Color kYellow = Color::yellow();
constexpr Color kGrey = Color::grey();
constexpr Color kBlack = Color::black();
constexpr Color kWhite = Color::white();

AdConsentExample::Control label(std::string text, Color content, Color background = kWhite) {
  AdConsentExample::Control c;
  c.text = std::move(text);
  c.content = content;
  c.background = background;
  return c;
}

AdConsentExample::Control button(std::string text, float maxWidth, Color background, std::function<void()> press) {
  AdConsentExample::Control c;
  c.kind = Kind::Button;
  c.text = std::move(text);
  c.background = background;
  c.maxWidth = maxWidth;
  c.minHeight = 40.0f;
  c.press = std::move(press);
  return c;
}

// Row markers carry no text or action; a BeginRow needs its EndRow later in the same list, since
// draw turns them into paired layout calls.
AdConsentExample::Control marker(Kind kind) {
  AdConsentExample::Control c;
  c.kind = kind;
  return c;
}

// Provider addresses come from the consent service: only web addresses are handed to the
// browser.
void openWebAddress(const std::string& url) {
  if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) {
    engine::platform::DeviceServices::current().openUrl(url);
  } else {
    Log::warning("[AdConsentExample]: not opening '" + url + "': not a web address");
  }
}

}  // namespace

void AdConsentExample::registerType() {
  // The ads:: is needed because inside this class the plain name DebugLocation means the field.
  engine::core::registerEnum<ads::DebugLocation>(
      "DebugLocation",
      {{"UseRealUserLocation", 0}, {"SimulateRequiringConsentEeaUser", 1}, {"SimulateConsentFreeNonEeaUser", 2}});
  engine::core::registerComponent<AdConsentExample>("AdConsentExample")
      .field("AdmobPublisherIds", &AdConsentExample::AdmobPublisherIds)
      .field("DebugLocation", &AdConsentExample::DebugLocation)
      .field("displayText", &AdConsentExample::displayText)
      .field("shouldDisplayConsentScreen", &AdConsentExample::shouldDisplayConsentScreen)
      .field("startTheGame", &AdConsentExample::startTheGame)
      .field("startAt", &AdConsentExample::startAt)
      .field("isDebugBuild", &AdConsentExample::isDebugBuild);
}

void AdConsentExample::awake() {
  // Overwrites whatever the registered field held, so the build decides this and not the scene.
  isDebugBuild = engine::platform::DeviceServices::current().isDevelopmentBuild();
  // Checked before Prepare, so that a duplicate goes away without asking the plug-in a second
  // time.
  if (SingleInstance::anotherExists(this)) {
    engine::core::destroy(&gameObject());
    return;
  }
  // The callback captures the inbox weakly and not `this`: an answer that arrives after the
  // component is gone finds no inbox and is dropped. While it writes, the locked pointer keeps the
  // mutex alive.
  std::weak_ptr<Inbox> inbox = inbox_;
  try {
    AdConsentManager::Prepare(AdmobPublisherIds, [inbox](const AdConsentInfo& consent) {
      if (auto box = inbox.lock()) {
        std::lock_guard lock(box->mutex);
        box->answer = consent;
      }
    }, DebugLocation);
  } catch (const std::exception& e) {
    Log::error(std::string("[AdConsentExample]: ") + e.what());
  }
}

void AdConsentExample::update() {
  std::optional<AdConsentInfo> answer;
  {
    std::lock_guard lock(inbox_->mutex);
    // Swapping leaves the inbox empty, so an answer is handled once, and the handling runs after
    // the lock is released. If two answers arrive between updates, the later one wins.
    answer.swap(inbox_->answer);
  }
  if (answer) OnAdConsentInfoReady(*answer);
}

std::string AdConsentExample::buildNote() const {
  if (!isDebugBuild) return "This is a production build (uses your real location as determined by Admob).";
  if (DebugLocation == ads::DebugLocation::UseRealUserLocation) {
    return "This development build uses your real location (you can simulate others by changing the setting in "
           "the scene component).";
  }
  std::string who = DebugLocation == ads::DebugLocation::SimulateRequiringConsentEeaUser
                        ? "an EEA user (requiring consent)"
                        : "a Non-EEA user (no consent required)";
  return "This development build simulates " + who + " (change in the scene component).";
}

void AdConsentExample::OnAdConsentInfoReady(const AdConsentInfo& consent) {
  info = consent;
  auto s = ConsentSummary::slots(consent);
  displayText = "Current ad consent information: \n- " + s[0] + "\n- " + s[1] + "\n- " + s[2] + "\n- " + s[3] +
                "\n  " + buildNote() + "\n\nThe ads we will display will be " + s[4] + ".";
  // The question is needed only when the location requires consent, none has been given and the
  // user is not under age. Any one of the three conditions here starts the countdown without
  // asking.
  if (!consent.UserLocationRequiresConsent || consent.HasConsented || consent.IsUnderAgeOfConsent) {
    startTheGame = true;
  } else {
    shouldDisplayConsentScreen = true;
  }
}

void AdConsentExample::answer(bool personalized) {
  // Called before the fields change, so that if it throws the question stays on the screen. `info`
  // must be set by now; controls() offers the two answer buttons only when it is.
  AdConsentManager::SetNewAdConsent(AdmobPublisherIds, personalized, false);
  // The local copy is kept in step by hand, because addCountdown reads it to offer the button for
  // changing the consent.
  info->HasConsented = true;
  info->HasAcceptedPersonalizedAds = personalized;
  shouldDisplayConsentScreen = false;
  startTheGame = true;
  displayText = personalized ? "Thank you for answering. You will see personalized ads."
                             : "Thank you for answering. We will only display non-personalized ads.";
}

void AdConsentExample::changeConsent() {
  startTheGame = false;
  // 0 marks the countdown as not started, so the next answer gets the full 20 seconds again and
  // not the rest of the old ones.
  startAt = 0.0f;
  shouldDisplayConsentScreen = true;
}

void AdConsentExample::tickCountdown() {
  if (!startTheGame) return;
  float now = engine::core::Time::timeSinceLevelLoad();
  // Set on the first GUI pass after startTheGame: at level time 7.5 the scene is due at 27.5.
  if (startAt == 0.0f) startAt = now + kCountdownSeconds;
  // The countdown stays expired on later passes, so sceneRequested_ limits the request to one. It
  // is not reset, not even by changeConsent or when the scene name turns out empty.
  if (startAt - now <= 0.0f && !sceneRequested_) {
    sceneRequested_ = true;
    std::string scene = AdSettings::current().sceneForBuildIndex(1);
    if (!scene.empty()) engine::scene::SceneManager::loadScene(scene);
  }
}

void AdConsentExample::addQuestion(std::vector<Control>& out) {
  out.push_back(label(
      "\nCan we use your data to tailor ads for you?\nWe care about your privacy and data security. We keep this game "
      "free by showing ads. \nYou can change your preferences at any time in the options.",
      kYellow));
  out.push_back(marker(Kind::BeginRow));
  // The actions capture `this`, so a copy of these controls must not be pressed after the
  // component is destroyed.
  out.push_back(button("Yes, show me relevant ads only", 200.0f, Color::green(), [this] { answer(true); }));
  out.push_back(button("No, show me generic ads", 200.0f, Color::red(), [this] { answer(false); }));
  out.push_back(marker(Kind::EndRow));
}

void AdConsentExample::addProviders(std::vector<Control>& out) {
  out.push_back(label(
      "\n\nOur ad providers collect data and store a unique identifier on your device to show you personalized ads. "
      "\nClick the following links to learn more about what the provider does.",
      kGrey, kBlack));
  // Needs `info`, which controls() checks before calling.
  const auto& providers = info->AdProvidersForUsersLocation;
  if (providers.empty()) {
    out.push_back(label(info->UserLocationRequiresConsent
                            ? "No ad technology providers are currently known for this publisher id."
                            : "Your location does not require consent, and ad providers cannot be determined. You are "
                              "about to give a general consent here.",
                        kGrey, kBlack));
  } else if (providers.size() > kMaxProvidersShown) {
    // Shown from six providers on; with exactly five the list is complete. The "first 5" in the
    // text is written out, so it has to change together with kMaxProvidersShown.
    out.push_back(label("There is a total of " + std::to_string(providers.size()) +
                            " ad provider companies linked to the publisher(s). We will display the first 5 here. It is "
                            "recommended to post these to an external web page to show in full, or to render a "
                            "scrollable list of links.",
                        kGrey, kBlack));
  }
  for (size_t i = 0; i < providers.size() && i < kMaxProvidersShown; ++i) {
    // The action keeps its own copy of the address, so it does not depend on `info`, which a new
    // answer replaces.
    std::string url = providers[i].PrivacyPolicyUrl;
    out.push_back(button("View " + providers[i].Name + "'s privacy policy", 405.0f, kWhite, [url] { openWebAddress(url); }));
  }
}

void AdConsentExample::addCountdown(std::vector<Control>& out) {
  // onGUI runs tickCountdown before controls(), so startAt is already set here; otherwise the
  // difference would count from 0. It is rounded to the nearest second: 19.6 left shows as 20.
  float remaining = startAt - engine::core::Time::timeSinceLevelLoad();
  out.push_back(label("\n\nThe game will start in " + std::to_string(engine::core::mathf::roundToInt(remaining)) + " seconds..",
                      kWhite, kBlack));
  // Players who were let through without having consented, for their location or age, do not get
  // this button.
  if (info && info->HasConsented) {
    out.push_back(button("I want to change my consent..", 405.0f, kWhite, [this] { changeConsent(); }));
  }
}

std::vector<AdConsentExample::Control> AdConsentExample::controls() {
  std::vector<Control> out;
  out.push_back(label(displayText, kWhite));
  // Before the plug-in answers, `info` is empty and the list holds just the text of displayText.
  if (info && shouldDisplayConsentScreen) {
    addQuestion(out);
    addProviders(out);
  }
  if (startTheGame) addCountdown(out);
  return out;
}

void AdConsentExample::draw(std::vector<Control>& controls) {
  using engine::gui::Gui;
  float w = static_cast<float>(engine::core::Screen::width());
  float h = static_cast<float>(engine::core::Screen::height());
  Gui::beginArea(engine::core::Rect(20.0f, 20.0f, w - 40.0f, h - 40.0f));
  for (Control& c : controls) {
    Gui::contentColor = c.content;
    Gui::backgroundColor = c.background;
    switch (c.kind) {
      case Kind::Label: Gui::layoutLabel(c.text); break;
      case Kind::Button:
        // Clearing the action of a button that was not pressed turns `press` into the result: what
        // is still set after the drawing was clicked, and onGUI runs it.
        if (!Gui::layoutButton(c.text, c.maxWidth, c.minHeight)) c.press = nullptr;
        break;
      case Kind::BeginRow: Gui::beginHorizontal(); break;
      case Kind::EndRow: Gui::endHorizontal(); break;
    }
    // Markers draw nothing of their own, so their rect stays at its default.
    if (c.kind == Kind::Label || c.kind == Kind::Button) c.rect = Gui::lastRect();
  }
  Gui::endArea();
  // The colours are shared by all GUI code, so they go back to white to keep later drawing from
  // taking on the last control's tint.
  Gui::contentColor = Color::white();
  Gui::backgroundColor = Color::white();
}

void AdConsentExample::onGUI() {
  // Comes first, so that the list built next already shows a countdown that starts in this pass.
  tickCountdown();
  drawn_ = controls();
  draw(drawn_);
  // Presses act after the drawing, so that the controls drawn this frame match one state.
  for (Control& c : drawn_) {
    if (c.kind == Kind::Button && c.press) {
      auto press = std::move(c.press);
      press();
    }
  }
}

}  // namespace game::ads
