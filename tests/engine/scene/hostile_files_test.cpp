// Scene and prefab files written to break the reader: each gets a clear error and none can crash
// the game, overflow its stack or exhaust its memory.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/blueprint.h"
#include "engine/scene/scene_file_source.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_reader.h"
#include "tests/engine/scene/scene_fixture.h"
#include "tests/support/temp_folder.h"

namespace scene_test {
namespace {

using engine::scene::SceneFileSource;
using engine::scene::SceneReader;
using HostileFilesTest = SceneFixture;

// Objects nested `depth` deep, the innermost named "Bottom".
std::string nested(int depth) {
  std::string text;
  // Counts from 1, so it opens depth - 1 wrappers and the innermost object makes up the rest. A
  // depth of 3 gives N, N, Bottom.
  for (int i = 1; i < depth; ++i) text += R"({"name": "N", "children": [)";
  text += R"({"name": "Bottom"})";
  for (int i = 1; i < depth; ++i) text += "]}";
  return R"({"objects": [)" + text + "]}";
}

// True if at least one line contains the part, and false for an empty list.
bool anyContains(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST_F(HostileFilesTest, FilesPastTheLimitsFailWithTheReason) {
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  // The sizes are taken from the reader's own constants, so the cases keep sitting one past each
  // limit if a limit moves, but the expected texts spell out 128 and 100000. The file of blanks is
  // not valid JSON either, so its message shows that the size is checked before parsing.
  const Case cases[] = {
      {"a number no double holds", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "fields": {"speed": 1e400}}]}]})",
       "Scenes/bad.json: invalid JSON: number overflow"},
      {"a negative one", R"({"objects": [{"name": "A", "transform": {"position": [-1e400, 0, 0]}}]})",
       "Scenes/bad.json: invalid JSON: number overflow"},
      {"nesting one past the limit", nested(SceneReader::kMaxDepth + 1), "nested more than 128 deep"},
      {"nesting that overflowed the stack", nested(60'000), "nested more than 128 deep"},
      {"more objects than a scene holds", [] {
         std::string objects;
         // The loop includes the limit itself, which makes kMaxObjects + 1 empty objects.
         for (size_t i = 0; i <= SceneReader::kMaxObjects; ++i) objects += std::string(i ? "," : "") + "{}";
         return R"({"objects": [)" + objects + "]}";
       }(), "more than 100000 objects"},
      {"a file larger than the limit", std::string(SceneReader::kMaxFileBytes + 1, ' '), "larger than the limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Parses the text directly, without writing a file. The second argument is the name that must
    // begin each message.
    auto read = SceneReader::parseScene(c.text, "Scenes/bad.json");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().rfind("Scenes/bad.json: ", 0), 0u) << read.error();
    EXPECT_NE(read.error().find(c.error), std::string::npos) << read.error();
  }
}

TEST_F(HostileFilesTest, NestingUpToTheLimitLoads) {
  writeScene("deep", nested(SceneReader::kMaxDepth));
  ASSERT_TRUE(load("deep"));
  EXPECT_TRUE(errors().empty());
  std::string path = "N";
  // The path starts with one N, and the loop from 2 to 127 adds 126 more. Those 127 wrappers and
  // Bottom make the 128 levels allowed.
  for (int i = 2; i < SceneReader::kMaxDepth; ++i) path += "/N";
  EXPECT_NE(find(path + "/Bottom"), nullptr);
}

TEST_F(HostileFilesTest, AnOverflowingNumberFailsTheLoadInsteadOfEndingTheGame) {
  writeScene("good", R"({"objects": [{"name": "Good"}]})");
  writeScene("huge", R"({"objects": [{"name": "A", "transform": {"scale": [1e400, 1, 1]}}]})");
  ASSERT_TRUE(load("good"));
  EXPECT_FALSE(load("huge"));
  EXPECT_TRUE(anyContains(errors(), "Scenes/huge.json: invalid JSON: number overflow")) << errors().front();
  // The failed load leaves the scene loaded before it in place.
  EXPECT_NE(find("Good"), nullptr);
}

// Nine small prefabs, each placing the one before eight times, would be 16.7 million objects.
TEST_F(HostileFilesTest, PrefabExpansionStopsAtTheObjectLimit) {
  // Each level holds 1 + 8 times the objects of the level below: 1, 9, 73, 585, 4681, 37449,
  // 299593 and so on. Bomb5 would still fit under the limit of 100000, while Bomb6 alone passes
  // it.
  write("Prefabs/Bomb0.json", R"({"name": "Leaf"})");
  for (int level = 1; level <= 8; ++level) {
    std::string children;
    for (int i = 0; i < 8; ++i) {
      children += std::string(i ? "," : "") + R"({"prefab": "Prefabs/Bomb)" + std::to_string(level - 1) + "\"}";
    }
    write("Prefabs/Bomb" + std::to_string(level) + ".json", R"({"name": "L", "children": [)" + children + "]}");
  }
  writeScene("bomb", R"({"objects": [{"prefab": "Prefabs/Bomb8"}]})");
  load("bomb");
  EXPECT_TRUE(anyContains(errors(), "more than 100000 objects once prefab")) << errors().size();
  // The count is checked in the world as well, since an error message alone would not show that
  // expansion stopped.
  EXPECT_LT(world().objects().size(), SceneReader::kMaxObjects);
}

