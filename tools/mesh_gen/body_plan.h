#pragma once
// The sections a car body is lofted through, front to rear: where each one lies and how its
// outline runs (floor, wheel well, sill, side, shoulder, glass, roof edge, top), all worked out
// from the car's design and the dimensions of its tuning.
#include <array>
#include <vector>

#include "engine/core/vector2.h"
#include "tools/mesh_gen/car_design.h"

namespace mesh_gen {

using engine::core::Vector2;

class BodyPlan {
 public:
  struct Section {
    float s = 0.0f;          // from the front bumper
    float yFloor = 0.0f;     // the underside
    float yWell = 0.0f;      // the bottom of the side: the floor, or the arch over a wheel
    float xWell = 0.0f;      // the inner wall of a wheel well
    float halfWidth = 0.0f;  // at the shoulder
    float yBelt = 0.0f;      // the shoulder line
    float yTop = 0.0f;       // the top's middle
    float glassHeight() const { return yTop - yBelt; }
  };

  // The outline of a section's right half runs through these points, from the floor's middle
  // out, up and back to the top's middle; the segment between point i and i + 1 is named by
  // the point it starts at.
  enum Point {
    kFloorMiddle,
    kWellFoot,
    kWellTop,
    kSillCorner,
    kSillCornerMid,
    kSillSide,
    kShoulderSide,
    kShoulderMid,
    kShoulderTop,
    kGlassFoot,
    kRoofEdge,
    kRoofEdgeMid,
    kRoofTop,
    kTopHalf,
    kTopMiddle,
    kPointCount
  };
  using Outline = std::array<Vector2, kPointCount>;

  // How finely the body is cut along its length: `Far` is for a car seen from some way off, with
  // fewer sections round the wheel arches and the rounded ends and on the straight stretches.
  enum class Detail { Full, Far };

  explicit BodyPlan(const CarDesign& design, Detail detail = Detail::Full);

  const CarDesign& design() const { return design_; }
  // Front to rear; the first at s = 0, the last at the car's length.
  const std::vector<Section>& sections() const { return sections_; }
  Section sectionAt(float s) const;
  Outline outline(const Section& section) const;

  float archRadius() const;
  // Wheel hubs, from the front bumper.
  float frontAxle() const { return design_.frontAxle(); }
  float rearAxle() const { return design_.rearAxle(); }
  float hubHeight() const { return design_.setup.wheel.radius; }

 private:
  float topLine(float s) const;
  float beltLine(float s) const;
  float endDrop(float s, float frontRadius, float rearRadius) const;
  float lip(float s) const;
  float flare(float s) const;
  void well(float s, float& yWell, float& xWell, float yFloor) const;
  std::vector<float> stationList() const;

  CarDesign design_;
  Detail detail_;
  std::vector<CarDesign::ProfilePoint> top_;  // the top line with its corners rounded
  std::vector<Section> sections_;
};

}  // namespace mesh_gen
