#pragma once
// The options of `parking`, parsed from the command line.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace parking::app {

struct Options {
  bool headless = false;
  int width = 1280;
  int height = 720;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::string> language;
  uint64_t seed = 1;
  std::optional<std::string> scene;
  std::optional<int> car;         // 1-based
  std::optional<int> theme;       // 0-based
  std::optional<int> mission;     // 1-based
  std::optional<int> difficulty;  // 0..2
  bool autopilot = false;
  std::optional<int> frames;
  std::optional<double> seconds;
  std::optional<std::filesystem::path> inputScript;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> logFile;
  bool fps = false;
  std::optional<int> quality;     // 0..3; a direct run otherwise keeps the runtime's level 3
  std::optional<std::string> usageReports;  // http(s) base address of every usage report

  // `parking prefs ...`: the words after "prefs" (without --data-dir).
  bool prefsCommand = false;
  std::vector<std::string> prefsArgs;
};

struct ParseResult {
  Options options;
  int exitCode = -1;  // >= 0: stop now with this status (help, or a usage error already printed)
};

ParseResult parseCommandLine(int argc, char** argv);

}  // namespace parking::app
