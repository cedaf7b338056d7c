/*
 * Checks car setups from text to finished car. The named setups must load with proportions that
 * fit their class; the parser must keep the default and log a message for a bad field, but give no
 * setup for text it cannot use at all; and a built car must carry its setup's values in its body,
 * drivetrain, axles and wheels. The parser tests hand over text directly, the others load by name
 * through the fixture, and only the last one builds a car.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace {

using namespace engine;
using engine::vehicle::VehicleSetup;
using engine::vehicle::VehicleSetupLoader;

class VehicleSetupTest : public parking::testing::VehicleFixture {};

TEST_F(VehicleSetupTest, EveryCarOfTheGameHasItsSetup) {
  struct Case { const char* name; const char* carClass; float minLength, maxLength, minWidth, maxWidth; };
  for (Case k : {Case{"Common", "small hatchback", 3.8f, 4.0f, 1.7f, 1.8f}, {"Cargo", "van", 4.6f, 5.4f, 1.85f, 2.05f},
                 {"Strong", "pickup", 4.7f, 5.5f, 1.8f, 2.0f}, {"Rapid", "sports coupe", 4.2f, 4.7f, 1.8f, 1.95f},
                 {"Law", "police saloon", 4.6f, 5.0f, 1.75f, 1.9f}, {"Bolt", "electric city car", 3.4f, 3.9f, 1.6f, 1.75f},
                 {"Traffic", "traffic saloon", 4.3f, 4.8f, 1.75f, 1.85f}}) {
    auto s = setup(k.name);
    ASSERT_TRUE(s) << k.name;
    EXPECT_EQ(s->carClass, k.carClass);
    EXPECT_GE(s->body.length, k.minLength) << k.name;
    EXPECT_LE(s->body.length, k.maxLength) << k.name;
    EXPECT_GE(s->body.width, k.minWidth) << k.name;
    EXPECT_LE(s->body.width, k.maxWidth) << k.name;
    // The wheels stand near the ends of the body: for "Common" 2.5 m against 0.55 x 3.9 = 2.145 m.
    EXPECT_GT(s->wheelbase, 0.55f * s->body.length) << k.name;
    EXPECT_GT(s->rearOverhang(), 0.4f) << k.name;
    EXPECT_LT(s->axles.front.track + s->wheel.width, s->body.width) << k.name;  // the tyres stay inside the body
    // The order of the ratio table is fixed: reverse first and negative, then neutral at exactly
    // 0. The drivetrain's gear numbers are indices into it.
    EXPECT_EQ(s->transmission.gears[1], 0.0f) << k.name;
    EXPECT_LT(s->transmission.gears[0], 0.0f) << k.name;
  }
  auto common = setup("Common");
  // "Common" is held to exact sizes; the driving tests place its bumper 2 m ahead of its position,
  // which depends on them.
  EXPECT_FLOAT_EQ(common->body.length, 3.9f);
  EXPECT_FLOAT_EQ(common->body.width, 1.75f);
  EXPECT_FLOAT_EQ(common->wheelbase, 2.5f);
}

TEST_F(VehicleSetupTest, BadFieldsAreReportedAndKeepTheirDefaults) {
  core::LogCapture log;
  // The mass is the one good value. 1e300 is valid JSON but too large for a float, so it is
  // refused like a word in a number's place.
  auto read = VehicleSetupLoader::parse(R"({"wheelbase": "long", "body": {"mass": 999, "spoiler": true},
                                            "engine": {"torqueCurve": [[0, 1]], "maxRpm": 1e300},
                                            "transmission": {"gears": [-3, 0]}, "axles": {"front": 3}})",
                                        "Vehicles/Test.json");
  ASSERT_TRUE(read) << read.error();
  const VehicleSetup& s = *read.value();
  VehicleSetup defaults;
  EXPECT_FLOAT_EQ(s.wheelbase, defaults.wheelbase);
  EXPECT_FLOAT_EQ(s.body.mass, 999.0f);
  EXPECT_EQ(s.engine.torqueCurve, defaults.engine.torqueCurve);
  EXPECT_FLOAT_EQ(s.engine.maxRpm, defaults.engine.maxRpm);
  EXPECT_EQ(s.transmission.gears, defaults.transmission.gears);
  EXPECT_FLOAT_EQ(s.axles.front.maxSteerAngle, defaults.axles.front.maxSteerAngle);
  // The messages are compared in order. The one for axles.front comes before transmission.gears
  // although the text has them the other way round, so reading the fields in another order would
  // break this.
  EXPECT_EQ(log.texts(), (std::vector<std::string>{
                             "Vehicles/Test.json: wheelbase: expected a number",
                             "Vehicles/Test.json: body.spoiler: unknown field",
                             "Vehicles/Test.json: engine.torqueCurve: expected at least two [x, y] points",
                             "Vehicles/Test.json: engine.maxRpm: expected a number",
                             "Vehicles/Test.json: axles.front: expected an object with the fields of VehicleSetup/Axle",
                             "Vehicles/Test.json: transmission.gears: expected at least three gear ratios (reverse, "
                             "neutral, first)"}));
}

TEST_F(VehicleSetupTest, TextThatIsNoSetupGivesNone) {
  // The array is valid JSON but no object, and 1e400 is beyond even a double, so it costs the
  // whole text and not just its field.
  for (const char* text : {"not json", "[1, 2]", "{\"wheelbase\": 1e400}"}) {
    auto read = VehicleSetupLoader::parse(text, "Vehicles/Broken.json");
    ASSERT_FALSE(read) << text;
    // rfind from position 0 can match only at the start, so this asks whether the message begins
    // with the file's name.
    EXPECT_EQ(read.error().rfind("Vehicles/Broken.json: ", 0), 0u) << read.error();
  }
}

TEST_F(VehicleSetupTest, TheTorqueCurvePassesThroughItsPoints) {
  auto s = setup("Common");
  for (const auto& key : s->engine.torqueCurve.keys()) EXPECT_FLOAT_EQ(s->engine.torqueCurve.evaluate(key.time), key.value);
  EXPECT_GT(s->engine.torqueCurve.evaluate(3000.0f), 0.9f);
}

TEST_F(VehicleSetupTest, ACarIsBuiltWithTheGamesStructureAndItsSetupApplied) {
  ground(50);
  Car c = car("Cargo");
  step(1);
  // Expected values are taken from the setup itself, so tuning the numbers of "Cargo" does not
  // break the test; which axle is driven is fixed below.
  auto s = setup("Cargo");
  EXPECT_FLOAT_EQ(c.body->mass, s->body.mass);
  EXPECT_NEAR(c.body->centerOfMass().y, s->body.centerOfMass.y, 1e-5f);
  EXPECT_FLOAT_EQ(c.drivetrain->maxTorque, s->engine.maxTorque);
  EXPECT_EQ(c.drivetrain->gearCount(), static_cast<int>(s->transmission.gears.size()));
  EXPECT_FLOAT_EQ(c.axles->frontAxle.maxSteeringAngle, s->axles.front.maxSteerAngle);
  EXPECT_TRUE(c.axles->frontAxle.powered);
  EXPECT_FALSE(c.axles->rearAxle.powered);
  EXPECT_NEAR(c.dynamics->wheelbase(), s->wheelbase, 1e-4f);
  int chassie = core::Layers::nameToLayer("chassie");
  int wheelLayer = core::Layers::nameToLayer("Wheel");
  core::Transform* body = c.root->transform().find("Body");
  ASSERT_TRUE(body);
  EXPECT_EQ(body->gameObject().layer(), chassie);
  auto* box = body->gameObject().getComponent<physics::BoxCollider>();
  ASSERT_TRUE(box);
  EXPECT_FLOAT_EQ(box->size().z, s->body.length);
  EXPECT_FLOAT_EQ(box->size().x, s->body.width);
  for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    core::Transform* w = c.root->transform().find(name);
    ASSERT_TRUE(w) << name;
    EXPECT_EQ(w->gameObject().layer(), wheelLayer) << name;
    EXPECT_TRUE(w->gameObject().getComponent<physics::SphereCollider>()) << name;
    auto* wheel = w->gameObject().getComponent<vehicle::Wheel>();
    ASSERT_TRUE(wheel) << name;
    EXPECT_FLOAT_EQ(wheel->radius, s->wheel.radius);
    EXPECT_EQ(wheel->model.get(), w->find("Model"));
    // The sphere sits on a child object but must belong to the car's own body, so that wheels and
    // car move as one.
    EXPECT_EQ(w->gameObject().getComponent<physics::SphereCollider>()->attachedRigidbody(), c.body);
  }
}

}  // namespace
