// sound_synth: makes every sound of the game as WAV files, e.g.
//   sound_synth --out build/content/Sounds            (all of them)
//   sound_synth --out /tmp/s engine_idle_loop star    (some)
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <thread>

#include "tools/sound_synth/recipe_book.h"

// Exits with 0 when everything asked for was made, 1 when some sound failed or a name is unknown,
// and 2 when no folder was given.
int main(int argc, char** argv) {
  CLI::App app{"Synthesises the game's sounds into 16-bit WAV files."};
  std::string out;
  std::vector<std::string> names;
  // hardware_concurrency() may return 0 when the count is not known, so at least one is used.
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  bool list = false;
  app.add_option("--out", out, "folder for the WAV files");
  app.add_option("--threads", threads, "sounds made at once");
  app.add_flag("--list", list, "print the names of the sounds and stop");
  app.add_option("names", names, "only these sounds");
  // This macro returns from main by itself for --help or for arguments that do not parse.
  CLI11_PARSE(app, argc, argv);

  if (list) {
    for (const auto& r : tools::sound_synth::RecipeBook::all()) {
      std::cout << r.name << (r.loop ? " (loop)" : "") << '\n';
    }
    return 0;
  }
  // Checked here and not by the parser, so that --list works without a folder.
  if (out.empty()) {
    std::cerr << "sound_synth: --out is needed\n";
    return 2;
  }
  std::vector<std::string> failed = tools::sound_synth::RecipeBook::writeAll(out, names, threads);
  for (const std::string& name : failed) std::cerr << "sound_synth: could not make " << name << '\n';
  return failed.empty() ? 0 : 1;
}
