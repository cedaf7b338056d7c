/*
 * Turns meshes into the bytes of a mesh file and back, and hooks the reading side into the
 * resource system. Encoding validates the mesh, works out the exact file size, then fills a buffer
 * of that size from front to back; decoding validates the header against the file's size, pulls
 * the arrays out in the same order, then checks the values. The cursor classes that copy the data
 * do no bounds checks, so those size checks have to come first. Inner functions report failure
 * through a string pointer, which the public methods turn into failed results.
 */
#include "engine/render/mesh_file.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/scene/resources.h"

namespace engine::render {
namespace {

constexpr char kMagic[4] = {'P', 'M', 'S', 'H'};
constexpr size_t kFixedHeader = 20;  // magic, version, flags, vertex count, sub-mesh count
constexpr uint32_t kKnownFlags = MeshFile::kNormals | MeshFile::kUv | MeshFile::kUv2 | MeshFile::kColors;

// Vertex arrays are copied as raw four-byte words, so these types must have no padding and the
// exact size that bytesPerVertex counts. Another member in one of them would shift everything
// after it in the file.
static_assert(sizeof(core::Vector3) == 12 && std::is_trivially_copyable_v<core::Vector3>);
static_assert(sizeof(core::Vector2) == 8 && std::is_trivially_copyable_v<core::Vector2>);
static_assert(sizeof(core::Color) == 16 && std::is_trivially_copyable_v<core::Color>);

// Returns false so that a check can report and leave in one statement. A null `error` is allowed
// and drops the text.
bool fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Every value of the format is four bytes wide: copy them and, on a big-endian machine, turn
// each one around.
void copyWords(void* dst, const void* src, size_t words) {
  // An empty array has no storage: memcpy must not be handed its null pointer, even for 0 bytes.
  if (words == 0) return;
  std::memcpy(dst, src, words * 4);
  // Reversing four bytes is its own inverse, so the same code serves writing and reading: the
  // value 20, stored as 14 00 00 00 in hex, becomes 00 00 00 14 in memory and back again.
  if constexpr (std::endian::native == std::endian::big) {
    auto* b = static_cast<uint8_t*>(dst);
    for (size_t i = 0; i < words; ++i, b += 4) {
      std::swap(b[0], b[3]);
      std::swap(b[1], b[2]);
    }
  }
}

// Fills a buffer that already has the file's exact size: the whole file is laid out once, with
// no growth of the buffer while it is written.
class Writer {
 public:
  explicit Writer(std::span<uint8_t> out) : out_(out) {}
  void bytes(const void* p, size_t n) {
    std::memcpy(out_.data() + at_, p, n);
    at_ += n;
  }
  void u32(uint32_t v) { words(&v, 1); }
  template <class T>
  void array(const std::vector<T>& v) {
    // The length is turned into words: ten Vector3 are 120 bytes, so 30 words. An empty array
    // writes nothing, which lets the encoder pass absent attributes without testing their flags.
    words(v.data(), v.size() * sizeof(T) / 4);
  }
  size_t written() const { return at_; }

