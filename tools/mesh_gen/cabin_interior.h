#pragma once
// What is seen through a car's windows: a dark cabin tub that hides the body's inside, the
// dashboard and the seats.
#include "tools/mesh_gen/body_plan.h"
#include "tools/mesh_gen/body_skin.h"
#include "tools/mesh_gen/mesh_soup.h"

namespace mesh_gen {

class CabinInterior {
 public:
  CabinInterior(const BodyPlan& plan, const BodySkin& skin);

  void add(MeshSoup& soup) const;

 private:
  void tub(MeshSoup& soup) const;
  void dashboard(MeshSoup& soup) const;
  void seatRow(MeshSoup& soup, float s, bool bench) const;
  void seat(MeshSoup& soup, float x, float halfWidth, float s, float roof) const;
  void block(MeshSoup& soup, const Vector3& a, const Vector3& b, Color shade, bool inward = false) const;

  const BodyPlan& plan_;
  const BodySkin& skin_;
  float from_ = 0.0f, to_ = 0.0f;  // along the car
  float halfWidth_ = 0.0f;
  float floor_ = 0.0f;
  float rim_ = 0.0f;  // the tub's top edge, just above the belt
};

}  // namespace mesh_gen
