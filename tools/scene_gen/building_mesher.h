#pragma once
// Turns the car park into what the scene needs: one mesh per level and material (static
// geometry merged so the renderer draws few batches), with its light baked into vertex colours,
// and the static box colliders of floors, ramp, walls, pillars, kerbs and lamp posts.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/mesh.h"
#include "tools/scene_gen/building.h"
#include "tools/scene_gen/light_bake.h"
#include "tools/scene_gen/mesh_sink.h"

namespace scene_gen {

struct Chunk {
  std::string group;     // "upper", "lower", "ramp"
  std::string material;  // name under Materials/Carpark/
  std::shared_ptr<engine::core::Mesh> mesh;
};

struct StaticBox {
  std::string name;
  Vector3 center;
  Vector3 size;
  Vector3 euler;  // degrees
};

class BuildingMesher {
 public:
  BuildingMesher(const Building& building, const LightBake& light);

  std::vector<Chunk> chunks();
  std::vector<StaticBox> colliders() const;

 private:
  MeshSink& sink(const std::string& group, const std::string& material);
  std::string groupOf(const std::string& level) const;
  std::string storeyOf(float y) const;

  void floors();
  void ceilings();
  void walls();
  void wallPiece(const Wall& w, float s0, float s1, float y0, float y1);
  void pillars();
  void kerbs();
  void ramp();
  void lamps();
  void ceilingLamp(const Lamp& l);
  void lampPost(const Lamp& l);
  void signs();
  void bayLines();
  void floorArrows();
  // A flat decal on the ground, its texture's top towards `forward`.
  void decal(MeshSink& s, Vector2 center, float y, Vector2 forward, float halfLength, float halfWidth);
  // The part of that decal that shows the texture's `part` (u as x, v as z; v = 0 at the front).
  void decalPart(MeshSink& s, Vector2 center, float y, Vector2 forward, float halfLength, float halfWidth,
                 const Area& part);

  const Building& b_;
  const LightBake& light_;
  std::map<std::pair<std::string, std::string>, MeshSink> sinks_;
};

}  // namespace scene_gen
