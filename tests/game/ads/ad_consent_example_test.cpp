// The consent example screen: what it says for each consent state, the question and its answer,
// the provider links and the countdown to the game scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "ads_fixture.h"
#include "engine/core/game_object.h"
#include "game/ads/ad_consent_example.h"

namespace {

using engine::android::JavaArg;
using engine::core::GameObject;
using game::ads::AdConsentExample;
using game::ads::DebugLocation;
using Kind = AdConsentExample::Control::Kind;
using ::testing::ElementsAre;

// Must match the drawn label to the letter, line breaks included, because shows() compares whole
// texts.
const std::string kQuestion =
    "\nCan we use your data to tailor ads for you?\nWe care about your privacy and data security. We keep this game "
    "free by showing ads. \nYou can change your preferences at any time in the options.";

class AdConsentExampleTest : public parking::testing::AdsFixture {
 protected:
  // The object stays inactive while the component is added and its location set, so that
  // activation already sees the chosen values. The build type is set first for the same reason.
  AdConsentExample* create(DebugLocation location, bool development) {
    device_.setDevelopmentBuild(development);
    auto* go = GameObject::create("Consent");
    go->setActive(false);
    auto* screen = go->addComponent<AdConsentExample>();
    screen->DebugLocation = location;
    go->setActive(true);
    screen_ = screen;
    return screen;
  }
  // The plug-in answers from its own thread; the screen takes the answer in the next frame.
  void answer(bool consented, bool personalized, bool underAge, bool requiresConsent, const std::string& providers) {
    // Argument 1 of prepare is the listener. Joining the thread before the frame makes sure the
    // answer has arrived when the screen looks for it.
    auto proxy = lastProxy("AdConsentManager", 1);
    ASSERT_TRUE(proxy);
    std::thread java([&] {
      proxy->invoke("onAdConsentInfo", {JavaArg::boolean(consented), JavaArg::boolean(personalized),
                                        JavaArg::boolean(underAge), JavaArg::boolean(requiresConsent),
                                        JavaArg::string(providers)});
    });
    java.join();
    frame();
  }
  // Keeps the order in which the controls were drawn, which the ElementsAre checks depend on.
  std::vector<std::string> texts(Kind kind) const {
    std::vector<std::string> out;
    for (const auto& c : screen_->drawnControls()) {
      if (c.kind == kind) out.push_back(c.text);
    }
    return out;
  }
  bool shows(const std::string& text) const {
    for (const auto& c : screen_->drawnControls()) {
      if (c.text == text) return true;
    }
    return false;
  }
  // Clicks the centre of the button as last drawn, so a frame must have drawn it before. The loop
  // has to end after the click, because click() runs two frames and these may rebuild the list
  // being walked. A missing button fails the test but does not stop it.
  void press(const std::string& caption) {
    for (const auto& c : screen_->drawnControls()) {
      if (c.kind == Kind::Button && c.text == caption) {
        click(c.rect.center().x, c.rect.center().y);
        return;
      }
    }
    ADD_FAILURE() << "no button " << caption;
  }
  static std::string providers(int n) {
    std::string out;
    for (int i = 1; i <= n; ++i) out += std::to_string(i) + "|P" + std::to_string(i) + "|https://p" + std::to_string(i) + ".example\n";
    return out;
  }

