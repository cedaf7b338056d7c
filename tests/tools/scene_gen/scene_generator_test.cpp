// The generator run over the game's own track sources: every track passes its checks, parked
// cars stand beside target bays only when their prefabs exist, and a track that would hit
// something or miss its gold time fails the run, naming the track.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/scene_gen/scene_generator.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using scene_gen::SceneGenerator;

const fs::path kContent = fs::path(PARKING_SOURCE_DIR) / "content";

class SceneGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = fs::temp_directory_path() / ("parking-scene-gen-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(scratch_);
    fs::create_directories(scratch_ / "out");
  }
  void TearDown() override { fs::remove_all(scratch_); }

  int run(const fs::path& content) {
    log_.str("");
    return SceneGenerator({content, scratch_ / "out", "tracks/carpark_common.json"}).run(log_);
  }
  json scene() const {
    std::ifstream in(scratch_ / "out/Scenes/Carpark_Common.json");
    return json::parse(in);
  }
  static const json& track(const json& scene, const std::string& name) {
    for (const json& o : scene.at("objects")) {
      if (o.value("name", "") != "Tracks") continue;
      for (const json& t : o.at("children")) {
        if (t.value("name", "") == name) return t;
      }
    }
    throw std::runtime_error("no track " + name);
  }
  static int parkedCars(const json& track) {
    int n = 0;
    for (const json& c : track.at("children")) n += c.value("prefab", "").rfind("Prefabs/Parked/", 0) == 0 ? 1 : 0;
    return n;
  }
  // A copy of the sources whose track `name` is changed by `edit`.
  fs::path editedContent(const std::string& name, const std::function<void(json&)>& edit) {
    fs::path c = scratch_ / "content";
    fs::create_directories(c / "tracks");
    fs::create_directories(c / "Vehicles");
    for (const char* f : {"tracks/carpark_building.json", "tracks/mission_interface.json", "Vehicles/Common.json"}) {
      fs::copy_file(kContent / f, c / f);
    }
    std::ifstream in(kContent / "tracks/carpark_common.json");
    json tracks = json::parse(in);
    for (json& t : tracks.at("tracks")) {
      if (t.value("name", "") == name) edit(t);
    }
    std::ofstream(c / "tracks/carpark_common.json") << tracks.dump();
    return c;
  }

  fs::path scratch_;
  std::ostringstream log_;
};

TEST_F(SceneGeneratorTest, EveryTrackPassesAndCarriesItsRoute) {
  ASSERT_EQ(run(kContent), 0) << log_.str();
  json s = scene();
  for (int m = 1; m <= 18; ++m) {
    const json& t = track(s, "M" + std::to_string(m));
    int parkingZones = 0, zoneStops = 0;
    for (const json& c : t.at("children")) {
      for (const json& comp : c.value("components", json::array())) {
        parkingZones += comp.value("type", "") == "ParkingZoneController" ? 1 : 0;
      }
    }
    const json& route = t.at("components").at(0);
    ASSERT_EQ(route.at("type"), "AutopilotRoute");
    for (const json& p : route.at("fields").at("points")) zoneStops += p.value("zone", 0) > 0 ? 1 : 0;
    EXPECT_EQ(zoneStops, parkingZones) << "M" << m << ": one stop in every parking zone";
  }
}

TEST_F(SceneGeneratorTest, ParkedCarsStandOnlyWhenTheirPrefabsExist) {
  ASSERT_EQ(run(kContent), 0) << log_.str();
  EXPECT_EQ(parkedCars(track(scene(), "M2")), 0);
  EXPECT_NE(log_.str().find("M2: no prefab Prefabs/Parked/"), std::string::npos) << log_.str();

  fs::create_directories(scratch_ / "out/Prefabs/Parked");
  for (const char* name : {"Hatchback", "Saloon"}) {
    std::ofstream(scratch_ / "out/Prefabs/Parked" / (std::string(name) + ".json")) << R"({"name": "Parked"})";
  }
  ASSERT_EQ(run(kContent), 0) << log_.str();  // the routes keep clear of them
  EXPECT_EQ(parkedCars(track(scene(), "M2")), 2);  // both bays beside the target bay
}

TEST_F(SceneGeneratorTest, ATrackThatHitsSomethingFailsTheRun) {
  // M2's way into its bay moved onto the row of lamp posts behind the bays.
  fs::path c = editedContent("M2", [](json& t) {
    t["start"]["at"] = json::array({14, 0.0});
    t["zones"] = json::array({json{{"gate", json::array({-12, 0.0})}, {"heading", -90}}});
    t["route"] = json::array({json{{"dir", "F"}, {"to", json::array({-16, 0.0})}}});
  });
  EXPECT_EQ(run(c), 1);
  EXPECT_NE(log_.str().find("M2: the car comes within"), std::string::npos) << log_.str();
  EXPECT_NE(log_.str().find("lamp post"), std::string::npos) << log_.str();
}

TEST_F(SceneGeneratorTest, ATrackSlowerThanItsGoldTimeFailsTheRun) {
  fs::path c = editedContent("M3", [](json& t) {
    for (json& leg : t["route"]) leg["speed"] = 0.6;
  });
  EXPECT_EQ(run(c), 1);
  EXPECT_NE(log_.str().find("M3: the reference route takes longer than the mission's gold time"), std::string::npos)
      << log_.str();
}

}  // namespace
