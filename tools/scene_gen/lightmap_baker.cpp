/*
 * Bakes a lightmap for the floor chunks and rewires a scene to use it. bake splits each lit mesh
 * into islands, packs them into a rectangle per chunk and the rectangles into one picture, writes
 * uv2, and stores in each covered texel the ratio of the detailed light to the interpolated vertex
 * light. dress ties the placements to the scene's objects by mesh path. write saves the picture
 * and a lit copy of each material that the dressed scene names, so dress has to come first;
 * writeLitScene keeps that order.
 */
#include "tools/scene_gen/lightmap_baker.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tools/scene_gen/json_file.h"
#include "tools/scene_gen/scene_writer.h"

namespace scene_gen {
namespace {

using engine::core::Color;
using engine::core::Mesh;
using nlohmann::json;
namespace fs = std::filesystem;

constexpr float kKerbShadow = 0.3f;     // how much a kerb darkens the floor at its foot
constexpr float kKerbReach = 0.15f;     // metres over which that fades
// Lower limit of the divisor in multiplierByte, so that a black vertex does not divide by zero.
constexpr float kLeastVertexLight = 0.02f;
constexpr float kPool = 0.5f;        // the pool's light straight under its lamp, at the lamp's reach
constexpr float kPoolFocus = 6.0f;   // how tightly the fitting bundles it downwards
constexpr float kPoolReach = 2.0f;   // in lamp reaches
// Each pass grows the covered area by one texel, so light spreads up to four texels past an
// island's edge.
constexpr int kDilations = 4;

// A connected piece of a mesh (its vertices), laid flat on the ground plane.
struct Island {
  std::vector<uint32_t> vertices;
  float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  bool turned = false;  // laid along its longer side: x runs up the rectangle, z across
  TexelRect rect;       // in the chunk's rectangle
};

// Union-find over the triangles' indices. Vertices are joined only through shared indices, not
// through equal positions, so two faces that merely touch become separate islands, and a vertex
// that no triangle uses becomes one of its own.
std::vector<Island> islandsOf(const Mesh& mesh) {
  std::vector<uint32_t> parent(mesh.vertices.size());
  std::iota(parent.begin(), parent.end(), 0u);
  auto root = [&](uint32_t v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  };
  for (const auto& sub : mesh.submeshes) {
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      parent[root(sub[t + 1])] = root(sub[t]);
      parent[root(sub[t + 2])] = root(sub[t]);
    }
  }
  std::map<uint32_t, Island> byRoot;
  for (uint32_t v = 0; v < mesh.vertices.size(); ++v) {
    const Vector3& p = mesh.vertices[v];
    auto [it, fresh] = byRoot.try_emplace(root(v));
    Island& i = it->second;
    // The bounds start at the first vertex; starting from the zero defaults would stretch each
    // island to the origin.
    if (fresh) i.x0 = i.x1 = p.x, i.z0 = i.z1 = p.z;
    i.vertices.push_back(v);
    i.x0 = std::min(i.x0, p.x), i.x1 = std::max(i.x1, p.x);
    i.z0 = std::min(i.z0, p.z), i.z1 = std::max(i.z1, p.z);
  }
  std::vector<Island> out;
  // The map is ordered by root index, so the same mesh gives its islands in the same order on each
  // run.
  for (auto& [r, i] : byRoot) out.push_back(std::move(i));
  return out;
}

struct LitChunk {
  // Points into the vector given to bake, which must not be resized while this is in use.
  Chunk* chunk = nullptr;
  std::vector<Island> islands;
  TexelRect rect;  // size inside the atlas, then its place
};

// The islands of a chunk packed into a strip `stripWidth` texels wide; the rectangle they take,
// or nothing when an island is wider than the strip.
std::optional<TexelRect> packChunk(LitChunk& c, float density, int gutter, int stripWidth) {
  std::vector<TexelRect> sizes;
  for (Island& i : c.islands) {
    // Every island lies along its longer side, so that the rows of the packing fill up.
    i.turned = i.z1 - i.z0 > i.x1 - i.x0;
    float along = i.turned ? i.z1 - i.z0 : i.x1 - i.x0, across = i.turned ? i.x1 - i.x0 : i.z1 - i.z0;
    // The extra texel lets both ends of an island fall on texel centres: 2.5 m at 10 texels a
    // metre takes 26 texels, with its ends at 0.5 and 25.5.
    sizes.push_back({0, 0, std::max(1, static_cast<int>(std::ceil(along * density)) + 1),
                     std::max(1, static_cast<int>(std::ceil(across * density)) + 1)});
  }
  // pack keeps a gutter at both sides, so the strip is widened by two for islands to use its full
  // width. The height is practically unlimited here; the atlas sets the real limit later.
  auto placed = LightmapAtlas::pack(sizes, stripWidth + 2 * gutter, 1 << 20, gutter);
  if (!placed) return std::nullopt;
  int w = 0, h = 0;
  for (size_t k = 0; k < placed->size(); ++k) {
    // The rectangle's own gutter is the atlas's: islands start at the chunk's edge.
    c.islands[k].rect = {(*placed)[k].x - gutter, (*placed)[k].y - gutter, (*placed)[k].width, (*placed)[k].height};
    w = std::max(w, c.islands[k].rect.x + c.islands[k].rect.width);
    h = std::max(h, c.islands[k].rect.y + c.islands[k].rect.height);
  }
  return TexelRect{0, 0, w, h};
}

uint8_t multiplierByte(float texel, float vertex) {
  float m = texel / std::max(vertex, kLeastVertexLight);
  return static_cast<uint8_t>(std::clamp(std::lround(m * 128.0f), 0L, 255L));
}

// Fills the texels no triangle covered from their covered neighbours, so that filtering at an
// island's edge reads its own light; what stays empty is 1.0.
void dilate(engine::platform::Image& image, std::vector<uint8_t>& covered) {
  const int w = image.width(), h = image.height();
  for (int pass = 0; pass < kDilations; ++pass) {
    // Newly filled texels are marked in a copy, so that within a pass they do not feed their
    // neighbours; otherwise light would smear along the direction of the scan.
    std::vector<uint8_t> next = covered;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (covered[static_cast<size_t>(y) * w + x]) continue;
        int sum[3] = {0, 0, 0}, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !covered[static_cast<size_t>(ny) * w + nx]) continue;
            auto p = image.pixel(nx, ny);
            sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, ++n;
          }
        }
        if (!n) continue;
        image.setPixel(x, y, {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
                              static_cast<uint8_t>(sum[2] / n), 255});
        next[static_cast<size_t>(y) * w + x] = 1;
      }
    }
    covered = std::move(next);
  }
}

}  // namespace

