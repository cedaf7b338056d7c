// `parking`: the game in a window, or headless for tests, benchmarks and the autopilot.
#include <cstdio>
#include <iostream>

#include "app/application.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
  parking::app::ParseResult parsed = parking::app::parseCommandLine(argc, argv);
  if (parsed.exitCode >= 0) return parsed.exitCode;
  int status = parking::app::Application(parsed.options).run();
  std::fflush(stdout);
  std::cout.flush();
  return status;
}
