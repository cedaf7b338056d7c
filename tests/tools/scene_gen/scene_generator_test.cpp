// The generator run over the game's own track sources: every track passes its checks, parked
// cars stand beside target bays only when their prefabs exist, and a track that would hit
// something, miss its gold time or put something (a zone, a cone, a card, the start) inside the
// building or a parked car fails the run, naming the track.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/scene_gen/scene_generator.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using scene_gen::SceneGenerator;

// The game's sources as they stand; a test that needs a changed source takes the copy made by
// editedContent instead.
const fs::path kContent = fs::path(PARKING_SOURCE_DIR) / "content";

class SceneGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time in separate processes
    // out of each other's folder.
    scratch_ = fs::temp_directory_path() / ("parking-scene-gen-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed run with the same process id may have left its folder behind, and its old output
    // could be mistaken for new.
    fs::remove_all(scratch_);
    fs::create_directories(scratch_ / "out");
  }
  void TearDown() override { fs::remove_all(scratch_); }

  // Runs the generator on one car park, named in lower case as in its source file, and returns its
  // result, which the tests expect to be 0 for a pass and 1 for a failed check. The log is emptied
  // first, so it holds the messages of the last run alone. The out folder is kept, so what a test
  // puts there is still present for its next run.
  int run(const fs::path& content, const std::string& carPark = "common") {
    log_.str("");
    return SceneGenerator({content, scratch_ / "out", "tracks/carpark_" + carPark + ".json"}).run(log_);
  }
  // Reads what a run has written, so it must follow a call of run. The name takes a capital where
  // run takes lower case: Carpark_Cargo for cargo. A missing file makes json::parse throw, which
  // fails the test.
  json scene(const std::string& name = "Carpark_Common") const {
    std::ifstream in(scratch_ / "out/Scenes" / (name + ".json"));
    return json::parse(in);
  }
  // The result refers into the given scene and lives no longer than it, so a temporary scene is
  // good only to the end of the same expression.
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
    // rfind with position 0 matches only at the start of the string; a child without a prefab
    // gives an empty string and is not counted.
    for (const json& c : track.at("children")) n += c.value("prefab", "").rfind("Prefabs/Parked/", 0) == 0 ? 1 : 0;
    return n;
  }
  // A copy of the sources whose track `name` is changed by `edit` and whose building by
  // `editBuilding`.
  fs::path editedContent(const std::string& name, const std::function<void(json&)>& edit,
                         const std::function<void(json&)>& editBuilding = {}) {
    // Built anew on each call, so the edits of one case do not carry into the next. The path is
    // the same each time, and an earlier copy is gone.
    fs::path c = scratch_ / "content";
    fs::remove_all(c);
    fs::create_directories(c / "tracks");
    fs::create_directories(c / "Vehicles");
    for (const char* f : {"tracks/mission_interface.json", "Vehicles/Common.json"}) fs::copy_file(kContent / f, c / f);
    // The lightmapped floors are drawn with copies of the floors' own materials.
    fs::copy(kContent / "Materials", c / "Materials", fs::copy_options::recursive);
    std::ifstream buildingIn(kContent / "tracks/carpark_building.json");
    json building = json::parse(buildingIn);
    // An empty std::function tests as false; calling it would throw.
    if (editBuilding) editBuilding(building);
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // generator reads it.
    std::ofstream(c / "tracks/carpark_building.json") << building.dump();
    std::ifstream in(kContent / "tracks/carpark_common.json");
    json tracks = json::parse(in);
    for (json& t : tracks.at("tracks")) {
      // A name that no track has leaves the sources unchanged without any error.
      if (t.value("name", "") == name) edit(t);
    }
    std::ofstream(c / "tracks/carpark_common.json") << tracks.dump();
    return c;
  }

  static void expectOneStopInEveryParkingZone(const json& scene);

  fs::path scratch_;
  std::ostringstream log_;
};

TEST_F(SceneGeneratorTest, EveryTrackOfEveryCarParkPassesAndCarriesItsRoute) {
  for (const char* car : {"Common", "Cargo", "Strong", "Rapid", "Law", "Bolt"}) {
    SCOPED_TRACE(car);
    std::string lower = car;
    // tolower is undefined for a negative char, hence the cast to unsigned char.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    ASSERT_EQ(run(kContent, lower), 0) << log_.str();
    expectOneStopInEveryParkingZone(scene(std::string("Carpark_") + car));
  }
}

// For M1 to M18, compares the number of ParkingZoneController components among the track's
// children with the number of route points whose zone is above 0; a point without a zone counts as
// 0. A failing ASSERT leaves only this function, so the caller goes on to the next car park.
void SceneGeneratorTest::expectOneStopInEveryParkingZone(const json& s) {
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

  // The prefabs go into the output folder, which run leaves in place; nothing else differs between
  // the first run and the second.
  fs::create_directories(scratch_ / "out/Prefabs/Parked");
  for (const char* name : {"Hatchback", "Saloon"}) {
    std::ofstream(scratch_ / "out/Prefabs/Parked" / (std::string(name) + ".json")) << R"({"name": "Parked"})";
  }
  ASSERT_EQ(run(kContent), 0) << log_.str();  // the routes keep clear of them
  EXPECT_EQ(parkedCars(track(scene(), "M2")), 2);  // both bays beside the target bay
}

