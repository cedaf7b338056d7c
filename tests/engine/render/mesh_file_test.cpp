// The binary mesh file: what is written reads back unchanged, and damaged or inconsistent data
// is refused with a reason instead of being read past its end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/mesh_file.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::core::Color;
using engine::core::Mesh;
using engine::core::Vector2;
using engine::core::Vector3;
using engine::render::MeshFile;

// Two triangles in two sub-meshes with every attribute set.
Mesh fullMesh() {
  Mesh m;
  // Four vertices make 3 the highest valid index; the tests below use 4 as the first one out of
  // range.
  m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0.5f}};
  m.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0.6f, -0.8f}};
  m.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  m.uv2 = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}};
  m.colors = {Color::white(), {0.5f, 0.25f, 0.125f, 1.0f}, {0, 0, 0, 0.5f}, {1, 0, 0, 1}};
  m.submeshes = {{0, 1, 2}, {0, 2, 3}};
  return m;
}

// A failed encode is recorded as a test failure and gives an empty buffer, so value() is not
// called on an error. The message after << is only evaluated when the expectation fails.
std::vector<uint8_t> encoded(const Mesh& m) {
  auto bytes = MeshFile::encode(m);
  EXPECT_TRUE(bytes) << bytes.error();
  return bytes ? bytes.value() : std::vector<uint8_t>{};
}

void expectSame(const Mesh& a, const Mesh& b) {
  EXPECT_EQ(a.vertices, b.vertices);
  EXPECT_EQ(a.normals, b.normals);
  EXPECT_EQ(a.uv, b.uv);
  EXPECT_EQ(a.uv2, b.uv2);
  // Asserted rather than expected, because the loop reads b.colors with the indices of a.colors.
  ASSERT_EQ(a.colors.size(), b.colors.size());
  for (size_t i = 0; i < a.colors.size(); ++i) {
    EXPECT_EQ(a.colors[i].r, b.colors[i].r);
    EXPECT_EQ(a.colors[i].a, b.colors[i].a);
  }
  EXPECT_EQ(a.submeshes, b.submeshes);
}

TEST(MeshFileTest, RoundTripsEveryAttributeAndOnlyThoseTheMeshHas) {
  Mesh full = fullMesh();
  Mesh bare = full;
  // Leaves positions and uv only. With 4 vertices and 6 indices that is 20 + 8 + 80 + 24 = 132
  // bytes, the size checked at the end. The empty mesh covers the other extreme, with no vertices
  // or sub-meshes.
  bare.normals.clear();
  bare.uv2.clear();
  bare.colors.clear();
  Mesh empty;
  for (const Mesh* m : {&full, &bare, &empty}) {
    std::vector<uint8_t> bytes = encoded(*m);
    auto back = MeshFile::decode(bytes);
    ASSERT_TRUE(back) << back.error();
    expectSame(*m, *back.value());
  }
  // The header announces exactly the data that follows: 20 + 4 per sub-mesh, 12 a position and
  // 8 a uv, 4 an index.
  EXPECT_EQ(encoded(bare).size(), 20u + 2 * 4 + 4 * (12 + 8) + 6 * 4);
}

TEST(MeshFileTest, WritesAndReadsFilesInNewFolders) {
  parking::testing::TempFolder folder;
  // The test does not create Meshes/Cars, so writeFile() has to make the folders itself.
  auto file = folder / "Meshes/Cars/test.mesh";
  auto written = MeshFile::writeFile(file, fullMesh());
  ASSERT_TRUE(written) << written.error();
  auto back = MeshFile::readFile(file);
  ASSERT_TRUE(back) << back.error();
  expectSame(fullMesh(), *back.value());
  auto missing = MeshFile::readFile(folder / "missing.mesh");
  EXPECT_FALSE(missing);
  // The error must name the file, so that a failed load can be traced to it.
  EXPECT_NE(missing.error().find("missing.mesh"), std::string::npos) << missing.error();
}

