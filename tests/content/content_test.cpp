// Every scene and prefab under content/ and under the build's generated content, loaded with the
// game's registry: the first error line fails the test, naming the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/demos/demo_scenes.h"
#include "engine/core/log.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::scene::Resources;
using engine::scene::SceneManager;


struct ContentFiles {
  std::vector<std::string> scenes;   // names: Scenes/<name>.json
  std::vector<std::string> prefabs;  // resource paths: Prefabs/...
};

ContentFiles listContent(const std::vector<fs::path>& roots) {
  ContentFiles files;
  for (const fs::path& root : roots) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root / "Scenes", ec)) {
      if (entry.is_regular_file() && entry.path().extension() == ".json") files.scenes.push_back(entry.path().stem().string());
    }
    for (const auto& entry : fs::recursive_directory_iterator(root / "Prefabs", ec)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      fs::path relative = fs::relative(entry.path(), root);
      files.prefabs.push_back(relative.replace_extension().generic_string());
    }
  }
  return files;
}

std::string firstError(const engine::core::LogCapture& log) {
  for (const auto& line : log.lines()) {
    if (line.level == engine::core::LogLevel::Error) return line.text;
  }
  return {};
}

// The first error as a line that names the file (most errors name it themselves).
std::string failure(const std::string& file, const std::string& error) {
  if (error.empty()) return file + ": not loaded";
  return error.rfind(file, 0) == 0 ? error : file + ": " + error;
}

// The booted game on the content roots of the test.
class ContentTest : public parking::testing::GameFixture {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override { options.contentRoots = roots_; }
  // The types the executable registers: the game's and those of its demo scenes.
  void prepare(engine::runtime::Runtime& runtime) override {
    GameFixture::prepare(runtime);
    parking::app::demos::registerDemoScenes();
  }

  // Loads each file into a fresh run of the game; returns the first error, or empty when
  // everything loads.
  std::string checkContent(const ContentFiles& files) {
    for (const std::string& scene : files.scenes) {
      restart();
      engine::core::LogCapture log;
      bool loaded = SceneManager::loadSceneNow(scene);
      std::string error = firstError(log);
      if (!error.empty() || !loaded) return failure("Scenes/" + scene + ".json", error);
    }
    for (const std::string& path : files.prefabs) {
      restart();
      engine::core::LogCapture log;
      auto prefab = Resources::load<engine::scene::Prefab>(path);
      if (prefab) engine::scene::instantiate(*prefab);
      std::string error = firstError(log);
      if (!error.empty() || !prefab) return failure(path + ".json", error);
    }
    return {};
  }

  std::vector<fs::path> roots_ = parking::testing::testRuntimeOptions().contentRoots;
};

TEST_F(ContentTest, EverySceneAndPrefabLoadsWithoutErrors) {
  ContentFiles files = listContent(roots_);
  if (files.scenes.empty() && files.prefabs.empty()) GTEST_SKIP() << "no scene or prefab files yet";
  EXPECT_EQ(checkContent(files), "");
}

// The check itself: a broken file in a content root of its own is caught and named.
class ContentCheckTest : public ContentTest {
 protected:
  void SetUp() override {
    scratch_ = fs::temp_directory_path() / ("parking-content-check-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(scratch_);
    fs::create_directories(scratch_ / "Scenes");
    fs::create_directories(scratch_ / "Prefabs/Cars");
    roots_ = {scratch_};
    ContentTest::SetUp();
  }
  void TearDown() override {
    ContentTest::TearDown();
    fs::remove_all(scratch_);
  }
  void write(const std::string& relative, const std::string& text) { std::ofstream(scratch_ / relative) << text; }

  fs::path scratch_;
};

TEST_F(ContentCheckTest, NamesTheFirstFileWithAnError) {
  write("Scenes/good.json", R"({"objects": [{"name": "A"}]})");
  write("Prefabs/Cars/Bad.json", R"({"name": "Bad", "components": [{"type": "NoSuchComponent"}]})");
  ContentFiles files = listContent(roots_);
  EXPECT_EQ(files.scenes, std::vector<std::string>{"good"});
  EXPECT_EQ(files.prefabs, std::vector<std::string>{"Prefabs/Cars/Bad"});
  EXPECT_EQ(checkContent(files),
            "Prefabs/Cars/Bad.json: object 'Bad', components[0]: unknown component type 'NoSuchComponent'");
}

TEST_F(ContentCheckTest, AFileThatDoesNotParseFails) {
  write("Scenes/broken.json", "{\"objects\": [");
  std::string error = checkContent(listContent(roots_));
  EXPECT_EQ(error.rfind("Scenes/broken.json: [SceneManager]: Scene 'broken' could not be loaded: Scenes/broken.json: invalid JSON", 0), 0u)
      << error;
}

}  // namespace
