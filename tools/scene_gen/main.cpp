// Writes a mission scene and its meshes from the location's compact sources.
#include <iostream>

#include <CLI/CLI.hpp>

#include "tools/scene_gen/scene_generator.h"
#include "tools/scene_gen/tutorial_scene_generator.h"

// Parses the command line and hands over to one of two generators, whose run() result becomes the
// exit code. CLI11_PARSE returns from main itself on --help or bad arguments, so neither generator
// starts without both folders. A non-empty --tutorial wins, and --tracks is then not passed on.
int main(int argc, char** argv) {
  CLI::App app{"Generates a mission scene from its building and track sources"};
  scene_gen::SceneGenerator::Options options;
  app.add_option("--content", options.content, "the sources' content folder")->required();
  app.add_option("--out", options.out, "the generated content folder")->required();
  app.add_option("--tracks", options.tracks, "the location's track file, under the content folder");
  std::string tutorial;
  app.add_option("--tutorial", tutorial, "writes the tutorial scene of this source instead, under the content folder");
  CLI11_PARSE(app, argc, argv);
  if (!tutorial.empty()) return scene_gen::TutorialSceneGenerator({options.content, options.out, tutorial}).run(std::cout);
  return scene_gen::SceneGenerator(options).run(std::cout);
}
