/*
 * Runs an external converter as a child process and waits for it. Output goes to a temporary name
 * beside the target and is renamed only after success, so a failed run leaves an existing PNG as
 * it was.
 */
#include "tools/art/svg_renderer.h"

#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>
#include <vector>

extern char** environ;

namespace tools::art {

void SvgRenderer::render(const std::filesystem::path& svg, const std::filesystem::path& png,
                         int width, int height) const {
  std::filesystem::create_directories(png.parent_path());
  std::filesystem::path temp = png;
  temp += ".part";
  std::vector<std::string> args = {program_,     "--width", std::to_string(width),
                                   "--height",   std::to_string(height),
                                   "--format",   "png",
                                   "--output",   temp.string(),
                                   svg.string()};
  std::vector<char*> argv;
  // These pointers refer into args, which must stay unchanged until the spawn. The list ends with
  // the null pointer that posix_spawnp requires.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot run " + program_);
  }
  int status = 0;
  // A child killed by a signal counts as a failure, just like a non-zero exit code.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::filesystem::remove(temp);
    throw std::runtime_error(program_ + " failed on " + svg.string());
  }
  std::filesystem::rename(temp, png);
}

}  // namespace tools::art
