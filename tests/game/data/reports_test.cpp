// Usage reports through request objects that outlive scene changes, and the consent flag.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data_fixture.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/platform/http_client.h"
#include "game/data/data_types.h"
#include "game/data/background_request.h"

namespace {

using engine::core::GameObject;
using engine::core::LogCapture;
using engine::platform::HttpClient;
using engine::platform::HttpOptions;
using engine::platform::HttpRequest;
using game::data::ActionName;
using game::data::IO;
using game::data::LevelLogState;
using game::data::BackgroundRequest;

// Keeps every request open until the test completes it.
class HeldHttpClient final : public HttpClient {
 public:
  // Hands the same request to the caller and to `requests`, so a test can read its URL and end the
  // transfer by hand with complete().
  std::shared_ptr<HttpRequest> get(std::string url, HttpOptions) override {
    requests.push_back(std::make_shared<HttpRequest>(std::move(url)));
    return requests.back();
  }
  std::vector<std::shared_ptr<HttpRequest>> requests;
};

class ReportsTest : public parking::testing::DataFixture {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override {
    DataFixture::configure(options);
    // Set after the base call, so nothing DataFixture puts into `options.http` can replace the
    // held client.
    options.http = parking::testing::borrowed(http_);
  }
  // Counts by object name, which is the one BackgroundRequest::Create gives its objects; "Ping"
  // and "Idle" in the placed-object test would not be counted.
  int requestObjects() {
    int n = 0;
    for (const auto& go : world().objects()) n += go->name() == "BackgroundRequest" ? 1 : 0;
    return n;
  }

  HeldHttpClient http_;
};

TEST_F(ReportsTest, EmptyBaseAddressSendsNothing) {
  IO::LogLevelStatus("", LevelLogState::Start);
  IO::LogActionCall("", ActionName::MoreGamesButton);
  // Two frames pass first, so an object or a send put off to a later frame would show up as well.
  step(2);
  EXPECT_TRUE(world().objects().empty());
  EXPECT_TRUE(http_.requests.empty());
}

TEST_F(ReportsTest, MissionReportNamesTheSelectionAndTheState) {
  struct Row {
    LevelLogState state;
    const char* name;
  };
  const Row rows[] = {{LevelLogState::Start, "Start"},
                      {LevelLogState::Success, "Success"},
                      {LevelLogState::Fail, "Fail"},
                      {LevelLogState::Cancel, "Cancel"},
                      {LevelLogState::RestartOnPause, "RestartOnPause"},
                      {LevelLogState::RestartOnFail, "RestartOnFail"},
                      {LevelLogState::RestartOnSuccess, "RestartOnSuccess"}};
  IO::State::setLoadCar(6);
  IO::State::setLoadTheme(1);
  IO::State::setLoadMission(12);
  for (const Row& r : rows) IO::LogLevelStatus("http://stats.test/l", r.state);
  // No frame has run since the calls, so each report must be sent inside its own call. The
  // assertion also keeps the loop below from indexing past the list.
  ASSERT_EQ(http_.requests.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    // The stored selection goes into the address unchanged: car 6, theme 1 and mission 12 give
    // `c=6&w=1&l=12`, and the first row ends in `s=Start`.
    EXPECT_EQ(http_.requests[i]->url(), std::string("http://stats.test/l?t=l&g=kf7m&c=6&w=1&l=12&s=") + rows[i].name);
  }
}

// The action travels as its enumerator's number (0, 1 and 2 here), so reordering ActionName
// changes what is reported.
TEST_F(ReportsTest, TapReportNamesTheActionByNumber) {
  IO::LogActionCall("http://stats.test/a", ActionName::MoreGamesButton);
  IO::LogActionCall("http://stats.test/a", ActionName::AdImage);
  IO::LogActionCall("http://stats.test/a", ActionName::Fasche);
  ASSERT_EQ(http_.requests.size(), 3u);
  EXPECT_EQ(http_.requests[0]->url(), "http://stats.test/a?t=a&g=kf7m&a=0");
  EXPECT_EQ(http_.requests[1]->url(), "http://stats.test/a?t=a&g=kf7m&a=1");
  EXPECT_EQ(http_.requests[2]->url(), "http://stats.test/a?t=a&g=kf7m&a=2");
}

TEST_F(ReportsTest, RequestObjectGoesOneSecondAfterTheTransferEndedAndReleasesIt) {
  BackgroundRequest* made = BackgroundRequest::Create("http://stats.test/x");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "BackgroundRequest");
  EXPECT_TRUE(made->gameObject().keptAcrossScenes());
  ASSERT_EQ(http_.requests.size(), 1u);

