/*
 * Turns meshes and textures held by the CPU into GL objects, keyed by the source's address. A
 * lookup checks that the entry still belongs to the same source, uploads if the version differs,
 * and hands back the GL handles. Entries hold weak references, so the cache keeps no source alive,
 * and a dead source's copy stays until collect() or the destructor deletes it. Lookups may bind
 * textures, buffers and vertex arrays as a side effect, so callers bind what they draw with
 * afterwards.
 */
#include "engine/render/gl/gpu_cache.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/quality_settings.h"

namespace engine::render::gl {
namespace {

// Pictures from this size up are kept from their second level where the scene is drawn small.
constexpr int kHalvedMinSide = 256;

// Clamped first, since converting an out-of-range float to a byte is undefined. Adding 0.5 rounds
// to the nearest step: 0.5 becomes 128 and 1.0 becomes 255.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

std::vector<Vertex> vertices(const core::Mesh& m) {
  std::vector<Vertex> out(m.vertices.size());
  for (size_t i = 0; i < out.size(); ++i) {
    Vertex& v = out[i];
    const core::Vector3& p = m.vertices[i];
    core::Vector3 n = i < m.normals.size() ? m.normals[i] : core::Vector3::up();
    core::Vector2 uv = i < m.uv.size() ? m.uv[i] : core::Vector2{};
    core::Vector2 uv2 = i < m.uv2.size() ? m.uv2[i] : uv;
    core::Color c = i < m.colors.size() ? m.colors[i] : core::Color::white();
    v = Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {uv2.x, uv2.y},
               {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}};
  }
  return out;
}

// The next mip level of RGBA rows: each texel the mean of a 2 x 2 block, as the GPU makes them.
std::vector<uint8_t> halved(const std::vector<uint8_t>& px, int width, int height) {
  // An odd last column or row is left out: width 5 gives 2 texels, made from columns 0 to 3. A
  // side of 1 stays 1, and the clamping in `at` then reads the same texel twice.
  const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  auto at = [&](int x, int y, int c) {
    return static_cast<unsigned>(px[(static_cast<size_t>(std::min(y, height - 1)) * width + std::min(x, width - 1)) * 4 + c]);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c)
        out[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>(
            (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c) + 2) / 4);
  return out;
}

// Rows go up from the bottom on the GPU, so that v = 0 is the bottom of the picture. The rows of
// `px` (from the top) are turned over a band at a time into the bound texture's level 0: a copy
// of the whole picture, beside its decoded pixels and the GPU's copy, made the upload of a large
// picture the peak of a mission's memory.
void uploadBottomUp(const uint8_t* px, int width, int height, int bytesPerPixel, GLenum format) {
  if (width <= 0 || height <= 0) return;
  constexpr size_t kBandBytes = 64 * 1024;
  const size_t row = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
  // At 256 RGBA texels a row takes 1024 bytes, so a band holds 64 rows. A row wider than the band
  // size gives 0, which is raised to 1 so that the loop advances.
  const int bandRows = std::clamp(static_cast<int>(kBandBytes / row), 1, height);
  std::vector<uint8_t> band(row * static_cast<size_t>(bandRows));
  for (int top = 0; top < height; top += bandRows) {
    const int rows = std::min(bandRows, height - top);
    for (int i = 0; i < rows; ++i)
      std::copy_n(px + row * static_cast<size_t>(top + i), row, band.data() + row * static_cast<size_t>(rows - 1 - i));
    // With height 100 and bands of 64 rows, the first band lands at y = 36 and the last 36 rows at
    // y = 0.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, height - top - rows, width, rows, format, GL_UNSIGNED_BYTE, band.data());
  }
}

}  // namespace

GpuCache::GpuCache() {
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const uint8_t texel[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  // GL's default minifying filter expects mip levels. This texture has none and would count as
  // incomplete without a plain filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuCache::~GpuCache() {
  for (auto& [key, entry] : meshes_) release(entry.gpu);
  for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.id);
  glDeleteTextures(1, &white_);
}

void GpuCache::describeVertexLayout() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  // With a buffer bound to GL_ARRAY_BUFFER, GL takes the pointer argument as a byte offset into
  // that buffer.
  auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, uv2)));
  glEnableVertexAttribArray(4);
  // GL_TRUE maps the bytes 0..255 to 0..1 for the shader.
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, color)));
}

void GpuCache::release(GpuMesh& mesh) {
  if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
  if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
  if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
  mesh = GpuMesh{};
}

const GpuMesh* GpuCache::mesh(const std::shared_ptr<core::Mesh>& mesh) {
  if (!mesh || mesh->vertices.empty()) return nullptr;
  MeshEntry& entry = meshes_[mesh.get()];
  // A new mesh at the address of a deleted one has a different owner: start afresh.
  if (entry.source.lock() != mesh) {
    release(entry.gpu);
    // The default-made entry of a first lookup takes this path too, as its empty weak reference
    // locks to null.
    entry = MeshEntry{mesh, 0, {}};
  }
  if (entry.version != mesh->version()) upload(entry, *mesh);
  // unordered_map keeps its elements in place when it grows, so the pointer survives lookups of
  // other meshes. It ends when collect() erases the entry.
  return &entry.gpu;
}