TEST(MeshFileTest, RefusesToEncodeInconsistentMeshes) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*spoil)(Mesh&);
  };
  const Case cases[] = {
      {"short normals", [](Mesh& m) { m.normals.pop_back(); }},
      {"long uv", [](Mesh& m) { m.uv.push_back({}); }},
      {"partial triangle", [](Mesh& m) { m.submeshes[1].push_back(0); }},
      {"missing vertex", [](Mesh& m) { m.submeshes[0][2] = 4; }},
  };
  for (const Case& c : cases) {
    // Starts from a fresh valid mesh for each case, so that only the one change can be the reason
    // for refusal.
    Mesh m = fullMesh();
    c.spoil(m);
    auto bytes = MeshFile::encode(m);
    EXPECT_FALSE(bytes) << c.what;
  }
}

// Overwrites four bytes in place and never grows the buffer, so at + 4 must lie within it. Copying
// bytes also works at offsets that are not aligned for the type.
void putU32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
void putF32(std::vector<uint8_t>& b, size_t at, float v) { std::memcpy(b.data() + at, &v, 4); }

TEST(MeshFileTest, RejectsDamagedFiles) {
  const std::vector<uint8_t> good = encoded(fullMesh());
  // Where the data starts: header, two index counts, then positions.
  const size_t data = 20 + 2 * 4;
  // Counted from the end: the six 4-byte indices come last, so the sizes of the attributes in
  // between need not be known here.
  const size_t indices = good.size() - 6 * 4;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Takes its own copy of the good bytes for each case, so the damages do not add up. The
  // parameter is generic because some of the lambdas capture offsets and each has its own type.
  auto with = [&](const char* what, auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    cases.push_back({what, std::move(b)});
  };
  with("empty", [](auto& b) { b.clear(); });
  with("cut in the header", [](auto& b) { b.resize(12); });
  // The 20-byte header is whole, but only 2 of the 8 bytes of index counts are left.
  with("cut in the index counts", [](auto& b) { b.resize(22); });
  with("cut in the data", [](auto& b) { b.pop_back(); });
  with("extra bytes", [](auto& b) { b.push_back(0); });
  with("wrong magic", [](auto& b) { b[0] = 'X'; });
  // The header fields patched from here on are the version at byte 4, flags at 8, vertex count at
  // 12 and sub-mesh count at 16. The first index count follows at 20.
  with("other version", [](auto& b) { putU32(b, 4, 2); });
  with("unknown flag", [](auto& b) { putU32(b, 8, 16 | 1); });
  // These bits are accepted ones, but together they no longer describe the attribute data that
  // follows.
  with("flags that disagree with the data", [](auto& b) { putU32(b, 8, 1 | 2 | 4); });
  // The largest 32-bit count: at 12 bytes a position the total no longer fits into 32 bits, and
  // the file must still be refused.
  with("vertex count too large", [](auto& b) { putU32(b, 12, 0xffffffffu); });
  with("more vertices than data", [](auto& b) { putU32(b, 12, 5); });
  with("too many sub-meshes", [](auto& b) { putU32(b, 16, 1000); });
  with("index count not whole triangles", [](auto& b) { putU32(b, 20, 4); });
  with("index past the vertices", [&](auto& b) { putU32(b, indices, 4); });
  with("position not finite", [&](auto& b) { putF32(b, data, std::numeric_limits<float>::quiet_NaN()); });
  // Byte data is the x of the first position, and data + 4 is its y.
  with("position infinite", [&](auto& b) { putF32(b, data + 4, std::numeric_limits<float>::infinity()); });
  for (const Case& c : cases) {
    EXPECT_FALSE(MeshFile::decode(c.bytes)) << c.what;
  }
  // The untouched bytes must decode, which shows that the refusals above come from the damage and
  // not from the starting data.
  auto back = MeshFile::decode(good);
  EXPECT_TRUE(back) << back.error();
}

}  // namespace