// Only materials whose name begins with "floor_" get a lightmap; bake leaves the other chunks as
// they are.
bool LightmapBaker::lit(const Chunk& chunk) { return chunk.material.rfind("floor_", 0) == 0; }

// Darkens by the distance in plan to the nearest kerb at about the point's height: 0.7 of the
// light stays at the foot and about 0.89 at 0.15 m. Without a kerb near this height the distance
// stays 100 and the factor is practically 1.
float LightmapBaker::kerbOcclusion(const Vector3& p) const {
  float d = 100.0f;
  for (const Kerb& k : b_.kerbs()) {
    if (std::fabs(b_.level(k.level) - p.y) > 0.3f) continue;
    float ex = std::max({k.area.x0 - p.x, p.x - k.area.x1, 0.0f});
    float ez = std::max({k.area.z0 - p.z, p.z - k.area.z1, 0.0f});
    d = std::min(d, std::sqrt(ex * ex + ez * ez));
  }
  const Ramp& r = b_.ramp();
  if (!r.topLevel.empty() && b_.onRamp(p.x, p.z)) {
    // The ramp's kerbs run along its two z edges, so the distance is measured from their inner
    // faces and is 0 on the kerb itself.
    d = std::min({d, std::max(p.z - (r.z0 + r.kerbWidth), 0.0f), std::max(r.z1 - r.kerbWidth - p.z, 0.0f)});
  }
  return 1.0f - kKerbShadow * std::exp(-d / kKerbReach);
}

