// Traffic chains of a track against the real Common car park: the game's own pass, and a
// waypoint in a wall, a chain through a parked car and a car in its own start zone are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/scene_gen/building.h"
#include "tools/scene_gen/traffic_chain.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using scene_gen::Building;
using scene_gen::ParkedCar;
using scene_gen::TrafficChain;

// Takes a file name inside content/tracks, without the folder. A missing file makes json::parse
// throw.
json readSource(const std::string& name) {
  std::ifstream in(fs::path(PARKING_SOURCE_DIR) / "content/tracks" / name);
  return json::parse(in);
}

class TrafficChainTest : public ::testing::Test {
 protected:
  Building building_ = Building::fromJson(readSource("carpark_building.json"));

  // One car leaving bay U.S2.9 and driving east along the south aisle, with `edit` applied.
  static json track(const std::function<void(json&)>& edit = {}) {
    // This car passes every check as it stands, so each refusal below comes from the one thing its
    // edit changes.
    json car = json::parse(R"({
      "prefab": "Prefabs/Traffic/Small", "at": [6, -2.7], "heading": 0, "task": "DriveRvs",
      "startZone": {"at": [-6, -10.5], "size": [3, 2]},
      "waypoints": [{"at": [6, -7], "order": "ReverseNext"}, {"at": [4, -10]}, {"at": [17, -9], "order": "FinishPark"}]
    })");
    // The edit gets the car itself, not the track around it, so it can write c["waypoints"]
    // directly.
    if (edit) edit(car);
    return {{"traffic", json::array({car})}};
  }
  // Reads the chains and checks them in one go. Problems come back as a list of messages, while a
  // source that cannot be read throws from TrafficChain::read.
  std::vector<std::string> check(const json& source, const std::vector<ParkedCar>& parked = {}) const {
    return TrafficChain::check(TrafficChain::read(source, building_, "track 'T'"), building_, parked);
  }
};

TEST_F(TrafficChainTest, TheGamesOwnTracksPass) {
  for (const char* car : {"common", "cargo", "strong", "rapid", "law", "bolt"}) {
    json source = readSource(std::string("carpark_") + car + ".json");
    // substr(7) drops as many characters as "tracks/" has, because readSource adds that folder
    // itself.
    Building b = Building::fromJson(readSource(source.at("building").get<std::string>().substr(7)));
    for (const json& t : source.at("tracks")) {
      std::vector<ParkedCar> parked;
      for (const json& p : t.value("parked", json::array())) parked.push_back({p.at("bay"), p.at("prefab"), false});
      auto problems = TrafficChain::check(TrafficChain::read(t, b, t.at("name")), b, parked);
      // front() is evaluated only when the expectation fails, and then the list is not empty.
      EXPECT_TRUE(problems.empty()) << car << " " << t.at("name") << ": " << problems.front();
    }
  }
}

TEST_F(TrafficChainTest, RefusesWhatACarCouldNotDrive) {
  EXPECT_TRUE(check(track()).empty());
  // Messages count waypoints from 1, so index 2 is reported as waypoint 3.
  auto inWall = check(track([](json& c) { c["waypoints"][2]["at"] = json::array({32.15, -9}); }));
  ASSERT_EQ(inWall.size(), 1u);
  EXPECT_NE(inWall[0].find("waypoint 3 stands inside the"), std::string::npos) << inWall[0];
  auto intoParked = check(track(), {{"U.S1.9", "Prefabs/Parked/Saloon", false}, {"U.S2.7", "Prefabs/Parked/Saloon", false}});
  EXPECT_TRUE(intoParked.empty()) << "bays beside the way are no obstacle: " << intoParked.front();
  // The same car in U.S1.9 was no obstacle above; moving the second waypoint from (4, -10) to (6,
  // -14) leads the chain into it.
  auto through = check(track([](json& c) { c["waypoints"][1]["at"] = json::array({6, -14}); }),
                       {{"U.S1.9", "Prefabs/Parked/Saloon", false}});
  // The number of messages is left open here, as one parked car may be met on more than one
  // stretch.
  ASSERT_FALSE(through.empty());
  EXPECT_NE(through[0].find("drives into the parked car"), std::string::npos) << through[0];
  // The zone's centre is now 1.3 from the car's own place at (6, -2.7), near enough for the car to
  // stand in it before anything has triggered it.
  auto ownZone = check(track([](json& c) { c["startZone"]["at"] = json::array({6, -4}); }));
  ASSERT_EQ(ownZone.size(), 1u);
  EXPECT_NE(ownZone[0].find("its own start zone"), std::string::npos);
  // A chain without waypoints is refused while reading, by an exception, and never reaches the
  // list of problems.
  EXPECT_THROW(TrafficChain::read(track([](json& c) { c["waypoints"] = json::array(); }), building_, "T"), std::runtime_error);
}

TEST_F(TrafficChainTest, WritesTheCarItsWaypointsAndItsStartZone) {
  // The group's name comes from the number 1, and its paths from the parent "Tracks/M1" plus that
  // name. The driver finds its waypoints and start zone through these paths, so they must match
  // the names in the scene. The children are expected in a fixed order: car, waypoints, start
  // zone.
  json group = TrafficChain::sceneObject(TrafficChain::read(track(), building_, "T").front(), 1, "Tracks/M1");
  EXPECT_EQ(group.at("name"), "Traffic_1");
  const json& npc = group.at("children").at(0);
  EXPECT_EQ(npc.at("prefab"), "Prefabs/Traffic/Small");
  const json& driver = npc.at("overrides").at("Car").at("components").at("NpcSimpleController").at("fields");
  EXPECT_EQ(driver.at("WaypointGroup"), "Tracks/M1/Traffic_1/Waypoints");
  EXPECT_EQ(driver.at("startingTrigger"), "Tracks/M1/Traffic_1/StartZone");
  EXPECT_EQ(driver.at("task"), "DriveRvs");
  const json& waypoints = group.at("children").at(1);
  ASSERT_EQ(waypoints.at("children").size(), 3u);
  EXPECT_EQ(waypoints.at("children").at(2).at("components").at(0).at("fields").at("OnArrival"), "FinishPark");
  const json& zone = group.at("children").at(2);
  EXPECT_EQ(zone.at("components").at(0).at("fields").at("isTrigger"), true);
  EXPECT_EQ(zone.at("components").at(1).at("type"), "NpcStarterZone");
}

}  // namespace
