// The tutorial's scene over the game's own sources: it is written only after the mission scene
// whose meshes it uses, and then holds the tutorial's objects and the car park pointing at those
// meshes, with no tracks and no level run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/scene_gen/tutorial_scene_generator.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = fs::path(PARKING_SOURCE_DIR) / "content";

class TutorialSceneGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = fs::temp_directory_path() / ("parking-tutorial-gen-" + std::to_string(getpid()));
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
  }
  void TearDown() override { fs::remove_all(scratch_); }
  int run() {
    log_.str("");
    return scene_gen::TutorialSceneGenerator({kContent, scratch_, "tracks/tutorial_carpark.json"}).run(log_);
  }

  fs::path scratch_;
  std::ostringstream log_;
};

// Every value of a key anywhere in a JSON tree.
void collect(const json& j, const std::string& key, std::vector<json>& found) {
  if (j.is_object()) {
    for (const auto& [k, v] : j.items()) {
      if (k == key) found.push_back(v);
      collect(v, key, found);
    }
  } else if (j.is_array()) {
    for (const json& v : j) collect(v, key, found);
  }
}

TEST_F(TutorialSceneGeneratorTest, WaitsForTheMissionSceneAndThenUsesItsMeshes) {
  EXPECT_EQ(run(), 1);
  EXPECT_NE(log_.str().find("the meshes of Carpark_Common are not generated yet"), std::string::npos) << log_.str();
  EXPECT_FALSE(fs::exists(scratch_ / "Scenes/_tutorial_carpark.json"));

  fs::create_directories(scratch_ / "Meshes/Carpark_Common");
  ASSERT_EQ(run(), 0) << log_.str();
  std::ifstream in(scratch_ / "Scenes/_tutorial_carpark.json");
  json scene = json::parse(in);
  std::vector<std::string> names;
  for (const json& o : scene.at("objects")) names.push_back(o.value("name", ""));
  for (const char* wanted : {"cam", "TourPoints", "TutorialUI", "HUD", "npcStarter", "Carpark"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
  }
  for (const char* unwanted : {"_logic", "Tracks"}) {
    EXPECT_EQ(std::find(names.begin(), names.end(), unwanted), names.end()) << unwanted;
  }
  std::vector<json> meshes;
  collect(scene, "mesh", meshes);
  ASSERT_FALSE(meshes.empty());
  for (const json& m : meshes) EXPECT_EQ(m.get<std::string>().rfind("Meshes/Carpark_Common/", 0), 0u) << m;
  EXPECT_TRUE(fs::is_empty(scratch_ / "Meshes/Carpark_Common")) << "no mesh is written twice";
}

}  // namespace
