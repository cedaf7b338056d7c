#pragma once
// Reads and writes the game's binary mesh files (".mesh") and makes "Meshes/..." loadable as
// assets of kind "Mesh".
//
// Layout, little-endian throughout:
//   char[4] "PMSH", u32 version (1), u32 flags (1 normals, 2 uv, 4 uv2, 8 colours),
//   u32 vertex count, u32 sub-mesh count, u32 index count per sub-mesh,
//   positions (3 f32 a vertex), then normals (3 f32), uv (2 f32), uv2 (2 f32), colours
//   (4 f32, r g b a) as the flags say, then the indices (u32) of every sub-mesh in order.
// A file is accepted only when its size is exactly what the header announces, every index
// count is a multiple of three, every index names a vertex and every number is finite.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/mesh.h"
#include "engine/core/result.h"

namespace engine::render {

class MeshFile {
 public:
  static constexpr uint32_t kVersion = 1;
  static constexpr uint32_t kMaxVertices = 1u << 22;
  static constexpr uint32_t kMaxSubmeshes = 64;

  enum Flags : uint32_t { kNormals = 1, kUv = 2, kUv2 = 4, kColors = 8 };

  // The file's bytes; fails (with the reason) when the mesh is inconsistent: an attribute array
  // whose length is neither 0 nor the vertex count, an index out of range or a partial triangle.
  static core::Result<std::vector<uint8_t>> encode(const core::Mesh& mesh);
  // Fails (with the reason) when the bytes are not a well-formed mesh file.
  static core::Result<std::shared_ptr<core::Mesh>> decode(std::span<const uint8_t> bytes);

  static core::Status writeFile(const std::filesystem::path& file, const core::Mesh& mesh);
  static core::Result<std::shared_ptr<core::Mesh>> readFile(const std::filesystem::path& file);

  // Makes kind "Mesh" load ".mesh" files through scene::Resources.
  static void registerLoader();
};

}  // namespace engine::render
