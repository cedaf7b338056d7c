// The generator run over the canal district's own sources: each of its three scenes holds two
// tracks a car, every one passing the checks for its own car, with the zones sized for that car;
// the district's roofs carry the sun's blockers and its lamps their light and glow; and a track
// that starts under a roof or in the quay's parapet, puts a parked car in its zone, misses a gate
// or its gold time fails the run, naming the car and the track.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "tools/scene_gen/scene_generator.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using scene_gen::SceneGenerator;

const fs::path kContent = fs::path(PARKING_SOURCE_DIR) / "content";
const char* const kCars[] = {"Common", "Cargo", "Strong", "Rapid", "Law", "Bolt"};

class DistrictGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = fs::temp_directory_path() / ("parking-district-gen-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(scratch_);
    fs::create_directories(scratch_ / "out");
  }
  void TearDown() override { fs::remove_all(scratch_); }

  int run(const fs::path& content, const std::string& prefix) {
    log_.str("");
    return SceneGenerator({content, scratch_ / "out", "tracks/channel_" + prefix + ".json"}).run(log_);
  }
  json scene(const std::string& name) const {
    std::ifstream in(scratch_ / "out/Scenes" / (name + ".json"));
    return json::parse(in);
  }
  static const json& child(const json& parent, const std::string& name) {
    const json& list = parent.contains("objects") ? parent.at("objects") : parent.at("children");
    for (const json& o : list) {
      if (o.value("name", "") == name) return o;
    }
    throw std::runtime_error("no object " + name);
  }
  static bool hasComponent(const json& object, const std::string& type) {
    for (const json& c : object.value("components", json::array())) {
      if (c.value("type", "") == type) return true;
    }
    return false;
  }
  // A copy of the sources whose track `name` of Channel_A is changed by `edit`.
  fs::path editedContent(const std::string& name, const std::function<void(json&)>& edit) {
    fs::path c = scratch_ / "content";
    fs::remove_all(c);
    fs::create_directories(c / "tracks");
    fs::create_directories(c / "Vehicles");
    for (const char* f : {"tracks/mission_interface.json", "tracks/channel_district.json"}) fs::copy_file(kContent / f, c / f);
    for (const char* car : kCars) fs::copy_file(kContent / "Vehicles" / (std::string(car) + ".json"), c / "Vehicles" / (std::string(car) + ".json"));
    std::ifstream in(kContent / "tracks/channel_a.json");
    json tracks = json::parse(in);
    for (json& t : tracks.at("tracks")) {
      if (t.value("name", "") == name) edit(t);
    }
    std::ofstream(c / "tracks/channel_a.json") << tracks.dump();
    return c;
  }

  fs::path scratch_;
  std::ostringstream log_;
};

TEST_F(DistrictGeneratorTest, EveryTrackPassesForItsOwnCarInTheLevelRunsOrder) {
  for (const char* prefix : {"a", "b", "c"}) {
    SCOPED_TRACE(prefix);
    ASSERT_EQ(run(kContent, prefix), 0) << log_.str();
    std::string name = std::string("Channel_") + static_cast<char>(std::toupper(prefix[0]));
    json s = scene(name);
    const json& missions = child(s, "_logic").at("components").at(0).at("fields").at("Missions");
    const json& tracks = child(s, "Tracks").at("children");
    ASSERT_EQ(missions.size(), 12u);
    ASSERT_EQ(tracks.size(), 12u);
    for (size_t i = 0; i < tracks.size(); ++i) {
      // The level run plays track 2 x car + (mission - 1) mod 2.
      std::string car = kCars[i / 2];
      EXPECT_EQ(tracks[i].at("name").get<std::string>().rfind(car + "_", 0), 0u) << tracks[i].at("name");
      EXPECT_NE(log_.str().find(car), std::string::npos);
      for (const json& zone : tracks[i].at("children")) {
        if (!hasComponent(zone, "ParkingZoneController")) continue;
        std::string lower = car;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(zone.at("components").at(2).at("fields").at("mesh"), "Meshes/" + name + "/zone_box_" + lower);
      }
    }
    for (const char* car : kCars) {
      std::string lower = car;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_TRUE(fs::exists(scratch_ / "out/Meshes" / name / ("zone_box_" + lower + ".mesh"))) << car;
    }
  }
}

