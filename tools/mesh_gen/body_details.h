#pragma once
// The small parts that make a body read as a car: lamps, grille, air intake, number plates and
// bumpers on the faces, a van's rear door windows, door mirrors and a police light bar; and the
// lit lamp covers that the car switches on and off.
#include <optional>

#include "tools/mesh_gen/body_plan.h"
#include "tools/mesh_gen/body_skin.h"
#include "tools/mesh_gen/car_layout.h"
#include "tools/mesh_gen/mesh_soup.h"

namespace mesh_gen {

class BodyDetails {
 public:
  BodyDetails(const BodyPlan& plan, const CarLayout& layout, const BodySkin& skin);

  void add(MeshSoup& soup) const;
  // The lamps of one kind (of one side, when given) a little in front of the body's lamps, in
  // sub-mesh 0 of a soup of its own.
  MeshSoup litLamps(LampKind kind, std::optional<int> side = std::nullopt) const;

 private:
  void lamps(MeshSoup& soup) const;
  void frontTrim(MeshSoup& soup) const;
  void rearTrim(MeshSoup& soup) const;
  void rearDoorWindows(MeshSoup& soup) const;
  void mirrors(MeshSoup& soup) const;
  void lightBar(MeshSoup& soup) const;
  void plate(MeshSoup& soup, bool rear, float y) const;
  void trimQuad(MeshSoup& soup, bool rear, float y, float width, float height, Color shade, float lift) const;

  const BodyPlan& plan_;
  const CarLayout& layout_;
  const BodySkin& skin_;
};

}  // namespace mesh_gen