  // Set by create(), which must run before the helpers that read the drawn controls.
  AdConsentExample* screen_ = nullptr;
};

TEST_F(AdConsentExampleTest, AUserOutsideTheEeaGetsNoQuestionAndTheGameStartsAfterTwentySeconds) {
  // The simulated location is chosen on purpose although this is a production build: argument 3
  // must still be 0, where the development build in the next test sends 1.
  AdConsentExample* screen = create(DebugLocation::SimulateRequiringConsentEeaUser, false);
  EXPECT_EQ(*bridge_.lastCall("AdConsentManager", "prepare")->args[3].asInt(), 0) << "a production build";
  frame();
  EXPECT_THAT(texts(Kind::Label), ElementsAre("Retrieving ad consent information.."));

  answer(false, false, false, false, "");
  EXPECT_EQ(screen->displayText,
            "Current ad consent information: \n- You have not yet consented.\n- You did not opt for personalized ads "
            "yet.\n- We assume you are old enough to consent.\n- You are based in a country without regulation of "
            "your privacy and use of your personal data does not require consent.\n  This is a production build (uses "
            "your real location as determined by Admob).\n\nThe ads we will display will be personalized.");
  EXPECT_FALSE(screen->shouldDisplayConsentScreen);
  EXPECT_FALSE(shows(kQuestion));
  EXPECT_TRUE(shows("\n\nThe game will start in 20 seconds.."));
  EXPECT_TRUE(texts(Kind::Button).empty()) << "nothing consented, nothing to change";

  // 19.5 s leave half a second of the countdown, and the 0.75 s further down bring the total to
  // 20.25 s, just past its end. Steps of 0.25 are exact in binary, so no rounding error builds up
  // near the limit.
  runFor(19.5f, 0.25f);
  EXPECT_NE(engine::scene::SceneManager::activeSceneName(), "build_1");
  EXPECT_TRUE(shows("\n\nThe game will start in 0 seconds..")) << "0.5 s left rounds to the even 0";
  runFor(0.75f, 0.25f);
  EXPECT_EQ(engine::scene::SceneManager::activeSceneName(), "build_1");
}

TEST_F(AdConsentExampleTest, AnEeaUserIsAskedAndTheAnswerIsSentAndCanBeChanged) {
  AdConsentExample* screen = create(DebugLocation::SimulateRequiringConsentEeaUser, true);
  EXPECT_EQ(*bridge_.lastCall("AdConsentManager", "prepare")->args[3].asInt(), 1);
  answer(false, false, false, true, providers(2));
  EXPECT_NE(screen->displayText.find("\n  This development build simulates an EEA user (requiring consent) (change in "
                                     "the scene component).\n\nThe ads we will display will be non-personalized."),
            std::string::npos);
  frame();
  EXPECT_TRUE(shows(kQuestion));
  // The two answers come first, followed by one link per provider in the order the plug-in listed
  // them.
  EXPECT_THAT(texts(Kind::Button), ElementsAre("Yes, show me relevant ads only", "No, show me generic ads",
                                               "View P1's privacy policy", "View P2's privacy policy"));
  EXPECT_FALSE(screen->startTheGame);

  press("No, show me generic ads");
  auto sent = bridge_.lastCall("AdConsentManager", "setUserConsent");
  ASSERT_TRUE(sent);
  EXPECT_EQ(*sent->args[0].asString(), screen->AdmobPublisherIds);
  // Argument 1 carries the choice: false for the generic ads button, true for the relevant ads
  // button pressed later in this test.
  EXPECT_FALSE(*sent->args[1].asBool());
  EXPECT_FALSE(*sent->args[2].asBool());
  EXPECT_EQ(screen->displayText, "Thank you for answering. We will only display non-personalized ads.");
  // Having answered and having accepted personalized ads are separate facts: "No" sets the first
  // and leaves the second false.
  EXPECT_TRUE(screen->info->HasConsented);
  EXPECT_FALSE(screen->info->HasAcceptedPersonalizedAds);
  frame();
  EXPECT_FALSE(shows(kQuestion));
  EXPECT_TRUE(shows("\n\nThe game will start in 20 seconds.."));

  runFor(5.0f, 0.25f);
  // Pressed while the countdown is running, so this also checks that asking again cancels it and
  // resets its start time.
  press("I want to change my consent..");
  EXPECT_FALSE(screen->startTheGame);
  EXPECT_EQ(screen->startAt, 0.0f);
  frame();
  EXPECT_TRUE(shows(kQuestion));
  // 30 s is longer than the whole countdown, so one that was still running would have loaded the
  // scene by now.
  runFor(30.0f, 0.25f);
  EXPECT_NE(engine::scene::SceneManager::activeSceneName(), "build_1") << "no countdown while asking";

  press("Yes, show me relevant ads only");
  EXPECT_TRUE(*bridge_.lastCall("AdConsentManager", "setUserConsent")->args[1].asBool());
  EXPECT_EQ(screen->displayText, "Thank you for answering. You will see personalized ads.");
  frame();
  // A full 20 seconds, not the 15 that were left when the consent was reopened.
  EXPECT_TRUE(shows("\n\nThe game will start in 20 seconds..")) << "the countdown starts again";
}

TEST_F(AdConsentExampleTest, AtMostFiveProvidersAreLinked) {
  create(DebugLocation::UseRealUserLocation, true);
  answer(false, false, false, true, providers(7));
  frame();
  EXPECT_TRUE(shows("There is a total of 7 ad provider companies linked to the publisher(s). We will display the first "
                    "5 here. It is recommended to post these to an external web page to show in full, or to render a "
                    "scrollable list of links."));
  std::vector<std::string> links;
  // The yes and no answers are buttons too, so only captions that begin with "View " are
  // collected. Calling rfind with position 0 tests for that prefix.
  for (const auto& t : texts(Kind::Button)) {
    if (t.rfind("View ", 0) == 0) links.push_back(t);
  }
  EXPECT_THAT(links, ElementsAre("View P1's privacy policy", "View P2's privacy policy", "View P3's privacy policy",
                                 "View P4's privacy policy", "View P5's privacy policy"));
  // Pressing the third link and getting the third address shows that each caption stays paired
  // with its own provider.
  press("View P3's privacy policy");
  EXPECT_THAT(device_.openedUrls(), ElementsAre("https://p3.example"));
  EXPECT_NE(screen_->displayText.find("This development build uses your real location"), std::string::npos);
}

TEST_F(AdConsentExampleTest, WithoutProvidersTheScreenSaysWhy) {
  create(DebugLocation::SimulateConsentFreeNonEeaUser, true);
  // A provider with a file address still gets its button; the address is refused when the button
  // is pressed.
  answer(false, false, false, true, "1|Local|file:///etc/passwd");
  frame();
  press("View Local's privacy policy");
  EXPECT_TRUE(device_.openedUrls().empty()) << "only web addresses are opened";
  EXPECT_NE(screen_->displayText.find("simulates a Non-EEA user (no consent required)"), std::string::npos);

  // The consent data is edited in place, without a new answer from the plug-in, and the next frame
  // has to show it. With no providers the text depends on whether the location requires consent,
  // so both values are tried.
  screen_->info->AdProvidersForUsersLocation.clear();
  frame();
  EXPECT_TRUE(shows("No ad technology providers are currently known for this publisher id."));
  screen_->info->UserLocationRequiresConsent = false;
  frame();
  EXPECT_TRUE(shows("Your location does not require consent, and ad providers cannot be determined. You are about to "
                    "give a general consent here."));
}

}  // namespace
