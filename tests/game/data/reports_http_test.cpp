// Usage reports as a real HTTP server on 127.0.0.1 receives them, also across a scene change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data_fixture.h"
#include "engine/platform/curl_http_client.h"
#include "engine/scene/scene_manager.h"

namespace {

using engine::core::GameObject;
using engine::scene::SceneManager;
using game::data::ActionName;
using game::data::IO;
using game::data::LevelLogState;

// The server answers on threads of its own while the test runs frames on the main thread.
// received_ is the data they share, and both sides take mutex_ for it.
class ReportsHttpTest : public parking::testing::DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    server_.Get("/stats", [this](const httplib::Request& req, httplib::Response& res) {
      // Answer late enough that a transfer is still running when the scene changes.
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      // Locked only after the sleep, so a slow answer doesn't hold up received() on the main
      // thread.
      std::lock_guard lock(mutex_);
      // The target is the path with its query, so the tests check the order of the parameters as
      // well as their values.
      received_.push_back(req.target);
      res.set_content("ok", "text/plain");
    });
    server_.set_keep_alive_max_count(1);  // no idle connections to wait for when the server stops
    // Binding before the thread starts makes the port known for base_, and the system can already
    // queue connections before the server loop runs.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    base_ = "http://127.0.0.1:" + std::to_string(port_) + "/stats";
  }
  void configure(engine::runtime::RuntimeOptions& options) override {
    DataFixture::configure(options);
    options.http = parking::testing::borrowed(client_);
  }
  void TearDown() override {
    DataFixture::TearDown();
    // listen_after_bind returns only once the server is stopped, so a join before this would wait
    // forever. The thread isn't joinable when SetUp ended early at the port check.
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  std::vector<std::string> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  int requestObjects() {
    int n = 0;
    for (const auto& go : world().objects()) n += go->name() == "BackgroundRequest" ? 1 : 0;
    return n;
  }
  // Runs frames until `done` holds; false after 10 s of waiting on the network.
  bool stepUntil(const std::function<bool()>& done) {
    // Real time, not frames: the transfer runs over a real socket and takes as long as it takes,
    // however many frames pass.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::string base_;
  std::mutex mutex_;
  std::vector<std::string> received_;
  engine::platform::CurlHttpClient client_;
};

TEST_F(ReportsHttpTest, MissionAndTapReportsArriveAndTheirObjectsGo) {
  IO::State::setLoadCar(1);
  IO::State::setLoadTheme(0);
  IO::State::setLoadMission(3);
  IO::LogLevelStatus(base_, LevelLogState::Start);
  IO::LogActionCall(base_, ActionName::AdImage);
  // Both objects exist as soon as the calls return, before any frame has run.
  EXPECT_EQ(requestObjects(), 2);

  ASSERT_TRUE(stepUntil([&] { return received().size() == 2; }));
  // The two transfers overlap and may arrive in either order.
  EXPECT_THAT(received(), ::testing::UnorderedElementsAre("/stats?t=l&g=kf7m&c=1&w=0&l=3&s=Start",
                                                          "/stats?t=a&g=kf7m&a=1"));
  // A separate wait, because the server notes a request before its answer is back at the client,
  // so the object can still be there for some frames.
  ASSERT_TRUE(stepUntil([&] { return requestObjects() == 0; }));
}

TEST_F(ReportsHttpTest, ReportSentJustBeforeASceneChangeStillArrives) {
  SceneManager::registerBuilder("report_scene", [] { GameObject::create("_logic"); });
  ASSERT_TRUE(SceneManager::loadSceneNow("report_scene"));
  IO::State::setLoadCar(3);
  IO::State::setLoadTheme(1);
  IO::State::setLoadMission(4);

  IO::LogLevelStatus(base_, LevelLogState::RestartOnFail);
  // No frame runs between the report and this load, so the first request is still unfinished when
  // its scene is replaced.
  ASSERT_TRUE(SceneManager::loadSceneNow("report_scene"));
  IO::LogLevelStatus(base_, LevelLogState::Start);
  EXPECT_EQ(requestObjects(), 2) << "the first request object outlived the scene change";

  ASSERT_TRUE(stepUntil([&] { return received().size() == 2; }));
  EXPECT_THAT(received(), ::testing::UnorderedElementsAre("/stats?t=l&g=kf7m&c=3&w=1&l=4&s=RestartOnFail",
                                                          "/stats?t=l&g=kf7m&c=3&w=1&l=4&s=Start"));
  ASSERT_TRUE(stepUntil([&] { return requestObjects() == 0; }));
  // Only the request objects have gone; the new scene's own object is untouched.
  EXPECT_NE(world().find("_logic"), nullptr);
}

}  // namespace
