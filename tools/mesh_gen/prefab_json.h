#pragma once
// The pieces every car prefab is written from: rounded numbers, objects with a transform, mesh
// components, and the car's body and wheel objects, which player and traffic cars share and only
// dress in their own materials.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/vector3.h"
#include "tools/mesh_gen/car_model.h"

namespace mesh_gen::prefab_json {

// The layers "chassie" and "Wheel" of content/Settings/layers.json, by number: a prefab must
// load the same whether or not the layers' names are known yet.
constexpr int kChassisLayer = 8;
constexpr int kWheelLayer = 9;
// The tyre's collider sits a little inside the rolling radius, as the vehicle builder makes it.
constexpr float kTyreColliderShare = 0.85f;
inline constexpr const char* kWheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

// A number rounded to millimetres, so that the files stay short and stable.
double num(float v);
nlohmann::json arr(const engine::core::Vector3& v);
// A named object; its transform only when it is moved or turned.
nlohmann::json object(const std::string& name, const engine::core::Vector3& at = {},
                      const engine::core::Vector3& rotation = {});
nlohmann::json meshComponents(const std::string& mesh, const nlohmann::json& materials, bool enabled = true);

// "Body": the body mesh in `materials` and its box collider from the ground clearance up.
nlohmann::json carBody(const CarModel& model, const nlohmann::json& materials);
// One of the four wheels at its hub: the Wheel with its sphere collider and the tyre mesh in
// `materials`, turned outwards on the left.
nlohmann::json carWheel(const CarModel& model, int index, const nlohmann::json& materials);

// Within this distance of the player's car a parked or traffic car shows its full meshes, further
// off their far versions (CarModel::bodyFar, wheelFar).
constexpr float kNpcNearRadius = 18.0f;
// The detail versions of a mesh for its object.
nlohmann::json lodMesh(const std::string& nearMesh, const std::string& farMesh);
// For the object that carries it: switches the objects of `cluster` (paths from the prefab's root,
// each with a lodMesh) to their far meshes while the player's car is further than
// kNpcNearRadius from it, wherever it drives.
nlohmann::json npcLodControl(const nlohmann::json& cluster);

}  // namespace mesh_gen::prefab_json
