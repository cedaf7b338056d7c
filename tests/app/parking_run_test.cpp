// The `parking` executable as tests and tools call it: usage errors say what is wrong and exit 2,
// and an autopilot run plays its mission, prints the result as its last line and stores the win
// as a player's win is stored.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/temp_folder.h"

namespace {

struct RunResult {
  int status = -1;
  std::string output;  // stdout only
};

// `errors`: what to do with stderr ("2>/dev/null", or "2>&1" to read it with stdout).
RunResult runParking(const std::string& args, const std::string& errors = "2>/dev/null") {
  RunResult run;
  std::string command = std::string(PARKING_EXECUTABLE) + " " + args + " " + errors;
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

// Numbers that parse but make no sense end the run at once with a short message naming the option,
// instead of running forever or printing the type's range.
TEST(ParkingRunTest, RunLengthsOutsideTheirRangeAreUsageErrors) {
  parking::testing::TempFolder temp;
  const std::string data = " --headless --data-dir " + temp.path().string();
  for (const char* args : {"--seconds nan", "--seconds 1e300", "--seconds inf", "--seconds -1", "--seconds 0",
                           "--frames 0", "--frames -5", "--frames 99999999999", "--frames 1 --seconds 1"}) {
    SCOPED_TRACE(args);
    RunResult run = runParking(std::string(args) + data, "2>&1");
    EXPECT_EQ(run.status, 2);
    EXPECT_LT(run.output.size(), 400u) << run.output;
    EXPECT_NE(run.output.find(std::string(args).substr(0, 8)), std::string::npos) << run.output;
  }
  EXPECT_EQ(runParking("--seconds 0.001" + data).status, 0) << "a short run still makes its one frame";
}

// A mission scene whose track has no zones: the real first mission with its zones taken out.
TEST(ParkingRunTest, AMissionThatCannotStartExitsWithOneAndStoresNothing) {
  const std::filesystem::path scenes = std::filesystem::path(PARKING_GENERATED_CONTENT_DIR) / "Scenes";
  std::ifstream in(scenes / "Carpark_Common.json");
  ASSERT_TRUE(in) << "the generated mission scenes are missing";
  nlohmann::json scene = nlohmann::json::parse(in);
  std::function<void(nlohmann::json&)> dropZones = [&](nlohmann::json& object) {
    auto& children = object["children"];
    for (auto it = children.begin(); it != children.end();) {
      bool zone = false;
      for (const auto& c : (*it)["components"]) zone = zone || c.value("type", "") == "ZoneID";
      if (zone) {
        it = children.erase(it);
      } else {
        dropZones(*it);
        ++it;
      }
    }
  };
  for (auto& object : scene["objects"]) dropZones(object);
  const std::string name = "Carpark_Common_without_zones_" + std::to_string(::getpid());
  const std::filesystem::path file = scenes / (name + ".json");
  std::ofstream(file) << scene.dump();

  parking::testing::TempFolder temp;
  const std::string data = " --data-dir " + temp.path().string();
  RunResult run = runParking("--headless --autopilot --scene " + name + data, "2>&1");
  std::filesystem::remove(file);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("the mission cannot start: the track has no zones"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("result: won"), std::string::npos) << run.output;
  RunResult rank = runParking("prefs" + data + " get Common_0_1");
  EXPECT_TRUE(rank.status != 0 || lastLine(rank.output) == "0") << rank.output;
}

// The first run is stopped right after it starts, a second one plays the same mission to its end,
// then the first one goes on: the store keeps the better of the two ranks with its difficulty.
TEST(ParkingRunTest, TwoRunsOnOneFolderKeepTheBetterRank) {
  parking::testing::TempFolder temp;
  const std::string folder = temp.path().string();
  const std::string mission = " --headless --car 1 --theme 0 --mission 3 --autopilot --data-dir " + folder;
  const std::string firstOut = folder + "/first.out";
  // The folder has its store already, as after any earlier game: opening it takes no lock.
  ASSERT_EQ(runParking("prefs --data-dir " + folder + " set _io_set_Music 1").status, 0);
  pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    std::string command = "exec " + std::string(PARKING_EXECUTABLE) + mission + " --difficulty 2 > " + firstOut + " 2>/dev/null";
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Started: its first frame is committing to the store's log, so its values are loaded; a moment
  // later the commit is over (a run stopped inside a commit keeps every other run from writing).
  const std::filesystem::path wal = temp.path() / "prefs.sqlite-wal";
  auto started = [&] {
    std::error_code ec;
    auto size = std::filesystem::file_size(wal, ec);
    return !ec && size > 0;
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!started()) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the first run never committed";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(kill(first, SIGSTOP), 0);

  RunResult second = runParking(mission + " --difficulty 1", "2>&1");
  ASSERT_EQ(kill(first, SIGCONT), 0);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  ASSERT_EQ(second.status, 0) << second.output;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  auto rankOf = [](const std::string& line) {
    int rank = 0;
    return std::sscanf(line.c_str(), "result: won rank=%d", &rank) == 1 ? rank : 0;
  };
  std::ifstream out(firstOut);
  std::string firstOutput((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  const int firstRank = rankOf(lastLine(firstOutput));  // 0 when the hard run failed
  const int secondRank = rankOf(lastLine(second.output));
  ASSERT_GT(secondRank, 0) << second.output;
  const int best = std::max(firstRank, secondRank);
  const int bestDifficulty = firstRank >= secondRank ? 2 : 1;
  const std::string data = " --data-dir " + folder;
  EXPECT_EQ(lastLine(runParking("prefs" + data + " get Common_0_3").output), std::to_string(best))
      << "first run: " << firstRank << ", second run: " << secondRank;
  EXPECT_EQ(lastLine(runParking("prefs" + data + " get Common_0_3_d").output), std::to_string(bestDifficulty));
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
    RunResult run = runParking(c.args + data, "2>&1");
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

// A data folder on a small file system that fills up during the run: the win cannot be stored, so
// the run says so on stderr, prints no result and exits 1. Needs the right to mount a tmpfs.
TEST(ParkingRunTest, AWinThatCannotBeSavedIsNotReportedAndExitsWithOne) {
  parking::testing::TempFolder temp;
  const std::filesystem::path disk = temp.path() / "disk";
  std::filesystem::create_directory(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  struct Unmount {
    std::filesystem::path at;
    ~Unmount() { ::umount(at.c_str()); }
  } unmount{disk};
  const std::string data = " --data-dir " + disk.string();
  ASSERT_EQ(runParking("prefs" + data + " set _io_set_Music 1").status, 0);
  // Room for the store's shared index, none for what the run commits.
  struct statvfs fs {};
  ASSERT_EQ(::statvfs(disk.c_str(), &fs), 0);
  const uintmax_t room = static_cast<uintmax_t>(fs.f_bavail) * fs.f_frsize;
  ASSERT_GT(room, 40u * 1024u);
  std::ofstream(disk / "filler", std::ios::binary) << std::string(room - 40 * 1024, '\0');

  RunResult run = runParking("--headless --car 1 --theme 0 --mission 1 --autopilot" + data, "2>&1");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_EQ(run.output.find("result: won"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("parking: cannot save the progress to " + (disk / "prefs.sqlite").string()),
            std::string::npos)
      << run.output;
}

}  // namespace

// A run without a scene or a mission starts where a player's launch does: the start-up scene
// restores the factory defaults of a first start and stores the store link, and asks nothing
// of the privacy dialog yet.
TEST(ParkingRunTest, APlainRunStartsInTheStartUpScene) {
  parking::testing::TempFolder temp;
  const std::string data = " --data-dir " + temp.path().string();
  RunResult run = runParking("--headless --frames 30" + data, "2>&1");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string keys = runParking("prefs" + data + " list").output;
  EXPECT_NE(keys.find("_io_set_Music 1\n"), std::string::npos) << keys;
  EXPECT_NE(keys.find("GsSBL 0\n"), std::string::npos) << keys;
  EXPECT_NE(keys.find("sys_patched_2 0\n"), std::string::npos) << keys;
  EXPECT_EQ(keys.find("FirstStart"), std::string::npos) << "only agreeing in the dialog writes it\n" << keys;
}

// A direct mission run passes the launch's steps first, as a player's launch would, and counts
// as the launch after the first: the next direct run keeps what the first one stored.
TEST(ParkingRunTest, ADirectRunPassesTheLaunchStepsOnce) {
  parking::testing::TempFolder temp;
  const std::string data = " --data-dir " + temp.path().string();
  RunResult first = runParking("--headless --car 1 --theme 0 --mission 1 --frames 5" + data, "2>&1");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("First-Start detected: Restoring to factory defaults."), std::string::npos)
      << first.output;
  std::string keys = runParking("prefs" + data + " list").output;
  EXPECT_NE(keys.find("_io_set_Music 1\n"), std::string::npos) << keys;
  EXPECT_NE(keys.find("sys_patched_1 0\n"), std::string::npos) << keys;
  EXPECT_NE(keys.find("FirstStart 1\n"), std::string::npos) << keys;

  ASSERT_EQ(runParking("prefs" + data + " set Common_0_1 3").status, 0);
  RunResult second = runParking("--headless --car 1 --theme 0 --mission 2 --frames 5" + data, "2>&1");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(second.output.find("First-Start detected"), std::string::npos) << second.output;
  EXPECT_EQ(second.output.find("[SysPatch2]"), std::string::npos) << second.output;
  EXPECT_EQ(lastLine(runParking("prefs" + data + " get Common_0_1").output), "3");
}

// Agreeing in the privacy dialog of a first launch (a tap on "agree" once the dialog has faded
// in) is kept: the desktop's consent service remembers the answer in the data folder, and the
// next launch finds the consent stored.
TEST(ParkingRunTest, AgreeingInThePrivacyDialogIsKeptForTheNextLaunch) {
  parking::testing::TempFolder temp;
  const std::string data = " --data-dir " + temp.path().string();
  const std::filesystem::path script = temp.path() / "agree.txt";
  std::ofstream(script) << "6.0 mouse_down 0 1100 60\n6.05 mouse_up 0 1100 60\n";
  RunResult first = runParking("--headless --frames 700 --input-script " + script.string() + data, "2>&1");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("[PolicyConsent]: Consent given and stored on device."), std::string::npos)
      << first.output;
  std::string keys = runParking("prefs" + data + " list").output;
  EXPECT_NE(keys.find("FirstStart 1\n"), std::string::npos) << keys;
  EXPECT_NE(keys.find("sysConsent 0\n"), std::string::npos) << keys;
  std::ifstream answer(temp.path() / "ad_consent");
  std::string personalized, underAge;
  answer >> personalized >> underAge;
  EXPECT_EQ(personalized + underAge, "10");

  RunResult second = runParking("--headless --frames 400" + data, "2>&1");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(second.output.find("First-Start detected"), std::string::npos) << second.output;
  EXPECT_NE(second.output.find("[PolicyConsent]: Request: State<Accepted>"), std::string::npos) << second.output;
  keys = runParking("prefs" + data + " list").output;
  EXPECT_NE(keys.find("sysConsent 0\n"), std::string::npos) << keys;
}

// A window run of the autopilot with a screenshot and no run length ends once the result dialog
// has come up, with the picture written and the result printed. Needs a display (xvfb-run).
TEST(ParkingRunTest, AnAutopilotScreenshotWithoutARunLengthEndsAndWritesThePicture) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  parking::testing::TempFolder temp;
  const std::filesystem::path picture = temp.path() / "result.png";
  RunResult run = runParking("--car 1 --theme 0 --mission 1 --difficulty 1 --autopilot --size 320x180 --screenshot " +
                             picture.string() + " --data-dir " + temp.path().string());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(lastLine(run.output).rfind("result: won", 0), 0u) << run.output;
  ASSERT_TRUE(std::filesystem::exists(picture));
  std::ifstream in(picture, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}
