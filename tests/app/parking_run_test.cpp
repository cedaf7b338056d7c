// The `parking` executable as tests and tools call it: usage errors say what is wrong and exit 2,
// and an autopilot run plays its mission, prints the result as its last line and stores the win
// as a player's win is stored.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

struct RunResult {
  int status = -1;
  std::string output;  // stdout only
};

// `withErrors`: stderr is read too.
RunResult runParking(const std::string& args, bool withErrors = false) {
  RunResult run;
  std::string command = std::string(PARKING_EXECUTABLE) + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

std::string lastLine(const std::string& text) {
  std::istringstream in(text);
  std::string line, last;
  while (std::getline(in, line)) {
    if (!line.empty()) last = line;
  }
  return last;
}

TEST(ParkingRunTest, UsageErrorsExitWithTwo) {
  parking::testing::TempFolder temp;
  const std::string data = " --headless --frames 1 --data-dir " + temp.path().string();
  for (const char* args : {"--mission 19", "--theme 1 --mission 7", "--car 0", "--car 7", "--difficulty 3",
                           "--size 10x10", "--size wide", "--frames 0", "--scene nowhere", "--no-such-option"}) {
    EXPECT_EQ(runParking(std::string(args) + data).status, 2) << args;
  }
}

// Arguments a hostile user may pass: a scene outside the content folders and an input script that
// never ends are refused with a reason instead of being opened or read without end.
TEST(ParkingRunTest, HostileFileArgumentsAreRefusedWithAReason) {
  parking::testing::TempFolder temp;
  std::ofstream(temp / "outside.json") << R"({"objects": [{"name": "Outside"}]})";
  std::string climbing;
  for (int i = 0; i < 32; ++i) climbing += "../";
  climbing += (temp / "outside").string().substr(1);
  const std::string data = " --headless --frames 1 --data-dir " + temp.path().string();
  struct Case {
    std::string args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"--scene " + climbing, 2, "steps out with '..'"},
      {"--scene " + (temp / "outside").string(), 2, "is absolute"},
      {"--input-script /dev/zero", 1, "/dev/zero: larger than the limit"},
  };
  for (const Case& c : cases) {
    RunResult run = runParking(c.args + data, true);
    EXPECT_EQ(run.status, c.status) << c.args << ": " << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << ": " << run.output;
  }
}

TEST(ParkingRunTest, AutopilotWinsTheFirstMissionAndStoresItsRank) {
  parking::testing::TempFolder temp;
  const std::string data = " --data-dir " + temp.path().string();
  RunResult run = runParking("--headless --car 1 --theme 0 --mission 1 --difficulty 1 --autopilot" + data);
  ASSERT_EQ(run.status, 0) << run.output;
  std::string last = lastLine(run.output);
  int rankValue = 0, lives = 0;
  float seconds = 0;
  char tail = 0;
  ASSERT_EQ(std::sscanf(last.c_str(), "result: won rank=%d lives=%d time=%f%c", &rankValue, &lives, &seconds, &tail), 3)
      << last;
  EXPECT_TRUE(rankValue >= 1 && rankValue <= 4) << last;
  EXPECT_GT(seconds, 0.0f);

  RunResult rank = runParking("prefs" + data + " get Common_0_1");
  EXPECT_EQ(rank.status, 0);
  EXPECT_EQ(lastLine(rank.output), std::to_string(rankValue));
  RunResult difficulty = runParking("prefs" + data + " get Common_0_1_d");
  EXPECT_EQ(difficulty.status, 0);
  EXPECT_EQ(lastLine(difficulty.output), "1");
}

}  // namespace
