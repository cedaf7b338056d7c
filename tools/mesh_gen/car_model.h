#pragma once
// Every mesh of one car, made from its design: the body (with its lamps, trim and cabin), the
// wheel, for a parked or traffic car their versions for the distance, and for a player car the lit lamp covers the car switches on and off.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/mesh.h"
#include "tools/mesh_gen/body_plan.h"
#include "tools/mesh_gen/car_layout.h"

namespace mesh_gen {

class CarModel {
 public:
  // Normals are shared across edges flatter than this.
  static constexpr float kCreaseDegrees = 38.0f;

  struct NamedMesh {
    std::string name;  // "brake", "reverse", "indicator_left", "indicator_right", "head"
    std::shared_ptr<engine::core::Mesh> mesh;
  };

  explicit CarModel(const CarDesign& design);

  const CarDesign& design() const { return plan_.design(); }
  const BodyPlan& plan() const { return plan_; }
  const CarLayout& layout() const { return layout_; }

  // Resource paths: "<folder>/<name>_body", "<folder>/<name>_wheel", "<folder>/<name>_<lamp>".
  std::string meshPath(const std::string& part) const;

  std::shared_ptr<engine::core::Mesh> body() const;
  std::shared_ptr<engine::core::Mesh> wheel() const;
  // A parked or traffic car's versions for the distance: about half the triangles, the same
  // outline. The far body has no cabin (its windows are painted on); empty for a player car.
  std::shared_ptr<engine::core::Mesh> bodyFar() const;
  std::shared_ptr<engine::core::Mesh> wheelFar() const;
  std::vector<NamedMesh> litLamps() const;

 private:
  // The body cut by `plan`, with or without the cabin seen through the windows.
  std::shared_ptr<engine::core::Mesh> bodyOf(const BodyPlan& plan, bool cabin) const;

  BodyPlan plan_;
  CarLayout layout_;
};

}  // namespace mesh_gen
