/*
 * Turns boxes, flat rectangles and turned profiles into quads of a mesh soup. Boxes and rectangles
 * go through one helper, which sets the winding and asks the caller's function for the four
 * corners, so the caller decides their texture coordinates and colour. The lathe makes its own
 * corners from the profile. Nothing is kept between calls; a shape is only added to the soup it is
 * given.
 */
#include "tools/mesh_gen/soup_shapes.h"

#include <array>
#include <cmath>

#include "engine/core/mathf.h"

namespace mesh_gen {
namespace {

using Corner = MeshSoup::Corner;

void face(MeshSoup& soup, int submesh, const std::array<Vector3, 4>& p, const SoupShapes::CornerAt& at, bool inward) {
  Corner bl = at(p[0], {0.0f, 1.0f}), tl = at(p[1], {0.0f, 0.0f}), tr = at(p[2], {1.0f, 0.0f}),
         br = at(p[3], {1.0f, 1.0f});
  // Reversing the order of the corners turns the face over, while each corner keeps its own local
  // coordinates.
  if (inward) {
    soup.quad(submesh, bl, br, tr, tl);
  } else {
    soup.quad(submesh, bl, tl, tr, br);
  }
}

}  // namespace

// `a` has to be the lower corner on each axis and `b` the upper one: with the values of an axis
// swapped, faces would wind the wrong way.
void SoupShapes::box(MeshSoup& soup, int submesh, const Vector3& a, const Vector3& b, const CornerAt& at, bool inward) {
  // Each face's corners bottom-left, top-left, top-right, bottom-right as seen from outside.
  face(soup, submesh, {{{b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}}}, at, inward);  // +x
  face(soup, submesh, {{{a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z}, {a.x, a.y, a.z}}}, at, inward);  // -x
  face(soup, submesh, {{{a.x, b.y, a.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}}}, at, inward);  // +y
  face(soup, submesh, {{{b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}, {a.x, a.y, a.z}}}, at, inward);  // -y
  face(soup, submesh, {{{b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}, {a.x, a.y, b.z}}}, at, inward);  // +z
  face(soup, submesh, {{{a.x, a.y, a.z}, {a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, a.y, a.z}}}, at, inward);  // -z
}

void SoupShapes::faceQuad(MeshSoup& soup, int submesh, float x, float y, float z, float width, float height,
                          bool backward, const CornerAt& at) {
  // Seen from the front of a +z face, +x is on the left.
  float l = backward ? x - width * 0.5f : x + width * 0.5f;
  float r = backward ? x + width * 0.5f : x - width * 0.5f;
  float lo = y - height * 0.5f, hi = y + height * 0.5f;
  face(soup, submesh, {{{l, lo, z}, {l, hi, z}, {r, hi, z}, {r, lo, z}}}, at, false);
}

void SoupShapes::lathe(MeshSoup& soup, int submesh, const std::vector<LathePoint>& profile, int segments,
                       float vTurns, float vStart, UvOrder order) {
  auto corner = [&](const LathePoint& p, int k) {
    float angle = 2.0f * engine::core::mathf::kPi * static_cast<float>(k) / static_cast<float>(segments);
    Vector3 pos{p.x, p.radius * std::cos(angle), p.radius * std::sin(angle)};
    // At k = segments the position is back at that of k = 0, but v is a full vTurns further on.
    // Wrapping k to 0 there would run the whole picture backwards across the last segment.
    float v = vStart + vTurns * static_cast<float>(k) / static_cast<float>(segments);
    Vector2 uv = order == UvOrder::ProfileAround ? Vector2{p.u, v} : Vector2{v, p.u};
    return Corner{pos, uv, p.color};
  };
  // Testing i + 1 makes an empty or one-point profile add nothing; size() - 1 would wrap round for
  // an empty one.
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    for (int k = 0; k < segments; ++k) {
      soup.quad(submesh, corner(profile[i], k), corner(profile[i], k + 1), corner(profile[i + 1], k + 1),
                corner(profile[i + 1], k));
    }
  }
}

}  // namespace mesh_gen