Color LightmapBaker::texelLight(const Vector3& p, const Vector3& n) const {
  const auto& lamps = light_.lamps();
  // The shadow test is the costly part: once a lamp and texel, shared by both its terms.
  thread_local std::vector<float> seen;
  // -1 marks a lamp not yet tested. The values hold for one point only, so they are reset on each
  // call; the vector is kept per thread to reuse its memory.
  seen.assign(lamps.size(), -1.0f);
  auto visible = [&](size_t lamp, const Vector3& at) {
    if (seen[lamp] < 0.0f) seen[lamp] = shadows_.visible(lamp, at);
    return seen[lamp];
  };
  Color c = light_.unclamped(p, n, visible);
  // A lamp's fitting sends most of its light down: a pool about as wide as the lamp is high.
  for (size_t i = 0; i < lamps.size(); ++i) {
    Vector3 d = lamps[i].position - p;
    float dist = d.magnitude();
    // Lamps level with the point or below it add no pool, and a point almost at the lamp would
    // make the division by dist unstable.
    if (dist < 1e-3f || d.y <= 0.0f || dist > kPoolReach * lamps[i].reach) continue;
    float down = d.y / dist, lambert = std::max(Vector3::dot(n, d / dist), 0.0f);
    float q = dist / lamps[i].reach;
    // The power narrows the pool: at 45 degrees off the vertical, down is about 0.707 and its
    // sixth power leaves an eighth.
    float pool = kPool * lambert * std::pow(down, kPoolFocus) / (1.0f + q * q);
    // The pool does not pass through lampLight, so it needs its own slab test, or lamps on the
    // upper deck would light the floor beneath. The shadow test comes last because it costs the
    // most.
    if (pool < 1e-3f || light_.slabBetween(p, lamps[i].position)) continue;
    pool *= visible(i, p);
    c.r += lamps[i].color.r * pool, c.g += lamps[i].color.g * pool, c.b += lamps[i].color.b * pool;
  }
  float ao = n.y > 0.5f ? kerbOcclusion(p) : 1.0f;
  return {c.r * ao, c.g * ao, c.b * ao, 1.0f};
}

