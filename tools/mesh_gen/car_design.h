#pragma once
// How one car looks beyond the dimensions of its tuning: the side profile of its top and belt
// lines, where the glass is, how round its ends are, its lamps and its extras. Distances along
// the car (`s`) are metres from the front bumper backwards; heights are metres above the ground.
#include <string>
#include <vector>

#include "engine/vehicle/vehicle_setup.h"

namespace mesh_gen {

struct CarDesign {
  // A point of a profile line; `round` rounds the line's corner there (a radius, metres).
  struct ProfilePoint {
    float s = 0.0f;
    float y = 0.0f;
    float round = 0.0f;
  };
  struct Span {
    float from = 0.0f;
    float to = 0.0f;
    bool contains(float s) const { return s > from && s < to; }
    bool empty() const { return to <= from; }
  };
  // A lamp on the front or rear face: its centre's distance from the face's outer edge and
  // from the top of the face, and its size.
  struct Lamp {
    float inset = 0.05f;
    float below = 0.1f;
    float width = 0.3f;
    float height = 0.12f;
  };
  enum class Skin { Player, Npc };

  std::string name;      // "Common": "Vehicles/Common", "Meshes/Cars/Common_body"
  std::string meshFolder = "Meshes/Cars";
  Skin skin = Skin::Player;
  engine::vehicle::VehicleSetup setup;  // dimensions, axles, wheels

  std::vector<ProfilePoint> top;   // the top line, nose to tail
  std::vector<ProfilePoint> belt;  // the shoulder line, nose to tail
  Span windscreen;                 // glass on the top line
  Span rearWindow;
  Span sideGlass;                  // glass on the sides
  Span bPillar;                    // a black pillar across the side glass
  Span bed;                        // an open load bed (the top line dips below the belt)

  float noseRound = 0.22f;  // plan-view rounding of the front corners
  float tailRound = 0.16f;
  float noseTopRound = 0.07f;  // the front and rear top edges
  float tailTopRound = 0.06f;
  float bottomRound = 0.06f;   // the lower edges at both ends
  float frontLip = 0.08f;      // how far the floor rises towards the bumpers
  float rearLip = 0.1f;
  float crown = 0.035f;        // how much the top's middle stands above its edges
  float tumble = 0.22f;        // greenhouse inset per metre of its height
  float shoulder = 0.06f;      // radius of the shoulder
  float ledge = 0.025f;        // the step between shoulder and glass
  float tuck = 0.035f;         // how far the sill lies inside the shoulder
  float archFlare = 0.02f;     // extra half width over the wheels
  float archGap = 0.05f;       // between tyre and arch

  Lamp headlamp;
  Lamp frontIndicator{0.03f, 0.2f, 0.09f, 0.05f};
  Lamp taillamp{0.04f, 0.08f, 0.22f, 0.12f};
  Lamp reverseLamp{0.3f, 0.1f, 0.1f, 0.06f};
  Lamp rearIndicator{0.04f, 0.19f, 0.12f, 0.05f};

  bool grille = true;
  bool blackBumpers = false;
  bool rearDoorWindows = false;  // glass on the rear face (a van's doors)
  bool spoiler = false;
  float lightBarAt = -1.0f;      // s of a roof light bar, or none
  int seatRows = 2;
  float rimShare = 0.62f;        // rim radius over tyre radius
  int spokes = 5;

  float length() const { return setup.body.length; }
  float frontAxle() const { return setup.body.frontOverhang; }
  float rearAxle() const { return setup.body.frontOverhang + setup.wheelbase; }
  // Car space: z forward from the middle of the wheelbase.
  float zAt(float s) const { return setup.wheelbase * 0.5f + setup.body.frontOverhang - s; }
};

}  // namespace mesh_gen
