// The usage reports of a run reach the server the command line names, with the query strings of
// the mission reports; without the option nothing is sent.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

// Runs the real executable as a child process against an HTTP server inside the test, which
// records each request to /stats in order of arrival. The handler runs on the server's threads
// while the test body reads the list, so both go through `mutex_`.
class UsageReportsRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/stats", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      // The target holds the path together with its query string, which is what the tests compare.
      received_.push_back(req.target);
      res.set_content("ok", "text/plain");
    });
    // Binding before the thread starts makes the port known by the time a test builds its address.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  void TearDown() override {
    // `listen_after_bind` returns only once the server is stopped, so joining first would hang.
    server_.stop();
    thread_.join();
  }
  int run(const std::string& args) {
    const std::string command = std::string(PARKING_EXECUTABLE) + " " + args + " >/dev/null 2>&1";
    // Blocks until the child has exited; a child that did not exit normally gives -1, which
    // matches no expected status.
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::vector<std::string> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<std::string> received_;
};

TEST_F(UsageReportsRunTest, AWonMissionReportsItsStartAndItsWin) {
  parking::testing::TempFolder temp;
  const std::string base = "http://127.0.0.1:" + std::to_string(port_) + "/stats";
  ASSERT_EQ(run("--headless --car 1 --theme 0 --mission 1 --autopilot --usage-reports " + base + " --data-dir " +
                temp.path().string()),
            0);
  // Read straight after the child's exit, so both reports must have arrived by then; comparing
  // whole vectors also catches a duplicate or a swapped order.
  const std::vector<std::string> got = received();
  const std::vector<std::string> expected = {"/stats?t=l&g=kf7m&c=1&w=0&l=1&s=Start",
                                             "/stats?t=l&g=kf7m&c=1&w=0&l=1&s=Success"};
  EXPECT_EQ(got, expected);
}

TEST_F(UsageReportsRunTest, WithoutTheOptionNothingIsSentAndABadAddressIsAUsageError) {
  parking::testing::TempFolder temp;
  const std::string data = " --data-dir " + temp.path().string();
  ASSERT_EQ(run("--headless --car 1 --mission 1 --frames 200" + data), 0);
  EXPECT_TRUE(received().empty());
  // One wrong scheme, one missing scheme and one address that already carries a query.
  for (const char* bad : {"ftp://127.0.0.1/x", "127.0.0.1/stats", "http://127.0.0.1/stats?x=1"}) {
    // The single quotes keep the shell from treating the '?' as a file name pattern.
    EXPECT_EQ(run(std::string("--headless --frames 1 --usage-reports '") + bad + "'" + data), 2) << bad;
  }
}

}  // namespace
