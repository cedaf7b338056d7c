/*
 * Builds a car's design from its name. design() gets the dimensions, base() puts them into a fresh
 * CarDesign, and a shape function writes the side profiles, windows and lamps over it; npc() comes
 * last for cars that aren't the player's. What a shape leaves alone keeps CarDesign's default. An
 * unknown name throws, so the name lists and design() must be kept in step.
 */
#include "tools/mesh_gen/car_catalog.h"

#include <stdexcept>

namespace mesh_gen {
namespace {

using Lamp = CarDesign::Lamp;

// Small hatchback: short bonnet, long roof, steep tailgate.
CarDesign common(CarDesign d) {
  // Each point is a distance from the front bumper, a height and a corner radius. The numbers
  // don't scale with the tuning: the line ends at 3.9, so a longer body would carry the last
  // height on to its tail and a shorter one would cut the profile off.
  d.top = {{0.0f, 0.8f}, {0.93f, 0.95f, 0.06f}, {1.72f, 1.48f, 0.22f}, {3.58f, 1.46f, 0.12f}, {3.8f, 1.02f, 0.03f}, {3.9f, 1.0f}};
  d.belt = {{0.0f, 0.76f}, {0.93f, 0.92f}, {3.9f, 1.0f}};
  d.windscreen = {0.93f, 1.64f};
  d.rearWindow = {3.5f, 3.79f};
  d.sideGlass = {0.93f, 3.4f};
  d.bPillar = {2.05f, 2.12f};
  d.headlamp = {0.04f, 0.05f, 0.3f, 0.13f};
  d.taillamp = {0.03f, 0.03f, 0.2f, 0.16f};
  return d;
}

// Van: a short sloping nose, a tall box to the rear, doors with windows at the back.
CarDesign cargo(CarDesign d) {
  d.top = {{0.0f, 1.0f}, {0.62f, 1.1f, 0.05f}, {1.35f, 1.95f, 0.3f}, {4.86f, 1.93f, 0.06f}, {4.9f, 1.9f}};
  d.belt = {{0.0f, 0.96f}, {0.62f, 1.08f}, {4.9f, 1.12f}};
  d.windscreen = {0.62f, 1.28f};
  d.sideGlass = {0.62f, 2.05f};
  d.noseRound = 0.2f;
  d.tailRound = 0.08f;
  d.noseTopRound = 0.1f;
  d.tailTopRound = 0.08f;
  d.tumble = 0.1f;
  d.blackBumpers = true;
  // Lets the cabin tub run to 0.06 before the tail; by the side glass alone it would end at 2.05 +
  // 0.15 = 2.2.
  d.rearDoorWindows = true;
  d.seatRows = 1;
  d.headlamp = {0.04f, 0.04f, 0.34f, 0.15f};
  d.taillamp = {0.02f, 0.0f, 0.14f, 0.34f};
  d.reverseLamp = {0.02f, 0.36f, 0.14f, 0.06f};
  d.rearIndicator = {0.02f, 0.43f, 0.14f, 0.06f};
  return d;
}

// Pickup: a tall bonnet, a cab, and an open bed behind it.
CarDesign strong(CarDesign d) {
  // The top falls from the cab's roof to the bed floor at 0.86 within 0.06 and rises again from
  // 4.92 for the tailgate. Along the bed the belt lies near 1.17, above the top, which makes
  // BodyPlan::outline() draw walls about 0.3 deep.
  d.top = {{0.0f, 1.1f},  {1.3f, 1.2f, 0.06f}, {1.98f, 1.8f, 0.2f}, {2.8f, 1.78f, 0.06f}, {2.82f, 1.3f},
           {2.86f, 0.86f}, {4.92f, 0.86f},      {4.95f, 1.18f},      {5.0f, 1.17f}};
  d.belt = {{0.0f, 1.06f}, {1.3f, 1.15f}, {5.0f, 1.18f}};
  d.windscreen = {1.3f, 1.9f};
  // Only 0.02 long, yet about 0.48 high: the top drops from 1.78 to 1.3 over it, so the pane
  // stands almost upright.
  d.rearWindow = {2.8f, 2.82f};
  d.sideGlass = {1.3f, 2.72f};
  d.bPillar = {2.12f, 2.19f};
  // Matches the two bed floor points of the top line; move them together, or the belt would be
  // pulled down to the low top outside the span.
  d.bed = {2.86f, 4.92f};
  d.tailTopRound = 0.05f;
  d.tailRound = 0.1f;
  d.archFlare = 0.04f;
  d.archGap = 0.06f;
  d.tumble = 0.15f;
  d.frontLip = 0.06f;
  d.rearLip = 0.05f;
  d.blackBumpers = true;
  d.headlamp = {0.05f, 0.05f, 0.3f, 0.14f};
  d.taillamp = {0.02f, 0.02f, 0.1f, 0.3f};
  d.reverseLamp = {0.02f, 0.33f, 0.1f, 0.06f};
  d.rearIndicator = {0.02f, 0.4f, 0.1f, 0.05f};
  return d;
}

// Sports coupe: low, a long bonnet, a fastback ending in a small lip.
CarDesign rapid(CarDesign d) {
  // From 2.7 the roof slopes down to 0.93 at 3.95, with the rear window lying in that slope, then
  // climbs 0.02 to form the lip.
  d.top = {{0.0f, 0.66f},      {1.45f, 0.86f, 0.08f}, {2.2f, 1.28f, 0.25f}, {2.7f, 1.26f, 0.3f},
           {3.95f, 0.93f, 0.1f}, {4.32f, 0.95f, 0.03f}, {4.4f, 0.92f}};
  d.belt = {{0.0f, 0.62f}, {1.45f, 0.84f}, {3.95f, 0.91f}, {4.4f, 0.92f}};
  d.windscreen = {1.45f, 2.12f};
  d.rearWindow = {2.78f, 3.82f};
  d.sideGlass = {1.45f, 3.2f};
  d.noseRound = 0.28f;
  d.noseTopRound = 0.06f;
  d.archFlare = 0.06f;
  d.tumble = 0.35f;
  d.frontLip = 0.04f;
  d.rearLip = 0.08f;
  d.seatRows = 1;
  d.spoiler = true;
  d.headlamp = {0.03f, 0.03f, 0.34f, 0.08f};
  d.frontIndicator = {0.03f, 0.14f, 0.12f, 0.04f};
  d.taillamp = {0.03f, 0.04f, 0.34f, 0.07f};
  d.reverseLamp = {0.4f, 0.05f, 0.08f, 0.05f};
  d.rearIndicator = {0.03f, 0.12f, 0.16f, 0.04f};
  return d;
}

// Police saloon: bonnet, cabin and boot, a light bar above the middle pillars.
CarDesign law(CarDesign d) {
  d.top = {{0.0f, 0.78f}, {1.28f, 0.93f, 0.07f}, {2.05f, 1.36f, 0.22f}, {3.25f, 1.34f, 0.2f}, {3.92f, 1.02f, 0.06f}, {4.8f, 1.0f}};
  d.belt = {{0.0f, 0.74f}, {1.28f, 0.9f}, {4.8f, 0.98f}};
  d.windscreen = {1.28f, 1.96f};
  d.rearWindow = {3.32f, 3.88f};
  d.sideGlass = {1.28f, 3.55f};
  d.bPillar = {2.58f, 2.66f};
  // Lies within the pillar span above. For the police traffic car npc() clears that span but
  // leaves the bar.
  d.lightBarAt = 2.6f;
  d.headlamp = {0.04f, 0.05f, 0.3f, 0.11f};
  d.taillamp = {0.03f, 0.03f, 0.26f, 0.12f};
  d.reverseLamp = {0.3f, 0.08f, 0.08f, 0.05f};
  return d;
}

// Electric city car: short and tall, round ends, big glass, light strips instead of a grille.
CarDesign bolt(CarDesign d) {
  d.top = {{0.0f, 0.84f}, {0.58f, 0.97f, 0.06f}, {1.35f, 1.56f, 0.3f}, {3.28f, 1.53f, 0.14f}, {3.46f, 1.06f, 0.04f}, {3.6f, 1.03f}};
  d.belt = {{0.0f, 0.8f}, {0.58f, 0.93f}, {3.6f, 0.98f}};
  d.windscreen = {0.58f, 1.24f};
  d.rearWindow = {3.26f, 3.45f};
  d.sideGlass = {0.58f, 3.2f};
  d.bPillar = {1.75f, 1.82f};
  d.noseRound = 0.3f;
  d.tailRound = 0.22f;
  d.noseTopRound = 0.12f;
  d.tailTopRound = 0.08f;
  d.grille = false;
  d.headlamp = {0.03f, 0.04f, 0.55f, 0.06f};
  d.frontIndicator = {0.03f, 0.12f, 0.1f, 0.04f};
  d.taillamp = {0.03f, 0.03f, 0.5f, 0.06f};
  d.reverseLamp = {0.15f, 0.12f, 0.08f, 0.05f};
  d.rearIndicator = {0.03f, 0.12f, 0.12f, 0.05f};
  return d;
}

// The traffic car and the parked saloon: a plain three-box saloon.
CarDesign saloon(CarDesign d) {
  // A length of 4.6 gives c = 0.1: the rear roof corner moves to 3.15 and the rear window to 3.22
  // to 3.76, while bonnet and boot keep their size. At 3.4 or less the two roof corners would meet
  // or pass each other, breaking the ascending order BodyPlan relies on.
  float l = d.length(), c = l - 4.5f;  // stretched in the cabin for other lengths
  float h = d.setup.body.height;
  d.top = {{0.0f, 0.78f}, {1.2f, 0.93f, 0.07f}, {1.95f, h, 0.22f}, {3.05f + c, h - 0.02f, 0.2f}, {3.7f + c, 1.02f, 0.06f}, {l, 1.0f}};
  d.belt = {{0.0f, 0.74f}, {1.2f, 0.9f}, {l, 0.98f}};
  d.windscreen = {1.2f, 1.86f};
  d.rearWindow = {3.12f + c, 3.66f + c};
  d.sideGlass = {1.2f, 3.35f + c};
  return d;
}

// Only the roof's height follows the setup; the lengths are drawn for a body of 4.0.
CarDesign parkedHatchback(CarDesign d) {
  float h = d.setup.body.height;
  d.top = {{0.0f, 0.8f}, {0.95f, 0.95f, 0.06f}, {1.75f, h, 0.22f}, {3.68f, h - 0.02f, 0.12f}, {3.9f, 1.03f, 0.03f}, {4.0f, 1.0f}};
  d.belt = {{0.0f, 0.76f}, {0.95f, 0.92f}, {4.0f, 1.0f}};
  d.windscreen = {0.95f, 1.66f};
  d.rearWindow = {3.6f, 3.89f};
  d.sideGlass = {0.95f, 3.5f};
  return d;
}

// A parked car's own dimensions.
engine::vehicle::VehicleSetup parkedSetup(float length, float width, float height, float frontOverhang,
                                          float wheelbase, float radius, float track) {
  // What isn't set here keeps its default. The hatchback's 0.78 + 2.52 puts its rear axle at 3.3,
  // which leaves 0.7 to the tail.
  engine::vehicle::VehicleSetup s;
  s.body.length = length;
  s.body.width = width;
  s.body.height = height;
  s.body.groundClearance = 0.15f;
  s.body.frontOverhang = frontOverhang;
  s.wheelbase = wheelbase;
  s.wheel.radius = radius;
  s.wheel.width = 0.195f;
  s.axles.front.track = track;
  s.axles.rear.track = track;
  return s;
}

// The setup has to be in place before a shape function runs: saloon() and parkedHatchback() read
// the body's height from it.
CarDesign base(const std::string& name, engine::vehicle::VehicleSetup setup) {
  CarDesign d;
  d.name = name;
  d.setup = std::move(setup);
  return d;
}

// Goes on after the shape function, which may set a middle pillar that has to be cleared here.
CarDesign npc(CarDesign d) {
  d.skin = CarDesign::Skin::Npc;
  d.meshFolder = "Meshes/Npc";
  d.bPillar = {};
  return d;
}

}  // namespace

// Each name needs its own branch in design(), or playerCars() throws.
const std::vector<std::string>& CarCatalog::playerNames() {
  static const std::vector<std::string> names{"Common", "Cargo", "Strong", "Rapid", "Law", "Bolt"};
  return names;
}

CarDesign CarCatalog::design(const std::string& name, const SetupOf& setupOf) {
  if (name == "Common") return common(base(name, setupOf(name)));
  if (name == "Cargo") return cargo(base(name, setupOf(name)));
  if (name == "Strong") return strong(base(name, setupOf(name)));
  if (name == "Rapid") return rapid(base(name, setupOf(name)));
  if (name == "Law") return law(base(name, setupOf(name)));
  if (name == "Bolt") return bolt(base(name, setupOf(name)));
  if (name == "traffic") return npc(saloon(base(name, setupOf("Traffic"))));
  // The traffic kinds, each on its own tuning: a small car, a van and a police saloon.
  if (name == "traffic_small") return npc(parkedHatchback(base(name, setupOf("TrafficSmall"))));
  if (name == "traffic_van") {
    CarDesign van = npc(cargo(base(name, setupOf("TrafficVan"))));
    van.blackBumpers = true;
    return van;
  }
  // Shares the player car's "Law" tuning, so a change there alters both cars.
  if (name == "traffic_police") return npc(law(base(name, setupOf("Law"))));
  if (name == "parked_hatchback") return npc(parkedHatchback(base(name, parkedSetup(4.0f, 1.74f, 1.5f, 0.78f, 2.52f, 0.29f, 1.48f))));
  if (name == "parked_saloon") return npc(saloon(base(name, parkedSetup(4.6f, 1.8f, 1.45f, 0.88f, 2.7f, 0.31f, 1.54f))));
  throw std::invalid_argument("no car design named '" + name + "'");
}

std::vector<CarDesign> CarCatalog::playerCars(const SetupOf& setupOf) {
  std::vector<CarDesign> out;
  for (const std::string& name : playerNames()) out.push_back(design(name, setupOf));
  return out;
}

std::vector<CarDesign> CarCatalog::npcCars(const SetupOf& setupOf) {
  std::vector<CarDesign> out;
  for (const char* name : {"traffic", "parked_hatchback", "parked_saloon"}) out.push_back(design(name, setupOf));
  return out;
}

// The first string must be a name design() knows, and the tuning repeats the one design() asks
// setupOf for; change both places together.
const std::vector<CarCatalog::TrafficKind>& CarCatalog::trafficKinds() {
  static const std::vector<TrafficKind> kinds{
      {"traffic_small", "Small", "TrafficSmall", false},
      {"traffic_van", "Van", "TrafficVan", false},
      {"traffic_police", "Police", "Law", true}};
  return kinds;
}

}  // namespace mesh_gen