// The missions' usage-report base comes from the menus' build settings: empty in the game's own
// content, the settings' address when they name one.
TEST_F(SceneGeneratorTest, MissionReportBaseComesFromTheBuildSettings) {
  auto reportBase = [](const json& s) {
    for (const json& o : s.at("objects")) {
      if (o.value("name", "") != "_logic") continue;
      for (const json& c : o.at("components")) {
        if (c.value("type", "") == "LevelController") return c.at("fields").value("lsa", std::string("<none>"));
      }
    }
    return std::string("<no LevelController>");
  };
  ASSERT_EQ(run(kContent), 0) << log_.str();
  EXPECT_EQ(reportBase(scene()), "");

  // The edit changes nothing; the call is made for a copy that can be written to. It holds no
  // Settings folder, so that is added afterwards.
  fs::path c = editedContent("M1", [](json&) {});
  fs::create_directories(c / "Settings");
  std::ofstream(c / "Settings/flow.json") << R"({"usageReportBase": "http://127.0.0.1:8081/r"})";
  ASSERT_EQ(run(c), 0) << log_.str();
  EXPECT_EQ(reportBase(scene()), "http://127.0.0.1:8081/r");
}

TEST_F(SceneGeneratorTest, ATrackThatHitsSomethingFailsTheRun) {
  // M2's way into its bay moved onto the row of lamp posts behind the bays.
  fs::path c = editedContent("M2", [](json& t) {
    // Start, gate and the single leg all lie on z = 0, so the route runs straight from x = 17 to x
    // = -16.
    t["start"]["at"] = json::array({17, 0.0});
    t["zones"] = json::array({json{{"gate", json::array({-12, 0.0})}, {"heading", -90}}});
    t["route"] = json::array({json{{"dir", "F"}, {"to", json::array({-16, 0.0})}}});
  });
  EXPECT_EQ(run(c), 1);
  EXPECT_NE(log_.str().find("M2: the car comes within"), std::string::npos) << log_.str();
  EXPECT_NE(log_.str().find("lamp post"), std::string::npos) << log_.str();
}

TEST_F(SceneGeneratorTest, ATrackSlowerThanItsGoldTimeFailsTheRun) {
  fs::path c = editedContent("M3", [](json& t) {
    // Only the speed changes and the path stays as it was, so the time is what fails and not a
    // collision.
    for (json& leg : t["route"]) leg["speed"] = 0.6;
  });
  EXPECT_EQ(run(c), 1);
  EXPECT_NE(log_.str().find("M3: the reference route takes longer than the mission's gold time"), std::string::npos)
      << log_.str();
}