// Changes the meshes behind the chunks by writing their uv2, so uv2 and the normals must already
// hold an entry for each vertex. Throws when the floors do not fit even near one texel a metre.
LightmapBaker::Atlas LightmapBaker::bake(std::vector<Chunk>& chunks) const {
  std::vector<LitChunk> litChunks;
  for (Chunk& c : chunks) {
    if (lit(c)) litChunks.push_back({&c, islandsOf(*c.mesh), {}});
  }
  const int W = options_.width, H = options_.height, g = options_.gutter;
  // The finest density at which every chunk fits, its islands in strips of a whole, a half, a
  // third or a quarter of the atlas's width.
  float density = options_.maxTexelsPerMetre;
  std::optional<std::vector<TexelRect>> placed;
  for (; density >= 1.0f && !placed; density *= 0.97f) {
    for (int parts = 1; parts <= 4 && !placed; ++parts) {
      // Leaves room for a gutter beside each strip: with W 1024, g 4 and two parts, a strip is
      // 1020 / 2 - 4 = 506 wide, and 2 * 506 + 3 * 4 is 1024 again.
      int strip = (W - g) / parts - g;
      std::vector<TexelRect> sizes;
      for (LitChunk& c : litChunks) {
        auto size = packChunk(c, density, g, strip);
        // An island wider than the strip leaves the list short, and the count check below then
        // rejects this attempt.
        if (!size) break;
        sizes.push_back(*size);
      }
      if (sizes.size() == litChunks.size()) placed = LightmapAtlas::pack(sizes, W, H, g);
    }
  }
  // The loop's step still runs once after a packing succeeds, so it is undone here. The islands'
  // rectangles come from that last attempt, and the uv2 below must use the same density.
  density /= 0.97f;
  if (!placed) throw std::runtime_error("the floors do not fit into a lightmap of " + std::to_string(W) + "x" + std::to_string(H));

  Atlas atlas;
  atlas.texelsPerMetre = density;
  atlas.image = engine::platform::Image(W, H);
  // Texels that neither a triangle nor dilate reaches keep 128, which leaves the vertex light
  // unchanged.
  atlas.image.fill({128, 128, 128, 255});
  std::vector<uint8_t> covered(static_cast<size_t>(W) * H, 0);
  for (size_t k = 0; k < litChunks.size(); ++k) {
    LitChunk& c = litChunks[k];
    c.rect = (*placed)[k];
    Mesh& mesh = *c.chunk->mesh;
    // uv2 in the chunk's rectangle, which is placed by tiling and offset (v up, as the texture is).
    for (const Island& i : c.islands) {
      for (uint32_t v : i.vertices) {
        const Vector3& p = mesh.vertices[v];
        float along = i.turned ? p.z - i.z0 : p.x - i.x0, across = i.turned ? p.x - i.x0 : p.z - i.z0;
        // Half a texel in, so that an island's first edge lies on the centre of its first texel.
        float tx = static_cast<float>(i.rect.x) + 0.5f + along * density;
        float ty = static_cast<float>(i.rect.y) + 0.5f + across * density;
        mesh.uv2[v] = {tx / static_cast<float>(c.rect.width), ty / static_cast<float>(c.rect.height)};
      }
    }
    mesh.markChanged();
    // uv2 * tiling + offset gives the place in the atlas: with W 1024 and a rectangle at x 4 that
    // is 506 wide, a uv2.x of 0.5 lands on texel 257.
    Placement placement{SceneWriter::chunkName(*c.chunk), c.rect,
                        {static_cast<float>(c.rect.width) / W, static_cast<float>(c.rect.height) / H},
                        {static_cast<float>(c.rect.x) / W, static_cast<float>(c.rect.y) / H}};
    atlas.placements.push_back(placement);

    std::vector<Color> vertexLight(mesh.vertices.size());
    // Uses at, with its limit of 1, since that is the light as a vertex colour holds it. The
    // texels store only the ratio to it, so a change to one side without the other would skew the
    // lit result.
    for (size_t v = 0; v < mesh.vertices.size(); ++v) vertexLight[v] = light_.at(mesh.vertices[v], mesh.normals[v]);
    for (const auto& sub : mesh.submeshes) {
      for (size_t t = 0; t + 2 < sub.size(); t += 3) {
        const uint32_t idx[3] = {sub[t], sub[t + 1], sub[t + 2]};
        float px[3], py[3];
        for (int j = 0; j < 3; ++j) {
          // Back from uv2 to atlas texels, which is why the uv2 of the whole chunk has to be
          // written before its triangles are drawn.
          px[j] = mesh.uv2[idx[j]].x * c.rect.width + c.rect.x;
          py[j] = mesh.uv2[idx[j]].y * c.rect.height + c.rect.y;
        }
        // Twice the signed area. The weights are divided by it, so either winding works, while a
        // degenerate triangle has to be skipped.
        float area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
        if (std::fabs(area) < 1e-8f) continue;
        int xa = std::max(0, static_cast<int>(std::floor(std::min({px[0], px[1], px[2]}))));
        int xb = std::min(W - 1, static_cast<int>(std::ceil(std::max({px[0], px[1], px[2]}))));
        int ya = std::max(0, static_cast<int>(std::floor(std::min({py[0], py[1], py[2]}))));
        int yb = std::min(H - 1, static_cast<int>(std::ceil(std::max({py[0], py[1], py[2]}))));
        for (int y = ya; y <= yb; ++y) {
          for (int x = xa; x <= xb; ++x) {
            float sx = x + 0.5f, sy = y + 0.5f;
            float w0 = ((px[1] - sx) * (py[2] - sy) - (px[2] - sx) * (py[1] - sy)) / area;
            float w1 = ((px[2] - sx) * (py[0] - sy) - (px[0] - sx) * (py[2] - sy)) / area;
            float w2 = 1.0f - w0 - w1;
            // Island edges lie on texel centres, where rounding can push a weight just below 0;
            // the small tolerance keeps those texels. On an edge shared by two triangles the later
            // one overwrites the earlier.
            const float eps = -1e-4f;
            if (w0 < eps || w1 < eps || w2 < eps) continue;
            Vector3 p = mesh.vertices[idx[0]] * w0 + mesh.vertices[idx[1]] * w1 + mesh.vertices[idx[2]] * w2;
            // Blended normals come out shorter than 1, which would dim the lambert terms if they
            // were not normalised.
            Vector3 n = (mesh.normals[idx[0]] * w0 + mesh.normals[idx[1]] * w1 + mesh.normals[idx[2]] * w2).normalized();
            Color vertex = vertexLight[idx[0]] * w0 + vertexLight[idx[1]] * w1 + vertexLight[idx[2]] * w2;
            Color l = texelLight(p, n);
            // y counts upwards as v does, while the picture's rows are stored from the top, hence
            // the flipped row. The mask uses the same row because dilate reads both together.
            atlas.image.setPixel(x, H - 1 - y, {multiplierByte(l.r, vertex.r), multiplierByte(l.g, vertex.g),
                                                multiplierByte(l.b, vertex.b), 255});
            covered[static_cast<size_t>(H - 1 - y) * W + x] = 1;
          }
        }
      }
    }
  }
  // Runs once after all the chunks, when the mask is complete.
  dilate(atlas.image, covered);
  return atlas;
}

