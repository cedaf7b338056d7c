// Writes every car's meshes and prefabs into the generated content.
#include <iostream>

#include <CLI/CLI.hpp>

#include "tools/mesh_gen/mesh_generator.h"

int main(int argc, char** argv) {
  CLI::App app{"Generates the cars' meshes and prefabs from their designs and tunings"};
  mesh_gen::MeshGenerator::Options options;
  app.add_option("--content", options.content, "the sources' content folder")->required();
  app.add_option("--out", options.out, "the generated content folder")->required();
  // Both folders are required. On --help or a bad command line this macro returns from main
  // itself, so the generator runs with both set and its result becomes the exit code.
  CLI11_PARSE(app, argc, argv);
  return mesh_gen::MeshGenerator(options).run(std::cout);
}