 private:
  void words(const void* p, size_t n) {
    copyWords(out_.data() + at_, p, n);
    at_ += n * 4;
  }
  std::span<uint8_t> out_;
  size_t at_ = 0;
};

// A cursor over the file's bytes that moves on by what it reads. It never compares its position
// with the end, so a caller must know beforehand that the bytes are there; readHeader establishes
// that for the counts and the data.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint32_t u32() {
    uint32_t v = 0;
    copyWords(&v, bytes_.data() + at_, 1);
    at_ += 4;
    return v;
  }
  template <class T>
  void array(std::vector<T>& v, size_t count) {
    v.resize(count);
    copyWords(v.data(), bytes_.data() + at_, count * sizeof(T) / 4);
    at_ += count * sizeof(T);
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

// An attribute counts as present when its array is not empty, so a mesh without vertices that
// passes checkMesh gets no flags.
uint32_t flagsOf(const core::Mesh& m) {
  uint32_t f = 0;
  if (!m.normals.empty()) f |= MeshFile::kNormals;
  if (!m.uv.empty()) f |= MeshFile::kUv;
  if (!m.uv2.empty()) f |= MeshFile::kUv2;
  if (!m.colors.empty()) f |= MeshFile::kColors;
  return f;
}

// Positions are always stored, hence the start at 12; normals and uv bring it to 12 + 12 + 8 = 32.
// The 64-bit result keeps the callers' products with the vertex count from wrapping.
uint64_t bytesPerVertex(uint32_t flags) {
  uint64_t n = 12;
  if (flags & MeshFile::kNormals) n += 12;
  if (flags & MeshFile::kUv) n += 8;
  if (flags & MeshFile::kUv2) n += 8;
  if (flags & MeshFile::kColors) n += 16;
  return n;
}

// Encoding relies on this: once each attribute array is empty or as long as the vertices, flags
// and vertex count alone give the size of the vertex data. An empty sub-mesh passes, but in a mesh
// without vertices any index fails.
bool checkMesh(const core::Mesh& m, std::string* error) {
  size_t n = m.vertices.size();
  if (n > MeshFile::kMaxVertices) return fail(error, "too many vertices");
  if (m.submeshes.size() > MeshFile::kMaxSubmeshes) return fail(error, "too many sub-meshes");
  auto sized = [n](size_t count) { return count == 0 || count == n; };
  if (!sized(m.normals.size()) || !sized(m.uv.size()) || !sized(m.uv2.size()) || !sized(m.colors.size()))
    return fail(error, "an attribute array does not match the vertex count");
  for (size_t s = 0; s < m.submeshes.size(); ++s) {
    const auto& list = m.submeshes[s];
    if (list.size() % 3 != 0) return fail(error, "sub-mesh " + std::to_string(s) + " ends in a partial triangle");
    for (uint32_t i : list) {
      if (i >= n) return fail(error, "sub-mesh " + std::to_string(s) + " names a missing vertex");
    }
  }
  return true;
}

// Views the elements as a flat run of floats, so T must consist of four-byte floats only. An empty
// array passes.
template <class T>
bool allFinite(const std::vector<T>& v) {
  const auto* f = reinterpret_cast<const float*>(v.data());
  for (size_t i = 0, n = v.size() * sizeof(T) / 4; i < n; ++i) {
    if (!std::isfinite(f[i])) return false;
  }
  return true;
}

struct Header {
  uint32_t flags = 0;
  uint32_t vertexCount = 0;
  std::vector<uint32_t> indexCounts;
};

// Checks the header against the file's size before anything is allocated for the data.
bool readHeader(std::span<const uint8_t> bytes, Reader& r, Header& h, std::string* error) {
  if (bytes.size() < kFixedHeader) return fail(error, "too short for a mesh file");
  if (std::memcmp(bytes.data(), kMagic, 4) != 0) return fail(error, "not a mesh file");
  // The magic was compared above; this only moves the cursor past it.
  r.u32();
  uint32_t version = r.u32();
  if (version != MeshFile::kVersion) return fail(error, "unsupported version " + std::to_string(version));
  h.flags = r.u32();
  if (h.flags & ~kKnownFlags) return fail(error, "unknown flags");
  h.vertexCount = r.u32();
  if (h.vertexCount > MeshFile::kMaxVertices) return fail(error, "too many vertices");
  uint32_t submeshes = r.u32();
  if (submeshes > MeshFile::kMaxSubmeshes) return fail(error, "too many sub-meshes");
  uint64_t expected = kFixedHeader + uint64_t{4} * submeshes;
  // The index counts can be read only once the file is known to hold them: two sub-meshes need 20
  // + 8 = 28 bytes.
  if (bytes.size() < expected) return fail(error, "truncated header");
  uint64_t indices = 0;
  h.indexCounts.resize(submeshes);
  for (uint32_t& c : h.indexCounts) {
    c = r.u32();
    if (c % 3 != 0) return fail(error, "a sub-mesh ends in a partial triangle");
    indices += c;
  }
  // Four vertices with normals and uv and one sub-mesh of six indices give 24 + 32 * 4 + 4 * 6 =
  // 176 bytes. The sums are 64-bit, so huge index counts cannot wrap round to a size that happens
  // to match.
  expected += bytesPerVertex(h.flags) * h.vertexCount + 4 * indices;
  if (bytes.size() != expected) {
    return fail(error, bytes.size() < expected ? "truncated data" : "extra bytes after the data");
  }
  return true;
}

// Runs after the arrays are filled, since it looks at the values themselves; partial triangles
// were already refused in readHeader.
bool checkData(const core::Mesh& m, std::string* error) {
  if (!allFinite(m.vertices) || !allFinite(m.normals) || !allFinite(m.uv) || !allFinite(m.uv2) ||
      !allFinite(m.colors)) {
    return fail(error, "a number is not finite");
  }
  uint32_t n = static_cast<uint32_t>(m.vertices.size());
  for (const auto& list : m.submeshes) {
    for (uint32_t i : list) {
      if (i >= n) return fail(error, "an index names a missing vertex");
    }
  }
  return true;
}

scene::Resources::LoadResult loadMesh(const std::filesystem::path& file, const std::string& path) {
  auto mesh = MeshFile::readFile(file);
  if (!mesh) return scene::Resources::LoadResult::failure("Mesh '" + path + "' cannot be read: " + mesh.error());
  return std::shared_ptr<core::Asset>(mesh.value());
}

bool encodeInto(const core::Mesh& mesh, std::vector<uint8_t>& out, std::string* error) {
  if (!checkMesh(mesh, error)) return false;
  const uint32_t flags = flagsOf(mesh);
  uint64_t indices = 0;
  for (const auto& list : mesh.submeshes) indices += list.size();
  const uint64_t size = kFixedHeader + uint64_t{4} * mesh.submeshes.size() +
                        bytesPerVertex(flags) * mesh.vertices.size() + 4 * indices;
  // The writer keeps a span over this storage, so `out` must not be resized while it is in use.
  out.assign(static_cast<size_t>(size), 0);
  Writer w(out);
  w.bytes(kMagic, 4);
  w.u32(MeshFile::kVersion);
  w.u32(flags);
  w.u32(static_cast<uint32_t>(mesh.vertices.size()));
  w.u32(static_cast<uint32_t>(mesh.submeshes.size()));
  for (const auto& list : mesh.submeshes) w.u32(static_cast<uint32_t>(list.size()));
  w.array(mesh.vertices);
  w.array(mesh.normals);
  w.array(mesh.uv);
  w.array(mesh.uv2);
  w.array(mesh.colors);
  for (const auto& list : mesh.submeshes) w.array(list);
  // Ties the size sum to the sequence of writes. The test comes after the writes, so a new field
  // has to be added to the sum as well as written.
  if (w.written() != out.size()) return fail(error, "the written size does not match the layout");
  return true;
}

// The arrays must be read in the order encodeInto writes them, because nothing in the data marks
// where one ends. Returns null with the reason in `error`; a mesh whose values fail checkData is
// dropped, not handed out in part.
std::shared_ptr<core::Mesh> decodeFrom(std::span<const uint8_t> bytes, std::string* error) {
  Reader r(bytes);
  Header h;
  if (!readHeader(bytes, r, h, error)) return nullptr;
  auto mesh = std::make_shared<core::Mesh>();
  size_t n = h.vertexCount;
  r.array(mesh->vertices, n);
  if (h.flags & MeshFile::kNormals) r.array(mesh->normals, n);
  if (h.flags & MeshFile::kUv) r.array(mesh->uv, n);
  if (h.flags & MeshFile::kUv2) r.array(mesh->uv2, n);
  if (h.flags & MeshFile::kColors) r.array(mesh->colors, n);
  mesh->submeshes.resize(h.indexCounts.size());
  for (size_t s = 0; s < h.indexCounts.size(); ++s) r.array(mesh->submeshes[s], h.indexCounts[s]);
  if (!checkData(*mesh, error)) return nullptr;
  return mesh;
}

}  // namespace

core::Result<std::vector<uint8_t>> MeshFile::encode(const core::Mesh& mesh) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!encodeInto(mesh, bytes, &error)) return core::Result<std::vector<uint8_t>>::failure(error);
  return bytes;
}

