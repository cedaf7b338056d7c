// The promotion picture's placement on each resolution class, its tap, its start-up corrections,
// and the placeholder strip.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/core/game_object.h"
#include "engine/gui/screen_text.h"
#include "game/ads/super_ad.h"
#include "game/ads/temp_ad_controller.h"

namespace {

using engine::core::GameObject;
using engine::core::Rect;
using engine::platform::Image;
using game::ads::SuperAd;
using game::ads::TempAdController;
using Mode = SuperAd::SuperAdModes;
using Align = SuperAd::AlignModes;

class SuperAdTest : public parking::testing::AdsFixture {
 protected:
  SuperAd* create(Mode mode, Align align = Align::Center) {
    auto* go = GameObject::create("SuperAd");
    go->transform().setPosition({0.5f, 0.5f, 0.0f});
    auto* ad = go->addComponent<SuperAd>();
    ad->AdMode = mode;
    ad->Alignment = align;
    return ad;
  }
  void releaseMouseAt(engine::core::Vector2 at) {
    engine::input::Input::injectMouseButton(0, true, at);
    frame();
    engine::input::Input::injectMouseButton(0, false, at);
    frame();
  }
};

TEST_F(SuperAdTest, PicturesMadeForHdScreensAreScaledToTheResolutionClass) {
  struct Case {
    int w, h;
    Rect aligned;  // Center
    Rect attached;  // below a reference inset at y = 10
  };
  const std::pair<std::pair<int, int>, Case> cases[] = {
      {{1280, 720}, {320, 128, Rect(-160, -64, 320, 128), Rect(-320, 10 - 130, 320, 128)}},  // md
      {{800, 480}, {200, 80, Rect(-100, -40, 200, 80), Rect(-200, 10 - 82, 200, 80)}},        // ld
      {{1920, 1080}, {430, 172, Rect(-215, -86, 430, 172), Rect(-430, 10 - 174, 430, 172)}},  // hd
  };
  SuperAd* ad = create(Mode::Smart);
  for (const auto& [screen, c] : cases) {
    engine::core::Screen::setSize(screen.first, screen.second);
    EXPECT_EQ(ad->getAlignedRect(430, 172), c.aligned) << screen.first;
    EXPECT_EQ(ad->getAttachedRect(430, 172, Rect(0, 10, 50, 50)), c.attached) << screen.first;
  }
}

TEST_F(SuperAdTest, AlignmentPlacesTheLowerLeftCorner) {
  engine::core::Screen::setSize(1920, 1080);
  const std::pair<Align, Rect> cases[] = {
      {Align::Left, Rect(0, -5, 20, 10)},       {Align::Right, Rect(-20, -5, 20, 10)},
      {Align::Center, Rect(-10, -5, 20, 10)},   {Align::TopCenter, Rect(-10, -10, 20, 10)},
      {Align::TopLeft, Rect(0, -10, 20, 10)},   {Align::TopRight, Rect(-20, -10, 20, 10)},
      {Align::BottomCenter, Rect(-10, 0, 20, 10)}, {Align::BottomLeft, Rect(0, 0, 20, 10)},
      {Align::BottomRight, Rect(-20, 0, 20, 10)},
  };
  SuperAd* ad = create(Mode::Smart);
  for (const auto& [align, rect] : cases) {
    ad->Alignment = align;
    EXPECT_EQ(ad->getAlignedRect(20, 10), rect) << static_cast<int>(align);
  }
}

TEST_F(SuperAdTest, StartCorrectsModesThatCannotWork) {
  SuperAd* legacy = create(Mode::Legacy, Align::Left);
  SuperAd* unattached = create(Mode::SmartRefAlign);
  store_.setInt("GsSBL", 1);
  step();
  EXPECT_EQ(legacy->Alignment, Align::TopCenter);
  EXPECT_EQ(log_.count("[qxSuperAd]: Legacy ad can only be aligned to top center."), 1);
  EXPECT_EQ(unattached->AdMode, Mode::Smart);
  EXPECT_EQ(log_.count("[qxSuperAd]: You try to align the ad, but the ReferenceField is empty."), 1);
  EXPECT_EQ(legacy->useBackLink, 1);
  EXPECT_TRUE(legacy->loading) << "without a picture it starts loading";
}

TEST_F(SuperAdTest, TheFirstTapReportsAndOpensTheStoreChosenByTheBackLink) {
  game::ads::AdSettings settings = game::ads::AdSettings::current();
  settings.developerPageUrl = "https://store.example/dev";
  settings.alternativeStoreUrl = "https://other.example/dev";
  settings.webSiteUrl = "https://studio.example";
  adSettings_ = settings;  // for the runs below
  const std::pair<int, const char*> cases[] = {
      {0, "https://store.example/dev"}, {1, "https://other.example/dev"}, {2, "https://studio.example"}, {7, "https://studio.example"}};
  for (const auto& [backLink, url] : cases) {
    freshWorld();
    store_.setInt("GsSBL", backLink);
    SuperAd* ad = create(Mode::Smart);
    ad->laa = "http://127.0.0.1:9/stats";
    step();
    ad->createAdField(Image(430, 172));
    size_t opened = device_.openedUrls().size();
    releaseMouseAt({640, 360});
    releaseMouseAt({640, 360});
    ASSERT_EQ(device_.openedUrls().size(), opened + 1) << backLink;
    EXPECT_EQ(device_.openedUrls().back(), url);
    EXPECT_TRUE(ad->clicked);
    int reports = 0;
    for (const auto& go : world().objects()) reports += go->name() == "BackgroundRequest" ? 1 : 0;
    EXPECT_EQ(reports, 1) << "one tap report";
  }
}

TEST_F(SuperAdTest, EachModePutsThePictureInItsPlace) {
  auto* reference = GameObject::create("Reference")->addComponent<engine::gui::ScreenTexture>();
  reference->transform().setPosition({0.9f, 0.8f, 2.0f});
  reference->pixelInset = Rect(-50, -20, 100, 40);
  reference->color = {0.2f, 0.3f, 0.4f, 0.25f};
  engine::core::Screen::setSize(1920, 1080);

  SuperAd* attached = create(Mode::SmartRefAlign);
  attached->ReferenceField = reference;
  SuperAd* legacy = create(Mode::Legacy, Align::TopCenter);
  SuperAd* textureOnly = create(Mode::TextureOnly);
  step();
  for (SuperAd* ad : {attached, legacy, textureOnly}) ad->createAdField(Image(400, 100));
  step();

  ASSERT_TRUE(attached->displayTex);
  EXPECT_EQ(attached->displayTex->gameObject().name(), "sField");
  EXPECT_EQ(attached->displayTex->transform().position(), (engine::core::Vector3{0.9f, 0.8f, 2.0f}));
  EXPECT_EQ(attached->displayTex->pixelInset, Rect(-400, -20 - 102, 400, 100));
  EXPECT_EQ(attached->displayTex->color, reference->color) << "it fades with the reference";
  ASSERT_TRUE(legacy->displayTex);
  EXPECT_EQ(legacy->displayTex->transform().localPosition(), (engine::core::Vector3{0.5f, 0.95f, 1.0f}));
  EXPECT_EQ(legacy->displayTex->pixelInset, Rect(-200, -100, 400, 100));
  EXPECT_FALSE(textureOnly->displayTex);
  ASSERT_TRUE(textureOnly->deliveredTexture);
  EXPECT_EQ(textureOnly->deliveredTexture->width(), 400);
  EXPECT_EQ(textureOnly->transform().childCount(), 0u);
}

TEST_F(SuperAdTest, PlaceholderStripSpansTheScreenAtTheClassHeight) {
  const std::pair<std::pair<int, int>, int> cases[] = {{{800, 480}, 48}, {{1280, 800}, 66}, {{1920, 1080}, 100}};
  for (const auto& [screen, height] : cases) {
    freshWorld();
    engine::core::Screen::setSize(screen.first, screen.second);
    auto* go = GameObject::create("Strip");
    go->addComponent<engine::gui::ScreenTexture>();
    go->addComponent<TempAdController>();
    step();
    auto* tex = go->getComponent<engine::gui::ScreenTexture>();
    EXPECT_EQ(tex->pixelInset, Rect(0, 0, static_cast<float>(screen.first), static_cast<float>(height)));
    EXPECT_EQ(go->transform().position(), (engine::core::Vector3{0, 0, 100}));
    GameObject* info = GameObject::find("Strip/adInfo");
    ASSERT_NE(info, nullptr);
    auto* text = info->getComponent<engine::gui::ScreenText>();
    EXPECT_EQ(text->text, "Ad-Size in width*height: " + std::to_string(screen.first) + "px X " + std::to_string(height) + "px");
    EXPECT_EQ(text->fontSize, height / 2);
    EXPECT_EQ(text->anchor, engine::gui::TextAnchor::LowerLeft);
  }
}

}  // namespace
