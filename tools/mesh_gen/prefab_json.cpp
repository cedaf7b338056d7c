/*
 * Makes the JSON fragments that car prefabs are assembled from. Carried through num and arr,
 * measures from the vehicle setup and layout become rounded colliders and transforms, which
 * carBody and carWheel join with mesh components. The LOD helpers pair near and far meshes and set
 * the distance at which they change.
 */
#include "tools/mesh_gen/prefab_json.h"

#include <algorithm>
#include <cmath>

namespace mesh_gen::prefab_json {

using engine::core::Vector3;
using nlohmann::json;

// Scaling by 1000 and back leaves three decimals: 0.12345 becomes 0.123.
double num(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

json arr(const Vector3& v) { return json::array({num(v.x), num(v.y), num(v.z)}); }

json object(const std::string& name, const Vector3& at, const Vector3& rotation) {
  json o{{"name", name}};
  // An object neither moved nor turned gets no transform; one that is only turned still gets its
  // zero position.
  if (at != Vector3{} || rotation != Vector3{}) {
    o["transform"] = {{"position", arr(at)}};
    if (rotation != Vector3{}) o["transform"]["rotation"] = arr(rotation);
  }
  return o;
}

json meshComponents(const std::string& mesh, const json& materials, bool enabled) {
  json renderer{{"type", "MeshRenderer"}, {"fields", {{"materials", materials}}}};
  if (!enabled) renderer["enabled"] = false;
  return json::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", mesh}}}}, renderer});
}

json carBody(const CarModel& model, const json& materials) {
  const auto& s = model.design().setup;
  // The box stays at least 0.2 tall even when the clearance nearly reaches the height. Height 1.4
  // and clearance 0.15 give h 1.25 and a centre at 0.775, so it spans 0.15 to 1.4.
  float h = std::max(s.body.height - s.body.groundClearance, 0.2f);
  float front = model.layout().frontZ(), back = model.layout().rearZ();
  json o = object("Body");
  o["layer"] = kChassisLayer;
  json parts = meshComponents(model.meshPath("body"), materials);
  parts.push_back({{"type", "BoxCollider"},
                   {"fields",
                    {{"size", arr({s.body.width, h, front - back})},
                     {"center", arr({0.0f, s.body.groundClearance + h * 0.5f, (front + back) * 0.5f})}}}});
  o["components"] = parts;
  return o;
}

json carWheel(const CarModel& model, int index, const json& materials) {
  const auto& s = model.design().setup;
  Vector3 hub = model.layout().hubs()[static_cast<size_t>(index)];
  float side = hub.x < 0.0f ? -1.0f : 1.0f;
  // The sphere is shifted inwards to end flush with the tyre's outer side. A wheel radius of 0.3
  // gives 0.255, and with a width of 0.2 the centre moves 0.155 towards the car, leaving 0.1, half
  // the width, outside the hub. If half the width exceeds the sphere's radius, the centre stays at
  // the hub.
  float radius = s.wheel.radius * kTyreColliderShare;
  json o = object(kWheelNames[index], hub);
  o["layer"] = kWheelLayer;
  o["components"] = json::array(
      {{{"type", "Wheel"}, {"fields", {{"model", std::string("Car/") + kWheelNames[index] + "/Model"}}}},
       {{"type", "SphereCollider"},
        {"fields", {{"radius", num(radius)}, {"center", arr({-side * std::max(radius - s.wheel.width * 0.5f, 0.0f), 0.0f, 0.0f})}}}}});
  // The wheel mesh has its rim on +x: the left wheels turn it outwards.
  json tyre = object("Tyre", {}, {0.0f, side < 0.0f ? 180.0f : 0.0f, 0.0f});
  tyre["components"] = meshComponents(model.meshPath("wheel"), materials);
  json m = object("Model");
  m["layer"] = kWheelLayer;
  m["children"] = json::array({tyre});
  o["children"] = json::array({m});
  return o;
}

json lodMesh(const std::string& nearMesh, const std::string& farMesh) {
  return {{"type", "qxLodMesh"}, {"fields", {{"Near", nearMesh}, {"Far", farMesh}}}};
}

json npcLodControl(const json& cluster) {
  // The area is round, so the first Size number is its radius and the second stays 0.
  json near{{"AssociatedStage", "Near"}, {"Origin", json::array({0, 0})}, {"Size", json::array({num(kNpcNearRadius), 0})}};
  return {{"type", "qxLodControl"},
          {"fields",
           {{"Rectangular", false}, {"DynamicOrigin", true}, {"Areas", json::array({near})}, {"OffAreasStage", "Far"},
            {"Cluster", cluster}}}};
}

}  // namespace mesh_gen::prefab_json
