#pragma once
// The GPU copies of meshes and textures, made on first use and renewed when the source's
// version changes; copies whose source is gone are deleted by collect(). Internal to
// engine_render's OpenGL backend.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/mesh.h"
#include "engine/render/texture.h"

namespace engine::render::gl {

// Vertex layout shared by meshes and particles: position, normal, uv, uv2 (floats), colour (bytes).
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  float uv2[2];
  uint8_t color[4];
};

struct GpuMesh {
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
  struct Range {
    GLsizei first = 0, count = 0;
  };
  std::vector<Range> submeshes;
};

class GpuCache {
 public:
  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // Null for a mesh without vertices.
  const GpuMesh* mesh(const std::shared_ptr<core::Mesh>& mesh);
  // Where a texture is drawn. The 3D scene is drawn at half size at the two lower quality
  // levels, where the top mip level of a large picture is hardly ever sampled: a picture drawn
  // only in the scene then keeps its copy from the second level down, a quarter of the memory.
  enum class Use { Screen, Scene };
  // A white texel for null.
  GLuint texture(const std::shared_ptr<Texture>& texture, Use use = Use::Screen);
  GLuint whiteTexture() const { return white_; }
  // Binds the vertex attributes 0..4 of the Vertex layout to the bound buffer.
  static void describeVertexLayout();
  // Deletes the copies of sources that no longer exist.
  void collect();

 private:
  struct MeshEntry {
    std::weak_ptr<core::Mesh> source;
    uint64_t version = 0;
    GpuMesh gpu;
  };
  struct TextureEntry {
    std::weak_ptr<Texture> source;
    uint64_t version = 0;
    GLuint id = 0;
    TextureFilter filter = TextureFilter::Trilinear;
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = false;
    int quality = -1;
    bool sceneOnly = true;  // never drawn on the screen
    bool halfSize = false;  // the copy starts at the second level
  };
  void upload(MeshEntry& entry, const core::Mesh& mesh);
  // The picture's CPU copy goes once the GPU holds it (when it can be read again).
  void upload(TextureEntry& entry, Texture& texture, bool halfSize);
  static bool keptAtHalfSize(const TextureEntry& entry, const Texture& texture);
  void applySampling(TextureEntry& entry, const Texture& texture);
  static void release(GpuMesh& mesh);

  std::unordered_map<const core::Mesh*, MeshEntry> meshes_;
  std::unordered_map<const Texture*, TextureEntry> textures_;
  GLuint white_ = 0;
};

}  // namespace engine::render::gl