  // Three seconds is well past the one-second delay, so a timer counting from creation instead of
  // from the end of the transfer would fail here.
  runFor(3.0f);
  EXPECT_EQ(requestObjects(), 1) << "waits for the transfer however long it takes";
  http_.requests[0]->complete(false, 0, {}, "connection refused");  // failures end it the same way
  runFor(0.9f);
  EXPECT_EQ(requestObjects(), 1);
  // 0.9 s plus 0.2 s puts the clock at 1.1 s after the end: the object was still there before the
  // one-second mark and is gone after it.
  runFor(0.2f);
  EXPECT_EQ(requestObjects(), 0);
  // The client's own list holds one reference, so a count of 1 means no other owner is left.
  EXPECT_EQ(http_.requests[0].use_count(), 1) << "the request object let go of the transfer";
}

TEST_F(ReportsTest, RequestObjectSurvivesASceneUnload) {
  GameObject::create("SceneThing");
  IO::LogLevelStatus("http://stats.test/l", LevelLogState::RestartOnFail);
  // "SceneThing" is the control: its disappearance shows that the unload really cleared the scene,
  // which gives the request object's survival its meaning.
  world().unloadScene();
  EXPECT_EQ(world().find("SceneThing"), nullptr);
  ASSERT_EQ(requestObjects(), 1);
  // The transfer is completed only after the unload, so the surviving object must still notice the
  // end and remove itself.
  http_.requests[0]->complete(true, 200, "ok", {});
  runFor(1.1f);
  EXPECT_EQ(requestObjects(), 0);
}

TEST_F(ReportsTest, RequestPlacedInASceneSendsItsUrlWhenItStarts) {
  // The component is looked up by its registered name, which differs from the C++ class name;
  // `URL` has to be a registered field too.
  const auto* type = engine::core::ComponentRegistry::instance().find("qxBackgroundRequest");
  ASSERT_NE(type, nullptr);
  ASSERT_NE(type->findField("URL"), nullptr);

  GameObject* placed = GameObject::create("Ping");
  // The address is set before the first frame because the component reads it when it starts.
  static_cast<BackgroundRequest*>(type->addTo(*placed))->URL = "http://stats.test/ping";
  GameObject* idle = GameObject::create("Idle");
  type->addTo(*idle);
  step(1);
  // Two components started but only the one with an address sent something, and below only its
  // object is marked to outlive the scene.
  ASSERT_EQ(http_.requests.size(), 1u);
  EXPECT_EQ(http_.requests[0]->url(), "http://stats.test/ping");
  EXPECT_TRUE(placed->keptAcrossScenes());
  EXPECT_FALSE(idle->keptAcrossScenes());

  http_.requests[0]->complete(true, 200, {}, {});
  runFor(1.1f);
  EXPECT_EQ(world().find("Ping"), nullptr);
  EXPECT_NE(world().find("Idle"), nullptr) << "an object without an address stays idle";
}

// The log counts add up over the whole test, so each expected number includes the earlier calls.
TEST_F(ReportsTest, ConsentFlag) {
  LogCapture log;
  EXPECT_FALSE(IO::PolicyConsented());
  EXPECT_EQ(log.count("[PolicyConsent]: Request: State<Required>"), 1);

  IO::setPolicyConsented(true);
  EXPECT_EQ(log.count("[PolicyConsent]: Consent given and stored on device."), 1);
  EXPECT_TRUE(store_.hasKey("sysConsent"));
  // Consent is stored as the value 0: the presence of the key is what counts, not its value.
  EXPECT_EQ(store_.getInt("sysConsent", -1), 0);
  EXPECT_TRUE(IO::PolicyConsented());
  EXPECT_TRUE(IO::PolicyConsented());
  EXPECT_EQ(log.count("[PolicyConsent]: Request: State<Accepted>"), 2);

  IO::setPolicyConsented(false);
  EXPECT_EQ(log.count("[PolicyConsent]: Consent revoked and removed from device!"), 1);
  EXPECT_FALSE(store_.hasKey("sysConsent"));
  // A second revocation finds no key and takes the other branch, with its own message and no
  // change to the store.
  IO::setPolicyConsented(false);
  EXPECT_EQ(log.count("[PolicyConsent]: Try to revoke consent but there is no consent stored on this device!"), 1);
  EXPECT_FALSE(store_.hasKey("sysConsent"));
  // One Required, one given, two Accepted, one revoked and one failed revocation make six, so no
  // call logs anything extra.
  EXPECT_EQ(log.lines().size(), 6u);
}

}  // namespace
