/*
 * Builds a wheel's mesh from lathed profiles and, for the near version, box spokes. build() makes
 * the tyre and then the rim, either in two sub-meshes or, for a traffic or parked car, in one. In
 * that case every corner of a part sits on a single dark or light point of the shared picture, and
 * vertex colours tell the rim's parts apart. buildFar() has its own simpler profiles and uses that
 * picture throughout.
 */
#include "tools/mesh_gen/wheel_mesher.h"

#include "engine/core/quaternion.h"
#include "tools/mesh_gen/npc_skin.h"
#include "tools/mesh_gen/soup_shapes.h"

namespace mesh_gen {
namespace {

using LP = SoupShapes::LathePoint;

constexpr int kSegments = 24;
constexpr int kFarSegments = 12;
// A whole number, so that the picture meets itself where the last segment joins the first.
constexpr float kTreadTurns = 3.0f;  // the tread picture repeats this often around the tyre
constexpr float kSidewallU = 0.02f;

constexpr Color kSilver{0.82f, 0.83f, 0.85f};
constexpr Color kBarrel{0.3f, 0.3f, 0.32f};
constexpr Color kDish{0.1f, 0.1f, 0.11f};
constexpr Color kHub{0.65f, 0.66f, 0.68f};

}  // namespace

WheelMesher::WheelMesher(float radius, float width, float rimShare, int spokes, bool npc)
    : radius_(radius), width_(width), rimRadius_(radius * rimShare), spokes_(spokes), npc_(npc) {}

MeshSoup WheelMesher::build() const {
  MeshSoup soup(npc_ ? 1 : kSubmeshCount);
  tyre(soup);
  rim(soup);
  return soup;
}

MeshSoup WheelMesher::buildFar() const {
  MeshSoup soup(1);
  float w = width_ * 0.5f, r = radius_, x = w - 0.012f;
  Vector2 dark = NpcSkin::darkUv(), light = NpcSkin::lightUv();
  std::vector<LP> tyre{{rimRadius_, -w + 0.01f, dark.x}, {r - 0.035f, -w, dark.x}, {r, -w * 0.6f, dark.x},
                       {r, w * 0.6f, dark.x},            {r - 0.035f, w, dark.x}, {rimRadius_, w - 0.01f, dark.x}};
  // Five bands of 12 segments make 60 quads, against 7 times 24, or 168, for the near tyre. With
  // no turns, v stays at dark.y all the way round.
  SoupShapes::lathe(soup, 0, tyre, kFarSegments, 0.0f, dark.y);
  std::vector<LP> rim{{rimRadius_, x, light.x, kSilver}, {rimRadius_ * 0.88f, x - 0.02f, light.x, kBarrel},
                      {0.0f, x - 0.03f, light.x, kDish}};
  SoupShapes::lathe(soup, 0, rim, kFarSegments, 0.0f, light.y);
  return soup;
}

Vector2 WheelMesher::rimUv() const { return npc_ ? NpcSkin::lightUv() : Vector2{0.5f, 0.5f}; }

// Inner bead, up the inner sidewall, across the tread, down the outer sidewall.
void WheelMesher::tyre(MeshSoup& soup) const {
  float w = width_ * 0.5f, r = radius_, shoulder = 0.22f * w;
  float side = r - 0.035f;
  std::vector<LP> p{{rimRadius_, -w + 0.01f, kSidewallU},     {side, -w, kSidewallU},
                    {r - 0.008f, -w + shoulder * 0.35f, 0.0f}, {r, -w + shoulder, 0.08f},
                    {r, w - shoulder, 0.92f},                  {r - 0.008f, w - shoulder * 0.35f, 1.0f},
                    {side, w, 1.0f - kSidewallU},              {rimRadius_, w - 0.01f, 1.0f - kSidewallU}};
  if (!npc_) {
    SoupShapes::lathe(soup, kTyre, p, kSegments, kTreadTurns);
    return;
  }
  Vector2 dark = NpcSkin::darkUv();
  // The u values of the tread are of no use in the shared picture, so all of them are moved to the
  // dark point.
  for (LP& q : p) q.u = dark.x;
  SoupShapes::lathe(soup, 0, p, kSegments, 0.0f, dark.y);
}

// The rim's lip, a recessed dish behind the spokes and the hub, all on the outer face.
void WheelMesher::rim(MeshSoup& soup) const {
  float x = width_ * 0.5f - 0.012f, depth = 0.045f;
  Vector2 uv = rimUv();
  int sub = npc_ ? 0 : kRim;
  // The profile runs inwards to the axis, which makes the lip and dish face +x; the step back
  // between them faces the axis.
  std::vector<LP> p{{rimRadius_, x, uv.x, kSilver},
                    {rimRadius_ * 0.88f, x, uv.x, kSilver},
                    {rimRadius_ * 0.88f, x - depth, uv.x, kBarrel},
                    {rimRadius_ * 0.3f, x - depth, uv.x, kDish},
                    {0.0f, x - depth, uv.x, kDish}};
  SoupShapes::lathe(soup, sub, p, kSegments, 0.0f, uv.y);
  // Five spokes stand at 0, 72, 144, 216 and 288 degrees; with none the loop does not run and
  // nothing is divided by zero.
  for (int k = 0; k < spokes_; ++k) spoke(soup, 360.0f * static_cast<float>(k) / static_cast<float>(spokes_));
  float hub = rimRadius_ * 0.26f;
  // The cap ends 0.004 behind the lip and 0.004 in front of the spokes, so it covers their inner
  // ends without sharing a plane with them.
  std::vector<LP> cap{{hub, x - depth, uv.x, kHub}, {hub, x - 0.004f, uv.x, kHub}, {0.0f, x - 0.004f, uv.x, kHub}};
  SoupShapes::lathe(soup, sub, cap, 12, 0.0f, uv.y);
}

void WheelMesher::spoke(MeshSoup& soup, float angle) const {
  float x = width_ * 0.5f - 0.012f;
  float half = rimRadius_ * 0.11f;
  Vector2 uv = rimUv();
  // Made with as many sub-meshes as the target, so that the bar's quads keep their sub-mesh when
  // appended.
  MeshSoup bar(soup.submeshCount());
  // The bar stands along +y before it is turned about the axle. It starts at 0.2 of the rim,
  // inside the hub's 0.26, and ends at 0.9, past the lip's inner edge at 0.88, so no gap shows at
  // either end. Its back lies on the dish, so 0.045 has to match the depth in rim().
  SoupShapes::box(bar, npc_ ? 0 : kRim, {x - 0.045f, rimRadius_ * 0.2f, -half}, {x - 0.008f, rimRadius_ * 0.9f, half},
                  [&](const Vector3& at, Vector2) { return MeshSoup::Corner{at, uv, kSilver}; });
  soup.append(bar, engine::core::Matrix4x4::rotate(engine::core::Quaternion::euler(angle, 0.0f, 0.0f)));
}

}  // namespace mesh_gen