// Each source puts something where it cannot be: the run fails and names the track and the thing.
TEST_F(SceneGeneratorTest, ATrackThatPutsSomethingInsideTheBuildingFailsTheRun) {
  // One bad source: `what` names it in the trace, the two edits make it, and `expected` is the
  // message that must follow the track's name and a colon. `editBuilding` may be left empty,
  // `edit` may not, as editedContent calls it unchecked.
  struct Case {
    const char* what;
    const char* track;
    std::function<void(json&)> edit;
    std::function<void(json&)> editBuilding;
    const char* expected;
  };
  auto addParked = [](const char* bay) {
    // The pointer is captured by value and stays valid because the bays are string literals.
    // push_back on a missing "parked" entry creates the array.
    return [bay](json& t) { t["parked"].push_back({{"bay", bay}, {"prefab", "Prefabs/Parked/Saloon"}}); };
  };
  auto moveStart = [](const char* level, float x, float z) {
    // Captured by copy, since the returned lambda is called after moveStart's parameters are gone.
    return [=](json& t) { t["start"]["level"] = level, t["start"]["at"] = json::array({x, z}); };
  };
  // No parked prefab is put into the out folder here, so the cases with parked cars expect the
  // checks to count a car from its source entry alone. The point (-6, -15.1) lies in bay U.S1.5,
  // M1's target bay, which is why it serves for the pillar, the cone, the card and the gate alike.
  const Case cases[] = {
      {"a pillar in the target bay", "M1", [](json&) {},
       [](json& b) { b["pillars"].push_back({{"level", "upper"}, {"height", 3.0}, {"at", json::array({json::array({-6, -15.1})})}}); },
       "parking zone 1 stands inside the pillar"},
      {"a parked car in the target bay", "M1", addParked("U.S1.5"), {},
       "parking zone 1 stands inside the parked car in U.S1.5"},
      {"a gate around a lamp post", "M4", [](json& t) { t["zones"][0]["gate"] = json::array({4.5, 0.0}); }, {},
       "gate 1 stands inside the lamp post"},
      {"a partition through a parked car", "M2", [](json&) {},
       [](json& b) {
         // The wall keeps to x = -3 from z = -18 to z = -12.4, which takes it through the car that
         // M2 already has in U.S1.6.
         b["walls"].push_back({{"label", "partition"}, {"level", "upper"}, {"from", json::array({-3, -18})},
                               {"to", json::array({-3, -12.4})}, {"height", 1.1}});
       },
       "parked car in U.S1.6 stands inside the wall partition"},
      {"two parked cars in one bay", "M1", addParked("U.S1.4"), {},
       "parked car in U.S1.4 stands inside the parked car in U.S1.4"},
      {"a start in a pillar", "M10", moveStart("lower", -27.25f, 9.0f), {}, "the start stands inside the pillar"},
      {"a start beside the building", "M1", moveStart("upper", 40.0f, 0.0f), {},
       "the start is off every floor of the level upper"},
      {"a cone in a pillar", "M1", [](json& t) { t["cones"] = json::array({{{"at", json::array({-6, -15.1})}}}); },
       [](json& b) { b["pillars"].push_back({{"level", "upper"}, {"height", 3.0}, {"at", json::array({json::array({-6, -15.1})})}}); },
       "cone 1 stands inside the pillar"},
      {"a card in a parked car", "M1",
       [](json& t) {
         t["parked"].push_back({{"bay", "U.S1.5"}, {"prefab", "Prefabs/Parked/Saloon"}});
         t["cards"] = json::array({{{"id", 7}, {"at", json::array({-6, -15.1})}}});
       },
       {}, "card 7 stands inside the parked car in U.S1.5"},
      {"a card beside the building", "M1", [](json& t) { t["cards"] = json::array({{{"id", 7}, {"at", json::array({40, 0})}}}); },
       {}, "card 7 is off every floor of the level upper"},
      {"a gate through a parked car", "M1",
       [](json& t) {
         t["parked"].push_back({{"bay", "U.S1.5"}, {"prefab", "Prefabs/Parked/Saloon"}});
         // The whole list is replaced, so this gate is the only zone and is reported as number 1.
         t["zones"] = json::array({json{{"gate", json::array({-6, -15.1})}, {"heading", 0}}});
       },
       {}, "gate 1 stands inside the parked car in U.S1.5"},
      {"a start under a deck lower than the car", "M10", [](json&) {},
       [](json& b) { b["levels"]["upper"] = 1.6; },
       "the start is under a roof lower than the car"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The message is searched for anywhere in the log, so a case may cause other messages too, as
    // a car in the target bay can.
    EXPECT_EQ(run(editedContent(c.track, c.edit, c.editBuilding)), 1);
    EXPECT_NE(log_.str().find(std::string(c.track) + ": " + c.expected), std::string::npos) << log_.str();
  }
}

// Secret cards carry numbers unique over every track of the game, twelve or more of them, and each
// lies in its track as the card prefab with its number.
TEST_F(SceneGeneratorTest, SecretCardsHaveNumbersOfTheirOwnAndLieInTheirTracks) {
  std::map<int, std::string> owner;
  for (const auto& entry : fs::directory_iterator(kContent / "tracks")) {
    std::ifstream in(entry.path());
    json source = json::parse(in);
    // The folder also holds sources without tracks, such as the building's.
    if (!source.contains("tracks")) continue;
    for (const json& t : source.at("tracks")) {
      for (const json& k : t.value("cards", json::array())) {
        std::string where = entry.path().filename().string() + " " + t.value("name", "");
        // emplace leaves an existing entry alone, so for a number already taken `fresh` is false
        // and `at` still names the first owner.
        auto [at, fresh] = owner.emplace(k.at("id").get<int>(), where);
        EXPECT_TRUE(fresh) << "card " << k.at("id") << " in " << where << " and in " << at->second;
      }
    }
  }
  EXPECT_GE(owner.size(), 12u);

  ASSERT_EQ(run(kContent), 0) << log_.str();
  int cards = 0, cones = 0;
  // Kept in a variable because the loops below hold references into it; a temporary scene would be
  // destroyed before the loop body ran.
  const json written = scene();
  for (int m = 1; m <= 18; ++m) {
    for (const json& c : track(written, "M" + std::to_string(m)).at("children")) {
      std::string prefab = c.value("prefab", "");
      cones += prefab == "Prefabs/Props/cone" ? 1 : 0;
      if (prefab != "Prefabs/Props/secret_card") continue;
      ++cards;
      int id = c.at("overrides").at(".").at("components").at("SecretCardController").at("fields").at("cardID");
      EXPECT_EQ(c.at("name"), "card_" + std::to_string(id));
      // Ties the written card to the very track that lists it in the source; a number found in no
      // source makes owner.at throw.
      EXPECT_EQ(owner.at(id), "carpark_common.json M" + std::to_string(m));
    }
  }
  // Without these two checks a scene with no cards or cones would pass, since the loop would have
  // nothing to compare.
  EXPECT_GT(cards, 0);
  EXPECT_GT(cones, 0);
}

}  // namespace
