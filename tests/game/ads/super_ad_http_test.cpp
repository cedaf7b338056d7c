// The promotion picture against an ad service on 127.0.0.1: the query, the cache and the
// download, as the component goes through them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "ads_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/curl_http_client.h"
#include "game/ads/ad_cache.h"
#include "game/ads/qx_super_ad.h"

namespace {

namespace fs = std::filesystem;
using engine::core::GameObject;
using engine::platform::Image;
using game::ads::qxSuperAd;

Image picture(int w, int h, uint8_t shade) {
  Image image(w, h);
  image.fill({shade, shade, shade, 255});
  return image;
}

class SuperAdHttpTest : public parking::testing::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    engine::core::Screen::setSize(1920, 1080);  // "hd": pictures keep their size
    server_.Get("/query", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++hits_["/query"];
      if (answer_.empty()) {
        res.status = 503;
      } else {
        res.set_content(answer_ + "\n", "text/plain");
      }
    });
    server_.Get(R"(/pics/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++hits_[req.path];
      targets_.push_back(req.target);
      auto bytes = picture(430, 172, 230).encodeJpeg(90);
      res.set_content(std::string(bytes.value().begin(), bytes.value().end()), "image/jpeg");
    });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    engine::platform::HttpClient::setCurrent(&client_);
  }
  void TearDown() override {
    AdsFixture::TearDown();
    engine::platform::HttpClient::setCurrent(nullptr);
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  qxSuperAd* create() {
    auto* go = GameObject::create("SuperAd");
    go->transform().setPosition({0.5f, 0.5f, 0.0f});
    auto* ad = go->addComponent<qxSuperAd>();
    ad->AdMode = qxSuperAd::SuperAdModes::Smart;
    ad->aa = base() + "/query";
    ad->aar = base() + "/pics/";
    return ad;
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void answer(std::string name) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(name);
  }
  int hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }
  // Runs frames until `done` holds; false after 10 s of waiting on the network.
  bool stepUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  std::vector<std::string> folderFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::string answer_;
  std::map<std::string, int> hits_;
  std::vector<std::string> targets_;  // as sent, before the server decodes them
  engine::platform::CurlHttpClient client_;
};

TEST_F(SuperAdHttpTest, ANewVersionIsDownloadedShownAndReplacesTheOlderFile) {
  ASSERT_TRUE(picture(430, 172, 20).writeFile(folder_ / "ab12b.jpg"));
  answer("qxha_ab12c.jpg");
  qxSuperAd* ad = create();
  ASSERT_TRUE(stepUntil([&] { return static_cast<bool>(ad->displayTex); }));
  EXPECT_EQ(hits("/pics/qxha_ab12c.jpg"), 1);
  EXPECT_EQ(ad->displayTex->texture->width(), 430);
  EXPECT_THAT(folderFiles(), ::testing::ElementsAre("ab12c.jpg"));
}

TEST_F(SuperAdHttpTest, ACachedPictureIsShownWithoutADownload) {
  ASSERT_TRUE(picture(430, 172, 20).writeFile(folder_ / "ab12c.jpg"));
  answer("qxha_ab12c.jpg");
  qxSuperAd* ad = create();
  ASSERT_TRUE(stepUntil([&] { return static_cast<bool>(ad->displayTex); }));
  EXPECT_EQ(hits("/query"), 1);
  EXPECT_EQ(hits("/pics/qxha_ab12c.jpg"), 0);
  EXPECT_LT(ad->displayTex->texture->pixel(3, 3).r, 0.2f) << "the cached picture";
}

TEST_F(SuperAdHttpTest, ANameWithoutTheMarkerIsShownButNeverCached) {
  answer("promo_ab12c.jpg");
  qxSuperAd* ad = create();
  ASSERT_TRUE(stepUntil([&] { return static_cast<bool>(ad->displayTex); }));
  EXPECT_EQ(hits("/pics/promo_ab12c.jpg"), 1);
  EXPECT_TRUE(folderFiles().empty());
}

TEST_F(SuperAdHttpTest, AFailedQueryIsAskedAgainAfterThePause) {
  qxSuperAd* ad = create();
  ASSERT_TRUE(stepUntil([&] { return hits("/query") == 1; }));
  runFor(qxSuperAd::kRetryPause - 0.5f, 0.25f);
  EXPECT_EQ(hits("/query"), 1);
  answer("qxha_ab12c.jpg");
  ASSERT_TRUE(stepUntil([&] { return static_cast<bool>(ad->displayTex); }));
  EXPECT_EQ(hits("/query"), 2);
  EXPECT_THAT(folderFiles(), ::testing::ElementsAre("ab12c.jpg"));
}

TEST_F(SuperAdHttpTest, AHostileNameStaysBelowTheBaseAddressAndOutOfTheFolder) {
  answer("qxha_../x1234.jpg?a=b#c");
  create();
  ASSERT_TRUE(stepUntil([&] {
    std::lock_guard lock(mutex_);
    for (const auto& [path, n] : hits_) {
      if (path.rfind("/pics/", 0) == 0) return true;
    }
    return false;
  }));
  std::lock_guard lock(mutex_);
  EXPECT_EQ(hits_.count("/pics/qxha_../x1234.jpg?a=b#c"), 1u) << "the whole name reached the server as a path";
  EXPECT_FALSE(fs::exists(folder_.parent_path() / "x1234.jpg"));
}

TEST_F(SuperAdHttpTest, AServerNameWithSlashesOrDotsIsOnePathSegmentBelowTheBase) {
  for (const char* name : {"../../qxha_ab12c.jpg", "..", "sub/dir/qxha_ab12d.jpg", "./qxha_ab12e.jpg"}) {
    SCOPED_TRACE(name);
    {
      std::lock_guard lock(mutex_);
      targets_.clear();
    }
    answer(name);
    auto* ad = create();
    ASSERT_TRUE(stepUntil([&] {
      std::lock_guard lock(mutex_);
      return !targets_.empty();
    }));
    std::lock_guard lock(mutex_);
    const std::string& target = targets_.front();
    ASSERT_EQ(target.rfind("/pics/", 0), 0u) << target;
    EXPECT_EQ(target.find('/', 6), std::string::npos) << target;
    EXPECT_NE(target.substr(6), "..") << target;
    engine::core::destroy(&ad->gameObject());
  }
}

TEST_F(SuperAdHttpTest, AnOverlongNameIsNotRequested) {
  answer("qxha_" + std::string(400, 'a') + ".jpg");
  create();
  ASSERT_TRUE(stepUntil([&] { return hits("/query") >= 1; }));
  step(30);
  std::lock_guard lock(mutex_);
  EXPECT_TRUE(targets_.empty());
  EXPECT_TRUE(log_.contains("picture name of 413 bytes"));
}

}  // namespace
