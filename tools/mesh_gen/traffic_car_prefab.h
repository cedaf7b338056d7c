#pragma once
// The prefab of a traffic car ("Prefabs/Traffic/<Name>"): the root holds the body "Car" with the
// vehicle model, the traffic driver and its input controller, the engine sound with its sources
// under "Sfx", the lights as glow sprites under "Lights" (all dark until the engine starts), the
// aiming point "navi" and the four wheels; a police car adds its siren lights, their animation and
// the on-screen siren button. The scene points the driver at its waypoints and start zone.
#include <string>

#include <nlohmann/json.hpp>

#include "tools/mesh_gen/car_model.h"

namespace mesh_gen {

class TrafficCarPrefab {
 public:
  // `tuning` names "Vehicles/<tuning>"; `police` adds the siren.
  TrafficCarPrefab(const CarModel& model, std::string name, std::string tuning, std::string material, bool police);

  nlohmann::json build() const;

  static constexpr const char* kGlowBrake = "Materials/Traffic/glow_brake";
  static constexpr const char* kGlowHead = "Materials/Traffic/glow_head";
  static constexpr const char* kGlowReverse = "Materials/Traffic/glow_reverse";
  static constexpr const char* kGlowIndicator = "Materials/Traffic/glow_indicator";

 private:
  nlohmann::json car() const;
  nlohmann::json body() const;
  nlohmann::json wheel(int index) const;
  nlohmann::json lights() const;
  nlohmann::json light(const std::string& name, int kind, bool rear, int side, const char* material) const;
  nlohmann::json sfx() const;
  nlohmann::json siren() const;
  nlohmann::json sirenButton() const;
  nlohmann::json components() const;

  const CarModel& model_;
  std::string name_;
  std::string tuning_;
  std::string material_;
  bool police_;
};

}  // namespace mesh_gen
