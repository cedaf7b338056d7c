#pragma once
// Lofts a car body through the sections of its plan and closes it with its front and rear
// faces: paint, glass, black trim (underside, wheel wells, window seals, pillars, a bed's
// lining) each where the design puts them.
#include "tools/mesh_gen/body_plan.h"
#include "tools/mesh_gen/body_skin.h"
#include "tools/mesh_gen/mesh_soup.h"

namespace mesh_gen {

class BodyMesher {
 public:
  BodyMesher(const BodyPlan& plan, const BodySkin& skin);

  void loft(MeshSoup& soup) const;
  void faces(MeshSoup& soup) const;

  // Down the side as the paint picture runs: 0 at the roof, 0.3 at the belt, 1 at the sill.
  float sideOf(float y, const BodyPlan::Section& section) const;
  // Darker towards the ground, as the shadow under the car would make it.
  static Color groundShade(float y, float floor);

 private:
  struct Finish {
    Surface surface = Surface::Paint;
    Color trim = Color::white();  // the shade of trim
  };
  Finish finishOf(float s, int segment) const;
  SurfacePoint pointAt(const BodyPlan::Section& section, const BodyPlan::Outline& outline, int index, int side,
                       Surface surface) const;
  void strip(MeshSoup& soup, const BodyPlan::Section& front, const BodyPlan::Section& rear) const;
  void face(MeshSoup& soup, bool rear) const;

  const BodyPlan& plan_;
  const BodySkin& skin_;
  float roof_ = 0.0f;  // the highest top
};

}  // namespace mesh_gen
