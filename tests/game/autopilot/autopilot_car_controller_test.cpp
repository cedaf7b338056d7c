// The autopilot on a real car of the game on flat ground: it follows a route forward and in
// reverse, comes back onto the route from beside it, and stops on each mark.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/transform.h"
#include "engine/vehicle/car_dynamics.h"
#include "game/autopilot/autopilot_car_controller.h"
#include "game/autopilot/autopilot_route.h"
#include "tests/game/vehicle/vehicle_game_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Vector3;
using game::autopilot::AutopilotCarController;
using game::autopilot::AutopilotRoute;
using Point = AutopilotRoute::Point;

class AutopilotCarControllerTest : public parking::testing::VehicleGameFixture {
 protected:
  // A straight run of points from `from` to `to` (x, z), 1 m apart, ending in a stop.
  static void run(std::vector<Point>& points, Vector3 from, Vector3 to, bool reverse, float speed) {
    int n = static_cast<int>(std::ceil(Vector3::distance(from, to)));
    for (int i = points.empty() ? 0 : 1; i <= n; ++i) {
      Point p;
      p.position = Vector3::lerp(from, to, static_cast<float>(i) / static_cast<float>(n));
      p.speed = i == n ? 0.0f : speed;
      p.reverse = reverse;
      p.stop = i == n;
      points.push_back(p);
    }
  }

  AutopilotCarController* drive(GameObject* car, std::vector<Point> points) {
    auto* route = GameObject::create("Route")->addComponent<AutopilotRoute>();
    route->points = std::move(points);
    return AutopilotCarController::takeOver(*car);
  }

  // The middle of the rear axle, on the ground plane.
  static Vector3 rearAxle(GameObject* car) {
    Vector3 l = car->transform().find("WheelRL")->position();
    Vector3 r = car->transform().find("WheelRR")->position();
    return {(l.x + r.x) * 0.5f, 0.0f, (l.z + r.z) * 0.5f};
  }

  void driveUntilDone(AutopilotCarController* pilot, float seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60.0f) && !pilot->finished(); ++f) step();
  }
};

TEST_F(AutopilotCarControllerTest, TakesOverTheCarThroughTheExternalSelection) {
  ground();
  GameObject* car = makeCar();
  auto* dynamics = car->getComponent<engine::vehicle::CarDynamics>();
  std::vector<Point> points;
  run(points, {0, 0, -1.25f}, {0, 0, 6}, false, 2.0f);
  AutopilotCarController* pilot = drive(car, points);
  ASSERT_NE(pilot, nullptr);
  EXPECT_EQ(dynamics->controller, engine::vehicle::ControllerSelection::External);
  step(2);
  EXPECT_EQ(dynamics->activeController(), pilot);
}

TEST_F(AutopilotCarControllerTest, DrivesForwardThenBacksUpAndStopsOnEachMark) {
  ground();
  GameObject* car = makeCar();
  std::vector<Point> points;
  run(points, {0, 0, -1.25f}, {0, 0, 12}, false, 4.0f);
  run(points, {0, 0, 12}, {0, 0, 4}, true, 1.5f);
  AutopilotCarController* pilot = drive(car, points);
  // The first stop is made before the car backs up.
  float furthest = -10.0f;
  for (int f = 0; f < 60 * 40 && !pilot->finished(); ++f) {
    step();
    furthest = std::max(furthest, rearAxle(car).z);
  }
  ASSERT_TRUE(pilot->finished());
  EXPECT_NEAR(furthest, 12.0f, 0.1f);
  EXPECT_NEAR(rearAxle(car).z, 4.0f, 0.06f);
  EXPECT_NEAR(rearAxle(car).x, 0.0f, 0.05f);
  EXPECT_LT(car->getComponent<engine::vehicle::Drivetrain>()->speed(), 0.05f);
}

TEST_F(AutopilotCarControllerTest, ComesBackOntoTheRouteFromBesideIt) {
  ground();
  // Started 0.8 m to the right of a straight route and turned 5 degrees away from it.
  GameObject* car = makeCar({0.8f, 0.02f, 0.0f});
  car->transform().setRotation(engine::core::Quaternion::euler({0.0f, 5.0f, 0.0f}));
  std::vector<Point> points;
  run(points, {0, 0, -1.25f}, {0, 0, 25}, false, 4.0f);
  AutopilotCarController* pilot = drive(car, points);
  driveUntilDone(pilot, 30.0f);
  ASSERT_TRUE(pilot->finished());
  EXPECT_NEAR(rearAxle(car).x, 0.0f, 0.08f);
  EXPECT_NEAR(rearAxle(car).z, 25.0f, 0.06f);
  EXPECT_NEAR(car->transform().forward().x, 0.0f, 0.03f);  // facing along it
}

TEST_F(AutopilotCarControllerTest, StandsOnTheBrakeWithoutARoute) {
  ground();
  GameObject* car = makeCar();
  AutopilotCarController* pilot = AutopilotCarController::takeOver(*car);
  step(30);
  EXPECT_EQ(pilot->throttleInput, 0.0f);
  EXPECT_EQ(pilot->brakeInput, 1.0f);
  EXPECT_NEAR(car->transform().position().z, 0.0f, 0.02f);
}

}  // namespace