// Each roof blocks the sun with its slab and with the edges a level view meets: the tunnel's two
// lintels, the viaduct's two girders.
TEST_F(DistrictGeneratorTest, TheRoofsBlockTheSunAndTheLampsCarryTheirLightAndGlow) {
  ASSERT_EQ(run(kContent, "a"), 0) << log_.str();
  json s = scene("Channel_A");
  const json& colliders = child(child(s, "Carpark"), "Colliders");
  int tunnel = 0, bridge = 0;
  for (const json& box : colliders.at("children")) {
    tunnel += box.at("name") == "sunBlocker_Tunnel" ? 1 : 0;
    bridge += box.at("name") == "sunBlocker_Bridge" ? 1 : 0;
  }
  EXPECT_EQ(tunnel, 3);
  EXPECT_EQ(bridge, 3);

  const json& district = child(s, "District");
  const json& lamps = child(district, "Lamps").at("children");
  ASSERT_GE(lamps.size(), 15u);
  bool blinkKnown = engine::core::ComponentRegistry::instance().find("ChannelBlinkLight") != nullptr;
  std::set<std::string> options;
  for (const json& lamp : lamps) {
    EXPECT_NO_THROW(child(lamp, "light"));
    const json& glow = child(lamp, "glow");
    EXPECT_TRUE(hasComponent(glow, "qxSceneGlow"));
    EXPECT_EQ(hasComponent(lamp, "ChannelBlinkLight"), blinkKnown);
    for (const json& c : lamp.at("components")) options.insert(c.at("fields").value("LightOption", ""));
  }
  if (blinkKnown) {
    EXPECT_EQ(options, (std::set<std::string>{"Off", "Permanent", "Blink"}));
  }
  EXPECT_TRUE(fs::exists(scratch_ / "out/Meshes/Channel_A/water.mesh"));
  EXPECT_EQ(child(district, "water").at("components").at(1).at("fields").at("materials").at(0),
            "Materials/Carpark/Channel/water");
}

// Each edit makes one track of Channel_A impossible: the run fails naming its car and track.
TEST_F(DistrictGeneratorTest, ABadTrackFailsTheRunNamingItsCar) {
  struct Case {
    const char* what;
    const char* track;
    std::function<void(json&)> edit;
    const char* expected;
  };
  const Case cases[] = {
      {"a start under the tunnel", "Cargo_A2",
       [](json& t) { t["start"]["at"] = json::array({40, -11.2}); },
       "Cargo Cargo_A2: the start is under a roof, the tunnel"},
      {"a start under the viaduct", "Bolt_A1",
       [](json& t) { t["start"]["at"] = json::array({0, 11.2}); },
       "Bolt Bolt_A1: the start is under a roof, the viaduct"},
      {"a start in the quay's parapet", "Law_A1",
       [](json& t) { t["start"]["at"] = json::array({-10, 5.6}); },
       "Law Law_A1: the start stands inside the wall quay north parapet"},
      {"a parked car in the zone's gap", "Rapid_A2",
       [](json& t) { t["parked"].push_back({{"bay", "N.P2.1"}, {"prefab", "Prefabs/Parked/Saloon"}}); },
       "Rapid Rapid_A2: parking zone 1 stands inside the parked car in N.P2.1"},
      {"a gate off the route", "Law_A2",
       [](json& t) {
         json gate = {{"gate", json::array({-22, 12.5})}, {"heading", -90}, {"level", "street"}};
         t["zones"].insert(t["zones"].begin(), gate);
       },
       "Law Law_A2: the route passes gate 1 at"},
      {"a drive slower than the gold time", "Strong_A2",
       [](json& t) {
         for (json& leg : t["route"]) leg["speed"] = 0.4;
       },
       "Strong Strong_A2: the reference route takes longer than the mission's gold time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path content = editedContent(c.track, c.edit);
    EXPECT_EQ(run(content, "a"), 1);
    EXPECT_NE(log_.str().find(c.expected), std::string::npos) << log_.str();
  }
}

}  // namespace
