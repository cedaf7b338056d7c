#pragma once
// Turns the district's own parts into meshes and colliders: the canal water and its quay walls,
// the house fronts with their lit windows, the viaducts and the tunnel roofs, their colours
// baked from the street lamps. The roofs' colliders are the sun's blockers: "sunBlocker_Tunnel"
// over a tunnel, "sunBlocker_Bridge" over a viaduct.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/scene_gen/building_mesher.h"
#include "tools/scene_gen/district.h"
#include "tools/scene_gen/light_bake.h"

namespace scene_gen {

class DistrictMesher {
 public:
  DistrictMesher(const District& district, const LightBake& light) : d_(district), light_(light) {}

  // One chunk a material, of the group "district"; materials under Materials/Carpark/
  // ("Channel/brick").
  std::vector<Chunk> chunks();
  // The water alone: its object scrolls its own texture.
  std::shared_ptr<engine::core::Mesh> water() const;
  std::vector<StaticBox> colliders() const;

 private:
  MeshSink& sink(const std::string& material);
  void quays();
  void facades();
  void viaducts();
  void tunnels();

  const District& d_;
  const LightBake& light_;
  std::map<std::string, MeshSink> sinks_;  // by material
};

}  // namespace scene_gen
