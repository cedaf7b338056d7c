#pragma once
// Component types covering every kind of field, and a fixture that gives each test an empty
// world, a temporary content root with the scene files it writes, and the log it produced.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"
#include "engine/scene/prefab.h"
#include "tests/support/world_fixture.h"

namespace scene_test {

using namespace engine::core;

enum class Anchor { Center = 0, TopLeft = 1, BottomRight = 6 };
enum class Unnamed { First, Second, Third };

struct Inner {
  float speed = 4.0f;
  Anchor anchor = Anchor::Center;
  std::vector<int> ids;
};

struct Track {
  std::string Name;
  Ref<Transform> startPos;
  Ref<GameObject> Group;
  Inner inner;
};

class Picture : public Asset {
 public:
  static constexpr const char* kAssetKind = "Texture";
};

class Clip : public Asset {
 public:
  static constexpr const char* kAssetKind = "Recording";  // a kind no service loads
};

class Marker : public Component {
 public:
  int value = 0;
};

class Sample : public Component {
 public:
  bool flag = false;
  int count = 3;
  float speed = 1.5f;
  std::string label = "x";
  Vector2 size{1.0f, 2.0f};
  Vector3 offset{0.0f, 1.0f, 0.0f};
  Quaternion turn;
  Color tint{0.5f, 0.5f, 0.5f, 1.0f};
  Rect inset{0.0f, 0.0f, 10.0f, 10.0f};
  AnimationCurve curve;
  Anchor anchor = Anchor::TopLeft;
  Unnamed unnamed = Unnamed::First;
  Inner inner;
  std::vector<Inner> list;
  std::vector<float> weights{1.0f};
  std::vector<Track> tracks;
  Ref<GameObject> target;
  Ref<Transform> pivot;
  Ref<Sample> peer;
  Ref<Marker> marker;
  std::shared_ptr<Picture> picture;
  std::vector<std::shared_ptr<Picture>> pictures;
  std::shared_ptr<Clip> clip;
  std::shared_ptr<engine::scene::Prefab> spawn;
};

// Records its hooks in one shared journal, with what its references held when it woke.
class Probe : public Component {
 public:
  Ref<Sample> peer;
  Ref<GameObject> target;
  int order = 0;

  static std::vector<std::string>& journal();
  void awake() override;
  void start() override;
  void update() override;
};

void registerTestTypes();

class SceneFixture : public parking::testing::WorldFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The runtime searches only the test's own content root.
  void configure(engine::runtime::RuntimeOptions& options) override;
  void prepare(engine::runtime::Runtime& runtime) override;

  // Writes a file under the content root (relative path with extension).
  void write(const std::string& relativePath, std::string_view text) const;
  void writeScene(const std::string& name, std::string_view text) const { write("Scenes/" + name + ".json", text); }
  // Loads a scene by name at once; false when it could not be loaded.
  bool load(const std::string& name);
  // Error lines logged so far.
  std::vector<std::string> errors() const;
  GameObject* find(std::string_view path) const { return World::current().find(path, true); }
  template <class T>
  T* component(std::string_view path) const {
    GameObject* go = find(path);
    return go ? go->getComponent<T>() : nullptr;
  }

  std::filesystem::path root_;
  std::unique_ptr<LogCapture> log_;
};

}  // namespace scene_test