void GpuCache::upload(MeshEntry& entry, const core::Mesh& mesh) {
  GpuMesh& g = entry.gpu;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vertexBuffer);
    glGenBuffers(1, &g.indexBuffer);
  }
  // The vertex array records the attribute pointers and the index buffer, so it must be bound
  // before both are set up.
  glBindVertexArray(g.vao);
  std::vector<Vertex> data = vertices(mesh);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(Vertex)), data.data(), GL_STATIC_DRAW);
  describeVertexLayout();
  std::vector<uint32_t> indices;
  g.submeshes.clear();
  uint32_t last = static_cast<uint32_t>(mesh.vertices.size());
  for (const auto& sub : mesh.submeshes) {
    GpuMesh::Range r{static_cast<GLsizei>(indices.size()), 0};
    // An index past the vertices would read outside the buffer: such triangles are dropped.
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      if (sub[t] >= last || sub[t + 1] >= last || sub[t + 2] >= last) continue;
      indices.insert(indices.end(), {sub[t], sub[t + 1], sub[t + 2]});
    }
    r.count = static_cast<GLsizei>(indices.size()) - r.first;
    // A submesh left without triangles still gets its range, so positions here match those in the
    // source mesh. Submeshes of 6 and 3 valid indices give first 0, count 6 and first 6, count 3.
    g.submeshes.push_back(r);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // Unbound so that a later index buffer binding cannot replace the one recorded for this mesh.
  glBindVertexArray(0);
  entry.version = mesh.version();
}

GLuint GpuCache::texture(const std::shared_ptr<Texture>& texture, Use use) {
  if (!texture) return white_;
  TextureEntry& entry = textures_[texture.get()];
  if (entry.source.lock() != texture) {
    if (entry.id) glDeleteTextures(1, &entry.id);
    entry = TextureEntry{};
    entry.source = texture;
  }
  // This is never set back while the entry lives: one use on the screen brings the full-size copy,
  // and later scene uses keep it.
  if (use == Use::Screen) entry.sceneOnly = false;
  const bool halfSize = keptAtHalfSize(entry, *texture);
  // The copy is also remade at an unchanged version when the render scale or a first screen use
  // changes which size is wanted.
  if (entry.version != texture->version() || entry.halfSize != halfSize) upload(entry, *texture, halfSize);
  // An upload has already applied the sampling, so this catches a filter, wrap or quality level
  // changed on its own.
  if (entry.filter != texture->filter || entry.wrap != texture->wrap || entry.quality != QualitySettings::level())
    applySampling(entry, *texture);
  return entry.id;
}

bool GpuCache::keptAtHalfSize(const TextureEntry& entry, const Texture& texture) {
  // halved() reads four bytes a texel, which rules out Alpha8. The shorter side decides: 512 x 256
  // qualifies, 512 x 128 does not.
  return entry.sceneOnly && texture.mipmaps && texture.format() == TextureFormat::RGBA8 &&
         QualitySettings::renderScale() < 1.0f && std::min(texture.width(), texture.height()) >= kHalvedMinSide;
}

void GpuCache::upload(TextureEntry& entry, Texture& texture, bool halfSize) {
  if (!entry.id) glGenTextures(1, &entry.id);
  glBindTexture(GL_TEXTURE_2D, entry.id);
  int width = texture.width(), height = texture.height();
  // `px` points at the texture's own rows or at `half`, so both must stay alive until the bands
  // are uploaded; releasePixels() has to come after that.
  const std::vector<uint8_t>* px = &texture.pixels();
  std::vector<uint8_t> half;
  if (halfSize) {
    half = halved(*px, width, height);
    width = std::max(width / 2, 1);
    height = std::max(height / 2, 1);
    px = &half;
  }
  // Rows are packed without padding. At GL's default alignment of 4, an Alpha8 row of 5 bytes
  // would be read as 8 and the picture would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (texture.format() == TextureFormat::Alpha8) {
    // One byte a texel, read by the shaders as white with that alpha.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    uploadBottomUp(px->data(), width, height, 1, GL_RED);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    uploadBottomUp(px->data(), width, height, 4, GL_RGBA);
  }
  texture.releasePixels();  // before the GPU makes its mip levels beside them
  entry.halfSize = halfSize;
  entry.mipmaps = texture.mipmaps;
  if (entry.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  entry.version = texture.version();
  applySampling(entry, texture);
}

void GpuCache::applySampling(TextureEntry& entry, const Texture& texture) {
  glBindTexture(GL_TEXTURE_2D, entry.id);
  bool point = texture.filter == TextureFilter::Point;
  // Blending between mip levels costs a software renderer a fifth of its frame: the two lower
  // quality levels do without.
  bool blendLevels = texture.filter == TextureFilter::Trilinear && QualitySettings::level() >= 2;
  GLint minFilter = point ? GL_NEAREST : GL_LINEAR;
  // The mipmap filters are chosen by what the copy really has: on a texture without its mip levels
  // they would make it incomplete.
  if (entry.mipmaps) minFilter = point ? GL_NEAREST_MIPMAP_NEAREST : (blendLevels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  GLint wrap = texture.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  entry.filter = texture.filter;
  entry.wrap = texture.wrap;
  entry.quality = QualitySettings::level();
}

void GpuCache::collect() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // The address key is never dereferenced here, as its source may be gone. erase() returns the
    // next entry, so the loop moves on by itself only when nothing is removed.
    if (it->second.source.expired()) {
      release(it->second.gpu);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::render::gl
