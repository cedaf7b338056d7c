/*
 * Turns the process arguments into a ParseResult. A first word of "prefs" goes to a small loop of
 * its own; other command lines go through CLI11, which writes into locals that are copied to
 * Options only if the option was given, so an empty optional keeps meaning "not given". Single
 * values are mostly checked by the parser, while the size, the report address and the mission
 * limit of theme 1 are checked after it. A failure is reported here and sets exitCode, so the
 * caller only has to stop.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <charconv>
#include <string_view>
#include <system_error>

namespace parking::app {
namespace {

// A whole number of 2 to 5 digits, nothing else.
bool parseSide(std::string_view text, int& value) {
  // Five digits at most keep the value under 100000. An empty side, as in "x720", ends here, so
  // front() below always has a character.
  if (text.size() < 2 || text.size() > 5) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first non-digit, so the end test turns down "12a". It does accept a
  // minus, which is why the sign is tested too.
  return error == std::errc() && end == text.data() + text.size() && text.front() != '-' && text.front() != '+';
}

// "1280x720" -> width, height; both between 64 and 16384.
bool parseSize(const std::string& text, int& width, int& height) {
  // Splits at the first x: "1280x720x2" leaves "720x2" for the height, which parseSide refuses.
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  std::string_view view(text);
  // The width may already be written when the height fails, so the caller must not use either
  // after false.
  if (!parseSide(view.substr(0, x), width) || !parseSide(view.substr(x + 1), height)) return false;
  return width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

// A run is at most this long: about eleven days of game time, at 60 frames a second.
constexpr int kMaxFrames = 60'000'000;
// 60,000,000 / 60 = 1,000,000 s, so --seconds and --frames share one bound.
constexpr double kMaxSeconds = kMaxFrames / 60.0;

// A finite number of seconds above 0 that makes at most kMaxFrames ("nan" and "inf" are numbers
// to the parser; a NaN fails every comparison).
CLI::Validator secondsRange() {
  // CLI11 takes an empty string as a pass and other text as the error message.
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double value = 0;
        // Keep the negated form: value <= 0 || value > kMaxSeconds would let a NaN through.
        if (!CLI::detail::lexical_cast(text, value) || !(value > 0 && value <= kMaxSeconds))
          return "must be a number of seconds above 0 and at most " + std::to_string(static_cast<long>(kMaxSeconds)) +
                 ", not '" + text + "'";
        return {};
      },
      "SECONDS");
}

// Takes out --data-dir wherever it stands and keeps the other words in order, even those that
// start with a dash: "prefs set K -5 --data-dir d" gives the words set, K, -5 and the folder d.
// exitCode stays -1 on success. If the folder is given twice, the last one counts.
ParseResult parsePrefs(int argc, char** argv) {
  ParseResult r;
  r.options.prefsCommand = true;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--data-dir") {
      if (i + 1 >= argc) {
        std::cerr << "parking prefs: --data-dir needs a folder\n";
        r.exitCode = 2;
        return r;
      }
      // Steps over the folder, which would otherwise be collected as a word too.
      r.options.dataDir = argv[++i];
    } else if (a.rfind("--data-dir=", 0) == 0) {
      r.options.dataDir = a.substr(11);
    } else {
      r.options.prefsArgs.push_back(a);
    }
  }
  return r;
}

}  // namespace

ParseResult parseCommandLine(int argc, char** argv) {
  // Tested before CLI11 sees the arguments, because the words that follow are free-form. Only the
  // first position counts.
  if (argc >= 2 && std::string(argv[1]) == "prefs") return parsePrefs(argc, argv);

  ParseResult r;
  Options& o = r.options;
  CLI::App cli{"A 3D car-parking game.", "parking"};
  cli.footer("Also: parking prefs [--data-dir DIR] list | get KEY | set KEY VALUE | delete KEY");
  // CLI11 holds references to these locals until parse() fills them. Their zeros are not defaults;
  // the option pointers tell later whether a value came in.
  std::string size;
  std::string dataDir, language, scene, inputScript, screenshot, logFile, usageReports;
  int car = 0, theme = 0, mission = 0, difficulty = 0, frames = 0;
  double seconds = 0;
  cli.add_flag("--headless", o.headless, "Run without a window (tests, benchmarks, autopilot)");
  cli.add_option("--size", size, "Screen size in pixels, WxH (default 1280x720)");
  auto* dataOpt = cli.add_option("--data-dir", dataDir, "Folder for settings and progress");
  auto* langOpt = cli.add_option("--lang", language, "System language (English, German, French, Russian, ...)");
  cli.add_option("--seed", o.seed, "Seed of the game's random numbers");
  auto* sceneOpt = cli.add_option("--scene", scene, "Start in this scene instead of the start-up scene");
  auto* carOpt = cli.add_option("--car", car, "Car number 1..6")->check(CLI::Range(1, 6));
  auto* themeOpt = cli.add_option("--theme", theme, "Location 0 (Carpark) or 1 (Channel)")->check(CLI::Range(0, 1));
  // Only the wider range can be checked here, since the limit for Channel depends on another
  // option.
  auto* missionOpt = cli.add_option("--mission", mission, "Mission number (1..18 Carpark, 1..6 Channel)")
                         ->check(CLI::Range(1, 18));
  auto* diffOpt = cli.add_option("--difficulty", difficulty, "0 easy, 1 normal, 2 hard")->check(CLI::Range(0, 2));
  cli.add_flag("--autopilot", o.autopilot, "Let the autopilot drive the mission and print its result");
  auto* framesOpt =
      cli.add_option("--frames", frames, "Stop after this many frames")->check(CLI::Range(1, kMaxFrames));
  auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after this much game time")->check(secondsRange());
  // Both options set the run's frame limit. One call is enough for either order on the command
  // line.
  framesOpt->excludes(secondsOpt);
  auto* scriptOpt = cli.add_option("--input-script", inputScript, "Replay timed input events from a file")
                        ->check(CLI::ExistingFile);
  auto* shotOpt = cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame to FILE");
  auto* logOpt = cli.add_option("--log", logFile, "Also write the log to FILE");
  cli.add_flag("--fps", o.fps, "Show the frame rate on screen (F3 shows and hides it)");
  int quality = 0;
  auto* qualityOpt = cli.add_option("--quality", quality, "Quality level 0 (Low) to 3 (Best)")->check(CLI::Range(0, 3));
  auto* reportsOpt = cli.add_option("--usage-reports", usageReports,
                                    "Send the usage reports to this http(s) base address (default: none are sent)");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help arrives as an exception too. exit() prints the text and returns 0 for help; CLI11's
    // various error codes all become 2.
    r.exitCode = cli.exit(e) == 0 ? 0 : 2;
    return r;
  }
  if (!size.empty() && !parseSize(size, o.width, o.height)) {
    std::cerr << "parking: --size must look like 1280x720 (64 to 16384 pixels a side), not '" << size << "'\n";
    r.exitCode = 2;
    return r;
  }
  // An option pointer tests true when the option was present, so "--theme 0" stores 0 while a
  // missing --theme leaves the optional empty.
  if (*dataOpt) o.dataDir = dataDir;
  if (*langOpt) o.language = language;
  if (*sceneOpt) o.scene = scene;
  if (*carOpt) o.car = car;
  if (*themeOpt) o.theme = theme;
  if (*missionOpt) o.mission = mission;
  if (*diffOpt) o.difficulty = difficulty;
  if (*framesOpt) o.frames = frames;
  if (*secondsOpt) o.seconds = seconds;
  if (*scriptOpt) o.inputScript = inputScript;
  if (*shotOpt) o.screenshot = screenshot;
  if (*logOpt) o.logFile = logFile;
  if (*qualityOpt) o.quality = quality;
  if (*reportsOpt) {
    // Only a web address: the reports are GET requests to it with their query appended.
    const bool web = usageReports.rfind("http://", 0) == 0 || usageReports.rfind("https://", 0) == 0;
    // The query is appended later, so a ? or # already in the address would spoil it, and spaces
    // or line breaks cannot stand in a request address.
    if (!web || usageReports.find_first_of("?#\r\n ") != std::string::npos) {
      std::cerr << "parking: --usage-reports must be an http:// or https:// address without a query, not '"
                << usageReports << "'\n";
      r.exitCode = 2;
      return r;
    }
    o.usageReports = usageReports;
  }
  // Without --theme the selection falls back to 0, where missions go up to 18, so only an explicit
  // 1 needs this test.
  if (o.theme && *o.theme == 1 && o.mission && *o.mission > 6) {
    std::cerr << "parking: Channel has missions 1 to 6, not " << *o.mission << "\n";
    r.exitCode = 2;
  }
  return r;
}

}  // namespace parking::app