core::Result<std::shared_ptr<core::Mesh>> MeshFile::decode(std::span<const uint8_t> bytes) {
  std::string error;
  std::shared_ptr<core::Mesh> mesh = decodeFrom(bytes, &error);
  if (!mesh) return core::Result<std::shared_ptr<core::Mesh>>::failure(error);
  return mesh;
}

// The mesh is encoded before the disk is touched, so an invalid one creates neither folder nor
// file. A bare file name has no parent path and needs no folder.
core::Status MeshFile::writeFile(const std::filesystem::path& file, const core::Mesh& mesh) {
  auto bytes = encode(mesh);
  if (!bytes) return core::Status::failure(bytes.error());
  if (file.has_parent_path()) {
    auto folder = platform::ensureFolder(file.parent_path());
    if (!folder) return folder;
  }
  return platform::writeFileAtomic(file, bytes.value());
}

core::Result<std::shared_ptr<core::Mesh>> MeshFile::readFile(const std::filesystem::path& file) {
  auto bytes = platform::readFileBytes(file);
  if (!bytes) return core::Result<std::shared_ptr<core::Mesh>>::failure(bytes.error());
  return decode(bytes.value());
}

void MeshFile::registerLoader() { scene::Resources::registerLoader(core::Mesh::kAssetKind, {".mesh"}, loadMesh); }

}  // namespace engine::render
