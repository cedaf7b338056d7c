/*
 * Builds the JSON of a standing car: a root object with the body mesh and collider, and four wheel
 * children. The wheel names gathered while the children are made serve again as paths for the
 * paint controller and the LOD control, so names and paths stay in step.
 */
#include "tools/mesh_gen/parked_car_prefab.h"

#include <algorithm>
#include <cmath>

#include "tools/mesh_gen/prefab_json.h"

namespace mesh_gen {
namespace {

using nlohmann::json;

double num(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }
json arr(const Vector3& v) { return json::array({num(v.x), num(v.y), num(v.z)}); }

json meshComponents(const std::string& mesh, const std::string& material) {
  return json::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", mesh}}}},
                      {{"type", "MeshRenderer"}, {"fields", {{"materials", json::array({material})}}}}});
}

}  // namespace

// The model is kept by reference and must outlive this object; the two strings are its own.
ParkedCarPrefab::ParkedCarPrefab(const CarModel& model, std::string name, std::string material)
    : model_(model), name_(std::move(name)), material_(std::move(material)) {}

json ParkedCarPrefab::build() const {
  const auto& s = model_.design().setup;
  const CarLayout& l = model_.layout();
  json root{{"name", name_}};
  json parts = meshComponents(model_.meshPath("body"), material_);
  parts.push_back(prefab_json::lodMesh(model_.meshPath("body"), model_.meshPath("body_far")));
  // From the ground up: nothing can slip under a car that stands still.
  parts.push_back({{"type", "BoxCollider"},
                   {"fields",
                    {{"size", arr({s.body.width, s.body.height, l.frontZ() - l.rearZ()})},
                     {"center", arr({0.0f, s.body.height * 0.5f, (l.frontZ() + l.rearZ()) * 0.5f})}}}});
  // This copies parts, so components added further down go to root["components"] instead.
  root["components"] = parts;
  json wheels = json::array();
  json wheelPaths = json::array();
  for (size_t i = 0; i < 4; ++i) {
    // Hubs and kWheelNames are paired by index, so both must keep the same order.
    Vector3 hub = l.hubs()[i];
    wheelPaths.push_back(prefab_json::kWheelNames[i]);
    json w{{"name", prefab_json::kWheelNames[i]}, {"transform", {{"position", arr(hub)}}}};
    // The wheel mesh has its rim on +x; the left wheels are turned half round so that it faces
    // outwards.
    if (hub.x < 0.0f) w["transform"]["rotation"] = json::array({0, 180, 0});
    w["components"] = meshComponents(model_.meshPath("wheel"), material_);
    w["components"].push_back(prefab_json::lodMesh(model_.meshPath("wheel"), model_.meshPath("wheel_far")));
    wheels.push_back(w);
  }
  root["children"] = wheels;
  // The paint comes at start from the colour set, the quality and the device's memory.
  root["components"].push_back({{"type", "NpcStaticController"},
                                {"fields",
                                 {{"selectColor", "SetA"},
                                  {"Chassies", json::array({"."})},
                                  {"Wheels", wheelPaths}}}});
  // The cluster becomes ".", "WheelFL", "WheelFR", "WheelRL", "WheelRR". The "." is the root,
  // which holds the body, and each of the five carries a qxLodMesh to switch.
  json cluster = json::array({"."});
  cluster.insert(cluster.end(), wheelPaths.begin(), wheelPaths.end());
  root["components"].push_back(prefab_json::npcLodControl(cluster));
  return root;
}

}  // namespace mesh_gen