TEST_F(HostileFilesTest, PrefabDepthCountsThePlacedPrefab) {
  // The prefab alone is as deep as allowed; placing it one level down passes the limit.
  std::string prefab = nested(SceneReader::kMaxDepth);
  // Cuts off the opening text of the scene and the last two characters, "]}", which leaves the
  // single root object that a prefab file consists of.
  write("Prefabs/Deep.json", prefab.substr(std::string(R"({"objects": [)").size(),
                                           prefab.size() - std::string(R"({"objects": [)").size() - 2));
  writeScene("fits", R"({"objects": [{"prefab": "Prefabs/Deep"}]})");
  writeScene("under", R"({"objects": [{"name": "Top", "children": [{"prefab": "Prefabs/Deep"}]}]})");
  ASSERT_TRUE(load("fits"));
  EXPECT_TRUE(errors().empty()) << errors().front();
  // Top adds one level above the 128 of the prefab, so this scene is 129 deep and fails as a
  // whole.
  EXPECT_FALSE(load("under"));
  EXPECT_TRUE(anyContains(errors(), "nested more than 128 deep once prefab 'Prefabs/Deep' is placed"));
}

TEST_F(HostileFilesTest, ResourcePathsStayInsideTheContentRoots) {
  // A real file outside the content root, which a path that climbs out would reach.
  parking::testing::TempFolder outside;
  // The prefab really exists, so a path that got through would create Evil/Inside, and the search
  // below would find it.
  write("../" + outside.path().filename().string() + "/Evil.json", R"({"name": "Evil", "children": [{"name": "Inside"}]})");
  const std::string climbing = "../" + outside.path().filename().string() + "/Evil";
  const std::string absolute = (outside / "Evil").string();
  struct Case {
    std::string path;
    const char* error;
  };
  // The second path starts in an allowed folder and climbs out afterwards. The four backslashes
  // are two in the JSON text and a single one once it is parsed.
  const Case cases[] = {
      {climbing, "steps out with '..'"},
      {"Prefabs/../" + climbing, "steps out with '..'"},
      {absolute, "is absolute"},
      {"Prefabs\\\\Evil", "contains a backslash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    log_->clear();
    // Tries the path in both places that take one, an asset field and a prefab placement. Each
    // must refuse it.
    writeScene("reach", R"({"objects": [{"name": "Holder", "components": [{"type": "Sample", "fields": {"spawn": ")" +
                            c.path + R"("}}]}, {"prefab": ")" + c.path + R"("}]})");
    ASSERT_TRUE(load("reach"));
    EXPECT_EQ(find("Evil/Inside"), nullptr);
    ASSERT_EQ(errors().size(), 2u);
    // The prefab's error comes first although it stands after Holder in the file.
    EXPECT_NE(errors()[0].find("prefab: resource path"), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[0].find(c.error), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[1].find("Sample.spawn: resource path"), std::string::npos) << errors()[1];
    EXPECT_EQ(component<Sample>("Holder")->spawn, nullptr);
  }
}

TEST_F(HostileFilesTest, SceneNamesStayInsideTheContentRoots) {
  parking::testing::TempFolder outside;
  write("../" + outside.path().filename().string() + "/Scenes/x.json", R"({"objects": [{"name": "Evil"}]})");
  // A subfolder of Scenes is allowed, which shows that slashes as such are not refused.
  write("Scenes/sub/inner.json", R"({"objects": [{"name": "Inner"}]})");
  EXPECT_TRUE(SceneFileSource::exists("sub/inner"));
  // Scene names start inside the Scenes folder, so climbing out takes two steps instead of one.
  // The last name is sub\inner, whose file exists under the forward slash, so it is refused for
  // the backslash and not because a file is missing.
  for (const std::string& name : {"../../" + outside.path().filename().string() + "/Scenes/x",
                                  (outside / "Scenes" / "x").string(), std::string("sub\\inner")}) {
    SCOPED_TRACE(name);
    // The query and the load must agree, so that a name reported as absent cannot be loaded after
    // all.
    EXPECT_FALSE(SceneFileSource::exists(name));
    EXPECT_FALSE(load(name));
    EXPECT_EQ(find("Evil"), nullptr);
  }
}

}  // namespace
}  // namespace scene_test
