#pragma once
// Where the parts of a car stand in its own space (x right, y up from the ground, z forward from
// the middle of the wheelbase, as the vehicle builder places them): wheel hubs, lamps on the
// front and rear faces, the camera points and the alignment points the parking zones use.
#include <array>
#include <vector>

#include "engine/core/vector3.h"
#include "tools/mesh_gen/body_plan.h"
#include "tools/mesh_gen/body_skin.h"

namespace mesh_gen {

class CarLayout {
 public:
  struct LampRect {
    LampKind kind = LampKind::Head;
    bool rear = false;
    int side = 1;          // -1 left, 1 right
    Vector3 center;        // on the face
    float width = 0.0f;    // across the car
    float height = 0.0f;
  };
  enum Wheel { kFrontLeft, kFrontRight, kRearLeft, kRearRight };

  explicit CarLayout(const BodyPlan& plan);

  const std::array<Vector3, 4>& hubs() const { return hubs_; }
  const std::vector<LampRect>& lamps() const { return lamps_; }
  std::vector<LampRect> lamps(LampKind kind, bool rear) const;

  float frontZ() const { return frontZ_; }
  float rearZ() const { return rearZ_; }
  // The middle of the bumpers at ground height.
  Vector3 frontPoint() const { return {0.0f, 0.0f, frontZ_}; }
  Vector3 rearPoint() const { return {0.0f, 0.0f, rearZ_}; }
  Vector3 camTarget() const;
  Vector3 bonnetCamera() const;  // looking forward
  Vector3 tailCamera() const;    // looking backward
  Vector3 topViewTarget() const { return {0.0f, 0.0f, 0.0f}; }

  // Half the width of a face (front or rear) at a height, and the face's top and bottom.
  float faceHalfWidth(bool rear, float y) const;
  float faceTop(bool rear) const;
  float faceBottom(bool rear) const;

 private:
  void placeLamps();
  void placeLamp(LampKind kind, bool rear, const CarDesign::Lamp& lamp);

  const BodyPlan& plan_;
  std::array<Vector3, 4> hubs_;
  std::vector<LampRect> lamps_;
  float frontZ_ = 0.0f;
  float rearZ_ = 0.0f;
};

}  // namespace mesh_gen
