#pragma once
// Sets up the runtime for one run of the game (backends, content, store, systems), picks the
// first scene and runs the frame loop until the game quits or the run's frame budget is spent.
#include <memory>
#include <string>

#include "app/command_line.h"

namespace parking::app {

class Application {
 public:
  explicit Application(Options options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The process exit status: 0 success, 1 an error, 2 a usage error.
  int run();

 private:
  struct Services;

  bool setUp();
  bool chooseFirstScene(std::string& name);
  int loop();

  Options options_;
  std::unique_ptr<Services> services_;
};

}  // namespace parking::app