// Puts the scene's name in the path, so that scenes sharing a material get separate lit copies:
// "Materials/Carpark/x" in scene "S" becomes "Materials/Lightmapped/S/Carpark/x".
std::string LightmapBaker::litMaterial(const std::string& scene, const std::string& material) {
  const std::string root = "Materials/";
  std::string rest = material.rfind(root, 0) == 0 ? material.substr(root.size()) : material;
  return root + "Lightmapped/" + scene + "/" + rest;
}

namespace {

// Walks the object tree and changes only objects whose MeshFilter names a baked chunk. The two
// upper quality levels get the lit material, and the two lower ones keep the plain one.
void dressObjects(json& objects, const std::map<std::string, const LightmapBaker::Placement*>& byMesh,
                  const std::string& scene) {
  for (json& o : objects) {
    if (o.contains("children")) dressObjects(o["children"], byMesh, scene);
    if (!o.contains("components")) continue;
    json& components = o["components"];
    const LightmapBaker::Placement* placement = nullptr;
    std::string material;
    for (const json& c : components) {
      if (c.value("type", "") == "MeshFilter") {
        auto it = byMesh.find(c.at("fields").value("mesh", ""));
        if (it != byMesh.end()) placement = it->second;
      }
      // Only the first material counts. A renderer without fields or with an empty material list
      // makes at throw.
      if (c.value("type", "") == "MeshRenderer") material = c.at("fields").at("materials").at(0).get<std::string>();
    }
    if (!placement) continue;
    std::string lit = LightmapBaker::litMaterial(scene, material);
    bool ruled = false;
    for (json& c : components) {
      // An existing controller keeps its low and normal materials, and only its upper two entries
      // are replaced.
      if (c.value("type", "") != "ApplyQualityController") continue;
      c["fields"]["QualityHigh"] = lit;
      c["fields"]["QualityBest"] = lit;
      ruled = true;
    }
    if (!ruled) {
      components.push_back({{"type", "ApplyQualityController"},
                            {"fields",
                             {{"QualityLow", material}, {"QualityNormal", material}, {"QualityHigh", lit}, {"QualityBest", lit}}}});
    }
    // Index 0 refers to the single entry in the Lightmaps list that dress adds to the scene.
    components.push_back({{"type", "LegacyLightmapElement"},
                          {"fields",
                           {{"Index", 0},
                            {"Tiling", json::array({placement->tiling.x, placement->tiling.y})},
                            {"Offset", json::array({placement->offset.x, placement->offset.y})}}}});
  }
}

// Every material the lit chunks' objects are drawn with.
void materialsOf(const json& objects, std::vector<std::string>& out) {
  // Reads the plain names back from the controllers that dressObjects filled, so it finds nothing
  // new in a scene that was not dressed. Each name is kept once, in the order of first sight.
  for (const json& o : objects) {
    if (o.contains("children")) materialsOf(o["children"], out);
    if (!o.contains("components")) continue;
    for (const json& c : o["components"]) {
      if (c.value("type", "") != "ApplyQualityController") continue;
      std::string high = c.at("fields").value("QualityHigh", "");
      if (high.find("/Lightmapped/") == std::string::npos) continue;
      std::string plain = c.at("fields").value("QualityNormal", "");
      if (std::find(out.begin(), out.end(), plain) == out.end()) out.push_back(plain);
    }
  }
}

}  // namespace

