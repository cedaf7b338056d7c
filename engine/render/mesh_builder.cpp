/*
 * Builds core::Mesh geometry: solids, flat sheets, profiles swept along a path, and meshes joined
 * out of others. The shapes go through a Writer, which appends a vertex, returns its index and
 * later takes index triples for a submesh. Corners run clockwise as seen from the front, and
 * cross(b - a, c - a) then points out of the face, which recalculateNormals relies on. uv serves
 * the surface texture and uv2 the lightmap, where box faces, walls and caps get separate islands.
 * extrude sweeps the walls with extrudeAlongPath first and then adds caps to the same mesh.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/mathf.h"

namespace engine::render {
namespace {

using core::Vector2;
using core::Vector3;

// Appends vertices and triangles to a mesh.
struct Writer {
  core::Mesh& mesh;

  // Pushes to all four arrays at once, so they stay equally long and one index fits them all.
  uint32_t vertex(const Vector3& p, const Vector3& n, Vector2 uv, Vector2 uv2) {
    mesh.vertices.push_back(p);
    mesh.normals.push_back(n.normalized());
    mesh.uv.push_back(uv);
    mesh.uv2.push_back(uv2);
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
  }
  void triangle(uint32_t a, uint32_t b, uint32_t c, size_t submesh = 0) {
    // Submeshes up to the wanted one are created on demand, empty if nothing was written to them.
    if (mesh.submeshes.size() <= submesh) mesh.submeshes.resize(submesh + 1);
    mesh.submeshes[submesh].insert(mesh.submeshes[submesh].end(), {a, b, c});
  }
  // Corners bottom-left, top-left, top-right, bottom-right as seen from the front.
  void quad(uint32_t bl, uint32_t tl, uint32_t tr, uint32_t br) {
    triangle(bl, tl, tr);
    triangle(bl, tr, br);
  }
};

std::shared_ptr<core::Mesh> newMesh() {
  auto m = std::make_shared<core::Mesh>();
  // Even a shape that returns early without triangles has its submesh 0.
  m->submeshes.resize(1);
  return m;
}

// A rectangle of the 0..1 square, shrunk a little so neighbouring lightmap islands never bleed.
Vector2 island(Vector2 uv, float x0, float y0, float w, float h) {
  // With x0 = 1/3 and w = 1/3, uv.x from 0 to 1 maps to 0.34 to 0.66, which leaves a gap of about
  // 0.013 to the next island.
  const float pad = 0.02f;
  return {x0 + w * (pad + uv.x * (1.0f - 2.0f * pad)), y0 + h * (pad + uv.y * (1.0f - 2.0f * pad))};
}

// Positive when b lies counter-clockwise from a; twice the signed area of the triangle they span.
float cross2(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Expects a, b, c counter-clockwise. The strict tests leave points on an edge or corner outside,
// so a point that merely touches a candidate ear does not block it.
bool insideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return cross2(b - a, p - a) > 0.0f && cross2(c - b, p - b) > 0.0f && cross2(a - c, p - c) > 0.0f;
}

// Ear clipping of a simple polygon; triangles counter-clockwise in the polygon's plane.
std::vector<std::array<uint32_t, 3>> triangulate(const std::vector<Vector2>& poly) {
  std::vector<uint32_t> idx(poly.size());
  for (uint32_t i = 0; i < idx.size(); ++i) idx[i] = i;
  float area = 0.0f;
  // Sums up to twice the signed area. A negative sum means a clockwise polygon, and reversing the
  // index list lets the tests below assume the other sense while the results still refer to the
  // caller's points.
  for (size_t i = 0; i < poly.size(); ++i) area += cross2(poly[i], poly[(i + 1) % poly.size()]);
  if (area < 0.0f) std::reverse(idx.begin(), idx.end());
  std::vector<std::array<uint32_t, 3>> out;
  // A self-crossing polygon may run out of ears. The limit on attempts ends the loop then, and the
  // triangles found so far are returned without the remainder.
  size_t guard = idx.size() * idx.size() + 8;
  for (size_t i = 0; idx.size() > 3 && guard-- > 0; ++i) {
    size_t n = idx.size();
    uint32_t a = idx[(i + n - 1) % n], b = idx[i % n], c = idx[(i + 1) % n];
    // A reflex or straight corner cannot be an ear.
    if (cross2(poly[b] - poly[a], poly[c] - poly[b]) <= 0.0f) continue;
    bool ear = std::none_of(idx.begin(), idx.end(), [&](uint32_t k) {
      return k != a && k != b && k != c && insideTriangle(poly[k], poly[a], poly[b], poly[c]);
    });
    if (!ear) continue;
    // Each cut removes the ear's tip b, so n points give n - 2 triangles. The square (0,0), (1,0),
    // (1,1), (0,1) first yields {3, 0, 1}, and the three points left over form {1, 2, 3}.
    out.push_back({a, b, c});
    idx.erase(idx.begin() + static_cast<long>(i % n));
  }
  if (idx.size() == 3) out.push_back({idx[0], idx[1], idx[2]});
  return out;
}

// The frame of a path point: right and up of the profile there.
struct PathFrame {
  Vector3 origin, right, up;
};

// Gives each path point a cross-section frame whose cross(right, up) is the tangent. Inner points
// use the average of the directions before and after them, so adjoining pieces share one
// cross-section at a bend; the two ends have just one direction.
std::vector<PathFrame> pathFrames(const std::vector<Vector3>& path, const Vector3& worldUp) {
  std::vector<PathFrame> frames;
  for (size_t i = 0; i < path.size(); ++i) {
    Vector3 in = i > 0 ? (path[i] - path[i - 1]).normalized() : Vector3{};
    Vector3 out = i + 1 < path.size() ? (path[i + 1] - path[i]).normalized() : Vector3{};
    Vector3 tangent = (in + out).normalized();
    // The sum vanishes where the path doubles straight back, and the outgoing direction takes
    // over. Forward is the last resort, for points without any direction.
    if (tangent.sqrMagnitude() < 1e-8f) tangent = out.sqrMagnitude() > 0 ? out : Vector3::forward();
    Vector3 right = Vector3::cross(worldUp, tangent).normalized();
    // A tangent parallel to worldUp leaves no sideways direction. Taking over the previous point's
    // right keeps the profile from twisting on a vertical stretch.
    if (right.sqrMagnitude() < 1e-8f) right = frames.empty() ? Vector3::right() : frames.back().right;
    frames.push_back({path[i], right, Vector3::cross(tangent, right).normalized()});
  }
  return frames;
}

std::vector<float> runningLengths(const std::vector<Vector3>& points) {
  std::vector<float> d(points.size(), 0.0f);
  // Steps of 3 and 4 give 0, 3, 7; the last entry is the whole length.
  for (size_t i = 1; i < points.size(); ++i) d[i] = d[i - 1] + Vector3::distance(points[i], points[i - 1]);
  return d;
}

// Closes one end of a swept profile with vertices of its own, so the cap's flat normal does not
// mix with the walls'. The profile must not be empty, because front() is read at once.
void addCap(Writer& w, const std::vector<Vector2>& profile, const PathFrame& f, bool atEnd, Vector2 uv2Origin) {
  Vector3 normal = Vector3::cross(f.right, f.up) * (atEnd ? 1.0f : -1.0f);
  Vector2 lo = profile.front(), hi = profile.front();
  for (Vector2 p : profile) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // The floor avoids a division by zero for a profile without width or height.
  Vector2 span{std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f)};
  uint32_t first = static_cast<uint32_t>(w.mesh.vertices.size());
  for (Vector2 p : profile) {
    // The lightmap needs the 0..1 range, so the bounding box is stretched to it, while uv keeps
    // the profile's own units.
    Vector2 unit{(p.x - lo.x) / span.x, (p.y - lo.y) / span.y};
    w.vertex(f.origin + f.right * p.x + f.up * p.y, normal, p, island(unit, uv2Origin.x, uv2Origin.y, 0.5f, 0.2f));
  }
  for (const auto& t : triangulate(profile)) {
    // The end cap is seen from behind the profile's plane, which mirrors its turning sense.
    if (atEnd) {
      w.triangle(first + t[0], first + t[1], first + t[2]);
    } else {
      w.triangle(first + t[0], first + t[2], first + t[1]);
    }
  }
}

// Determinant of the upper-left 3x3 part, so translation has no influence; its sign tells whether
// the transform mirrors.
float determinant3(const core::Matrix4x4& m) {
  return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
         m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
         m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

}  // namespace

// Writes four vertices for each of the six faces, 24 in all, because corners shared between faces
// could not hold separate normals.
std::shared_ptr<core::Mesh> MeshBuilder::box(const Vector3& size) {
  auto m = newMesh();
  Writer w{*m};
  Vector3 h = size * 0.5f;
  // Normal and the face's up direction; its right is cross(normal, up).
  const std::array<std::pair<Vector3, Vector3>, 6> faces{{{Vector3::right(), Vector3::up()},
                                                          {Vector3::left(), Vector3::up()},
                                                          {Vector3::up(), Vector3::forward()},
                                                          {Vector3::down(), Vector3::forward()},
                                                          {Vector3::forward(), Vector3::up()},
                                                          {Vector3::back(), Vector3::up()}}};
  for (size_t f = 0; f < faces.size(); ++f) {
    const Vector3 n = faces[f].first, v = faces[f].second;
    Vector3 u = Vector3::cross(n, v);
    // n, u and v span a cube from -1 to 1, which the half size then scales to the box.
    auto corner = [&](float su, float sv) { return Vector3::scale(n + u * su + v * sv, h); };
    // The islands form a grid of three columns and two rows: face 4 sits in column 1, row 1,
    // starting at (1/3, 0.5).
    float cx = static_cast<float>(f % 3) / 3.0f, cy = static_cast<float>(f / 3) * 0.5f;
    auto at = [&](float su, float sv) {
      Vector2 uv{(su + 1.0f) * 0.5f, (sv + 1.0f) * 0.5f};
      return w.vertex(corner(su, sv), n, uv, island(uv, cx, cy, 1.0f / 3.0f, 0.5f));
    };
    // C++ leaves the order of these four calls open. The quad is right either way since each call
    // returns its own index, but the order of a face's vertices in the arrays should not be relied
    // on.
    w.quad(at(-1, -1), at(-1, 1), at(1, 1), at(1, -1));
  }
  return m;
}

std::shared_ptr<core::Mesh> MeshBuilder::plane(float width, float depth, int segmentsX, int segmentsZ) {
  auto m = newMesh();
  Writer w{*m};
  // Counts below 1 are raised, which also keeps the divisions below valid.
  int sx = std::max(segmentsX, 1), sz = std::max(segmentsZ, 1);
  for (int j = 0; j <= sz; ++j) {
    for (int i = 0; i <= sx; ++i) {
      Vector2 uv{static_cast<float>(i) / sx, static_cast<float>(j) / sz};
      w.vertex({(uv.x - 0.5f) * width, 0.0f, (uv.y - 0.5f) * depth}, Vector3::up(), uv, uv);
    }
  }
  // Rows hold sx + 1 vertices: with sx = 2, index(1, 1) is 4, and the cell at i = 1, j = 0 uses 1,
  // 4, 5, 2.
  auto index = [sx](int i, int j) { return static_cast<uint32_t>(j * (sx + 1) + i); };
  for (int j = 0; j < sz; ++j) {
    for (int i = 0; i < sx; ++i) w.quad(index(i, j), index(i, j + 1), index(i + 1, j + 1), index(i + 1, j));
  }
  return m;
}

std::shared_ptr<core::Mesh> MeshBuilder::quad(float width, float height) {
  auto m = newMesh();
  Writer w{*m};
  // The normal points back, so a viewer looking along forward sees u grow to the right.
  auto at = [&](float u, float v) {
    return w.vertex({(u - 0.5f) * width, (v - 0.5f) * height, 0.0f}, Vector3::back(), {u, v}, {u, v});
  };
  w.quad(at(0, 0), at(0, 1), at(1, 1), at(1, 0));
  return m;
}

std::shared_ptr<core::Mesh> MeshBuilder::cylinder(float radius, float height, int segments, bool caps) {
  auto m = newMesh();
  Writer w{*m};
  int n = std::max(segments, 3);
  float h = height * 0.5f;
  auto ring = [&](int k) {
    float a = 2.0f * core::mathf::kPi * static_cast<float>(k) / n;
    return Vector3{std::sin(a), 0.0f, std::cos(a)};
  };
  // Runs to n inclusive: the last column repeats the first one's position but has u = 0 instead of
  // 1, so the texture does not run backwards across the final segment. Column k puts its bottom
  // vertex at 2k and its top one at 2k + 1.
  for (int k = 0; k <= n; ++k) {
    Vector3 d = ring(k);
    float u = 1.0f - static_cast<float>(k) / n;
    w.vertex(d * radius + Vector3{0, -h, 0}, d, {u, 0.0f}, island({u, 0.0f}, 0.0f, 0.0f, 1.0f, 0.5f));
    w.vertex(d * radius + Vector3{0, h, 0}, d, {u, 1.0f}, island({u, 1.0f}, 0.0f, 0.0f, 1.0f, 0.5f));
  }
  // Seen from outside, the angle grows towards the left.
  for (uint32_t k = 0; k < static_cast<uint32_t>(n); ++k) w.quad(2 * k + 2, 2 * k + 3, 2 * k + 1, 2 * k);
  if (!caps) return m;
  for (int side = 0; side < 2; ++side) {
    float y = side == 0 ? h : -h;
    Vector3 normal = side == 0 ? Vector3::up() : Vector3::down();
    // The side wall fills the lower half of the lightmap square; the caps share the upper half,
    // top cap left and bottom cap right.
    float x0 = side == 0 ? 0.0f : 0.5f;
    uint32_t centre = w.vertex({0, y, 0}, normal, {0.5f, 0.5f}, island({0.5f, 0.5f}, x0, 0.5f, 0.5f, 0.5f));
    for (int k = 0; k <= n; ++k) {
      Vector3 d = ring(k);
      Vector2 uv{0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z};
      w.vertex(d * radius + Vector3{0, y, 0}, normal, uv, island(uv, x0, 0.5f, 0.5f, 0.5f));
    }
    for (uint32_t k = 0; k < static_cast<uint32_t>(n); ++k) {
      // The angle runs from z towards x, which is clockwise from above, so the bottom cap needs
      // the opposite order to face down.
      if (side == 0) {
        w.triangle(centre, centre + 1 + k, centre + 2 + k);
      } else {
        w.triangle(centre, centre + 2 + k, centre + 1 + k);
      }
    }
  }
  return m;
}

std::shared_ptr<core::Mesh> MeshBuilder::sphere(float radius, int segments, int rings) {
  auto m = newMesh();
  Writer w{*m};
  int sn = std::max(segments, 3), rn = std::max(rings, 2);
  // Rows go from the top pole to the bottom one. Each has sn + 1 vertices, even at the poles,
  // where they coincide but differ in u.
  for (int i = 0; i <= rn; ++i) {
    float phi = core::mathf::kPi * static_cast<float>(i) / rn;
    for (int k = 0; k <= sn; ++k) {
      float theta = 2.0f * core::mathf::kPi * static_cast<float>(k) / sn;
      Vector3 d{std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta)};
      Vector2 uv{1.0f - static_cast<float>(k) / sn, 1.0f - static_cast<float>(i) / rn};
      w.vertex(d * radius, d, uv, uv);
    }
  }
  auto index = [sn](int i, int k) { return static_cast<uint32_t>(i * (sn + 1) + k); };
  for (int i = 0; i < rn; ++i) {
    for (int k = 0; k < sn; ++k) {
      // Where a row touches a pole, two corners of the cell fall together and one of its triangles
      // would have no area. Leaving those out gives 2 * sn * (rn - 1) triangles, 48 for 8 segments
      // and 4 rings.
      uint32_t bl = index(i + 1, k + 1), tl = index(i, k + 1), tr = index(i, k), br = index(i + 1, k);
      if (i > 0) w.triangle(bl, tl, tr);        // the top row meets in the pole
      if (i < rn - 1) w.triangle(bl, tr, br);   // so does the bottom row
    }
  }
  return m;
}

std::shared_ptr<core::Mesh> MeshBuilder::extrude(const std::vector<Vector2>& profile, float length, bool closed) {
  auto m = extrudeAlongPath(profile, {Vector3::zero(), Vector3{0, 0, length}}, closed);
  // An open profile or one with fewer than three points encloses no area to cap.
  if (!closed || profile.size() < 3) return m;
  Writer w{*m};
  // These frames have to agree with the ones pathFrames gives this straight path, or the caps
  // would not meet the walls.
  PathFrame start{Vector3::zero(), Vector3::right(), Vector3::up()};
  PathFrame end{Vector3{0, 0, length}, Vector3::right(), Vector3::up()};
  addCap(w, profile, start, false, {0.0f, 0.8f});
  addCap(w, profile, end, true, {0.5f, 0.8f});
  return m;
}

std::shared_ptr<core::Mesh> MeshBuilder::extrudeAlongPath(const std::vector<Vector2>& profile,
                                                          const std::vector<Vector3>& path, bool closed,
                                                          const Vector3& up) {
  auto m = newMesh();
  // Fewer than two points on either side span no surface, so the mesh comes back empty.
  if (profile.size() < 2 || path.size() < 2) return m;
  Writer w{*m};
  std::vector<PathFrame> frames = pathFrames(path, up);
  std::vector<float> along = runningLengths(path);
  // A closed profile has one more edge, from its last point back to the first.
  size_t edges = closed ? profile.size() : profile.size() - 1;
  float around = 0.0f, aroundTotal = 0.0f;
  for (size_t e = 0; e < edges; ++e) aroundTotal += (profile[(e + 1) % profile.size()] - profile[e]).magnitude();
  // Extruded shapes with caps keep the top 20% of the lightmap square for the caps.
  float uv2Height = closed ? 0.8f : 1.0f;
  for (size_t e = 0; e < edges; ++e) {
    Vector2 a = profile[e], b = profile[(e + 1) % profile.size()];
    Vector2 d = b - a;
    float len = d.magnitude();
    Vector2 n2 = len > 0 ? Vector2{d.y, -d.x} / len : Vector2{0, 1};
    // Vertices are not shared between edges, so the profile's corners stay sharp, while along the
    // path one pair per point serves the pieces on both sides.
    uint32_t first = static_cast<uint32_t>(m->vertices.size());
    for (size_t i = 0; i < frames.size(); ++i) {
      const PathFrame& f = frames[i];
      Vector3 n = f.right * n2.x + f.up * n2.y;
      float v2 = along.back() > 0 ? along[i] / along.back() : 0.0f;
      for (int end = 0; end < 2; ++end) {
        Vector2 p = end == 0 ? a : b;
        // u and v count distance around the profile and along the path, so a repeating texture
        // keeps its scale on long shapes. The lightmap uses fractions: on a square of side 2, the
        // third edge starts at u = 4 and u2 = 0.5.
        float u = around + (end == 0 ? 0.0f : len);
        float u2 = aroundTotal > 0 ? u / aroundTotal : 0.0f;
        w.vertex(f.origin + f.right * p.x + f.up * p.y, n, {u, along[i]}, island({u2, v2}, 0.0f, 0.0f, 1.0f, uv2Height));
      }
    }
    for (uint32_t i = 0; i + 1 < frames.size(); ++i) {
      uint32_t a0 = first + 2 * i, b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
      // Seen from outside with the path going up, the profile edge runs from right to left.
      w.quad(b0, b1, a1, a0);
    }
    around += len;
  }
  return m;
}

// Appends the parts one after another with their transforms applied and skips those without a
// mesh. Attributes a part lacks are filled in, so the output arrays stay as long as its vertices.
std::shared_ptr<core::Mesh> MeshBuilder::combine(const std::vector<Part>& parts, bool mergeSubmeshes) {
  auto out = std::make_shared<core::Mesh>();
  // If a single part has colours, all vertices need one, and parts without them become white.
  bool anyColors = std::any_of(parts.begin(), parts.end(), [](const Part& p) { return p.mesh && !p.mesh->colors.empty(); });
  for (const Part& part : parts) {
    if (!part.mesh) continue;
    const core::Mesh& src = *part.mesh;
    uint32_t base = static_cast<uint32_t>(out->vertices.size());
    // Normals go through the inverse transpose, so that scaled parts keep them perpendicular.
    core::Matrix4x4 inv = part.transform.inverseAffine();
    for (size_t i = 0; i < src.vertices.size(); ++i) {
      out->vertices.push_back(part.transform.multiplyPoint3x4(src.vertices[i]));
      Vector3 n = i < src.normals.size() ? src.normals[i] : Vector3::up();
      out->normals.push_back(Vector3{inv.at(0, 0) * n.x + inv.at(1, 0) * n.y + inv.at(2, 0) * n.z,
                                     inv.at(0, 1) * n.x + inv.at(1, 1) * n.y + inv.at(2, 1) * n.z,
                                     inv.at(0, 2) * n.x + inv.at(1, 2) * n.y + inv.at(2, 2) * n.z}
                                 .normalized());
      out->uv.push_back(i < src.uv.size() ? src.uv[i] : Vector2{});
      out->uv2.push_back(i < src.uv2.size() ? src.uv2[i] : out->uv.back());
      if (anyColors) out->colors.push_back(i < src.colors.size() ? src.colors[i] : core::Color::white());
    }
    // Merging sends submesh s of each part to submesh s of the result; otherwise a part's
    // submeshes go behind those already there. Parts with 2 and 1 submeshes give 2 when merged and
    // 3 when not.
    size_t firstTarget = mergeSubmeshes ? 0 : out->submeshes.size();
    // A mirroring placement turns the triangles' sense around; swapping two corners restores it.
    bool mirrored = determinant3(part.transform) < 0.0f;
    for (size_t s = 0; s < src.submeshes.size(); ++s) {
      size_t target = firstTarget + s;
      if (out->submeshes.size() <= target) out->submeshes.resize(target + 1);
      const auto& from = src.submeshes[s];
      auto& to = out->submeshes[target];
      // Indices left over after the last full triple are dropped.
      for (size_t t = 0; t + 2 < from.size(); t += 3) {
        to.insert(to.end(), {base + from[t], base + from[mirrored ? t + 2 : t + 1], base + from[mirrored ? t + 1 : t + 2]});
      }
    }
  }
  if (out->submeshes.empty()) out->submeshes.resize(1);
  return out;
}

// Replaces the normals with averages over the faces that use each vertex. Faces blend only where
// they share an index; vertices duplicated at the same position keep a hard edge.
void MeshBuilder::recalculateNormals(core::Mesh& mesh) {
  std::vector<Vector3> sum(mesh.vertices.size());
  for (const auto& sub : mesh.submeshes) {
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      uint32_t a = sub[t], b = sub[t + 1], c = sub[t + 2];
      // A triangle with an index beyond the vertices is left out of the sums.
      if (a >= sum.size() || b >= sum.size() || c >= sum.size()) continue;
      // The cross product's length is twice the area: larger faces weigh more.
      Vector3 n = Vector3::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
      sum[a] += n;
      sum[b] += n;
      sum[c] += n;
    }
  }
  mesh.normals.resize(mesh.vertices.size());
  for (size_t i = 0; i < sum.size(); ++i) {
    Vector3 n = sum[i].normalized();
    // Vertices that no face uses, or whose face normals cancel out, have no direction and get up
    // instead.
    mesh.normals[i] = n.sqrMagnitude() > 0 ? n : Vector3::up();
  }
  mesh.markChanged();
}

}  // namespace engine::render