// Meant to run once per scene: a second call would add another lightmap element to each lit object
// and another "Lightmaps" object. The map points into the atlas, which therefore must stay
// unchanged during the call.
void LightmapBaker::dress(json& scene, const Atlas& atlas, const std::string& sceneName) {
  std::map<std::string, const Placement*> byMesh;
  for (const Placement& p : atlas.placements) byMesh["Meshes/" + sceneName + "/" + p.chunk] = &p;
  dressObjects(scene.at("objects"), byMesh, sceneName);
  scene["objects"].push_back(
      {{"name", "Lightmaps"},
       {"components",
        json::array({{{"type", "DeleteAtQuality"}, {"fields", {{"MinQualityLevel", "High"}}}},
                     {{"type", "LegacyLightmapSerializer"},
                      {"fields", {{"Lightmaps", json::array({lightmapResource(sceneName)})}}}}})}});
}

// Takes the scene by value, so dressing it leaves the caller's copy plain. The scene file is
// written last, after the picture and materials it refers to.
void LightmapBaker::writeLitScene(json scene, const Atlas& atlas, const std::string& sceneName, const fs::path& content,
                                 const fs::path& out, std::ostream& log) {
  dress(scene, atlas, sceneName);
  write(atlas, scene, sceneName, content, out);
  log << sceneName << ": lightmap at " << atlas.texelsPerMetre << " texels a metre\n";
  fs::create_directories(out / "Scenes");
  std::ofstream file(out / "Scenes" / (sceneName + ".json"));
  file << scene.dump() << "\n";
  if (!file) throw std::runtime_error("cannot write the scene " + sceneName);
}

void LightmapBaker::write(const Atlas& atlas, const json& scene, const std::string& sceneName, const fs::path& content,
                          const fs::path& out) {
  fs::path picture = out / (lightmapResource(sceneName) + ".png");
  fs::create_directories(picture.parent_path());
  if (auto written = atlas.image.writeFile(picture); !written) throw std::runtime_error(picture.string() + ": " + written.error());
  std::vector<std::string> materials;
  materialsOf(scene.at("objects"), materials);
  for (const std::string& m : materials) {
    fs::path source = content / (m + ".json");
    // The content folder comes first, then the output folder for a material found only there. When
    // neither has it, readJson throws with the output path.
    if (!fs::exists(source)) source = out / (m + ".json");
    json material = readJson(source);
    // Only the shader changes; the copy keeps the plain material's other settings.
    material["shader"] = "LitTextured";
    fs::path file = out / (litMaterial(sceneName, m) + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << material.dump() << "\n";
    if (!fs::exists(file)) throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace scene_gen
