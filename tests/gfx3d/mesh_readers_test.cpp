// The text readers (".asc", ".obj") and the finishing step that every reader ends with.
#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "mesh_fixture.h"
#include "testdata/mesh_files.h"

namespace {

using gh2test::MeshTest;
using testdata::TestMesh;

// Compared exactly, without a tolerance. The tests use values such as 0.25 and 0.5, which floats
// hold without rounding.
struct Uv {
  float u, v;
  bool operator==(const Uv&) const = default;
};

// Gathers the coordinates as the finished mesh holds them, so v is already flipped to 1 - v.
std::vector<Uv> uvs(const CMesh3D& m) {
  std::vector<Uv> out;
  for (int i = 0; i < m.vertexCount; ++i) out.push_back({m.vertices[i].tu, m.vertices[i].tv});
  return out;
}

// Widens the 16-bit indices to int so that they compare with plain lists.
std::vector<int> indices(const CMesh3D& m) { return {m.indices, m.indices + m.indexCount}; }

TEST_F(MeshTest, AnAscModelGivesItsPositionsMirroredItsFacesAndFlippedTextureCoordinates) {
  TestMesh t = testdata::one_triangle();
  t.positions = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  t.uvs = {{0.25f, 0.5f}, {1, 0}, {0, 1}};
  t.faces = {{2, 1, 0}};
  write("m.asc", testdata::asc_text(t));
  // A scale of -1 divides by 1 and does not centre, so the numbers of the file stay readable in
  // the result. Only z changes its sign.
  auto m = mesh("m.asc", -1);
  ASSERT_EQ(m->vertexCount, 3);
  EXPECT_EQ(m->vertices[1].x, 4);
  EXPECT_EQ(m->vertices[1].y, 5);
  EXPECT_EQ(m->vertices[1].z, -6);
  // The flip turns v = 0.5, 0, 1 into 0.5, 1, 0, while u stays.
  EXPECT_EQ(uvs(*m), (std::vector<Uv>{{0.25f, 0.5f}, {1, 1}, {0, 0}}));
  // Mirroring z does not reverse the corner order of a face.
  EXPECT_EQ(indices(*m), (std::vector<int>{2, 1, 0}));
}

TEST_F(MeshTest, AscLinesMissingAValueKeepThePreviousLinesAndOutOfRangeNumbersArePassedOver) {
  // Vertex 7 and face 5 lie beyond the declared counts and are not stored, but the values read
  // from them remain as the previous ones for the next line. Vertex 1 therefore takes y and z from
  // vertex 7, and face 1 takes b = c = 2 from face 5.
  write("m.asc",
        "Tri-mesh, Vertices: 3     Faces: 2\n"
        "Vertex list:\n"
        "Vertex 0:  X:1 Y:2 Z:3 U:0.5 V:0.5\n"
        "Vertex 7:  X:9 Y:9 Z:9\n"
        "Vertex 1:  X:4\n"      // y, z, u, v as the line before
        "Vertex 2:  Q:0 Y:7\n"  // no "X:": nothing is sought, all as before
        "Face list:\n"
        "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\n"
        "Material:\"Stone\"\n"
        "Smoothing:  1\n"
        "Face 5:    A:2 B:2 C:2\n"
        "Face 1:    A:1\n");  // b and c as the line before, though that one was passed over
  auto m = mesh("m.asc", -1);
  ASSERT_EQ(m->vertexCount, 3);
  EXPECT_EQ(m->vertices[1].x, 4);
  // The 9 comes from the line of vertex 7; the line of vertex 0 would have given 2.
  EXPECT_EQ(m->vertices[1].y, 9);
  // Vertex 2 repeats x = 4 from vertex 1, and its "Y:7" is not read because the line has no "X:"
  // before it.
  EXPECT_EQ(m->vertices[2].x, 4);
  EXPECT_EQ(m->vertices[2].z, -9);
  EXPECT_EQ(indices(*m), (std::vector<int>{0, 1, 2, 1, 2, 2}));
}

// Vertices are numbered in the order in which new pairs of position and texture number appear. In
// the second case 1/2 is a new pair and becomes vertex 3, while 2/2 and 3/3 are found again as 1
// and 2. A face that is passed over makes no vertices, so in the last case vertex 0 is position 3.
TEST_F(MeshTest, ObjCornersShareAVertexOnlyWhenPositionAndTextureNumberAgree) {
  const struct {
    const char* what;
    const char* faces;
    std::vector<int> indices;
    std::vector<Uv> uvs;  // finished: v flipped
  } cases[] = {
      {"a four-corner face gives one triangle of its first three corners",
       "f 1/1 2/2 3/3 4/4\n",
       {0, 1, 2},
       {{0, 1}, {1, 1}, {0, 0}}},
      {"one position with two texture numbers gives two vertices",
       "f 1/1 2/2 3/3\nf 1/2 2/2 3/3\n",
       {0, 1, 2, 3, 1, 2},
       {{0, 1}, {1, 1}, {0, 0}, {1, 1}}},
      {"a corner without a texture number ends at (0, 1)", "f 1 2 3\n", {0, 1, 2}, {{0, 1}, {0, 1}, {0, 1}}},
      {"an empty texture field is texture number 0", "f 1/ 2/2/1 3/\n", {0, 1, 2}, {{0, 1}, {1, 1}, {0, 1}}},
      {"a face of two corners is passed over", "f 1/1 2/2\nf 3/3 2/2 1/1\n", {0, 1, 2}, {{0, 0}, {1, 1}, {0, 1}}},
  };
  for (const auto& c : cases) {
    // The cases share four positions and three texture coordinates, which are (0, 1), (1, 1) and
    // (0, 0) once v is flipped.
    write("m.obj", std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\n") + c.faces);
    // Every case uses the same file name. Without the bit, the second case would load the cache
    // that the first one left behind.
    runFlags |= RF_RELOAD_MODELS;
    auto m = mesh("m.obj", -1);
    EXPECT_EQ(indices(*m), c.indices) << c.what;
    EXPECT_EQ(uvs(*m), c.uvs) << c.what;
  }
}

TEST_F(MeshTest, ObjPositionsMirrorZAndMissingNumbersAreZero) {
  // Runs of spaces count as one separator. The second position has only x, and the texture
  // coordinate only u; its missing v of 0 becomes 1 after the flip.
  write("m.obj", "v 1   2    3\nv 4\nv 0 1 0\nvt 0.5\nf 1/1 2/1 3/1\n");
  auto m = mesh("m.obj", -1);
  ASSERT_EQ(m->vertexCount, 3);
  EXPECT_EQ(m->vertices[0].z, -3);
  EXPECT_EQ(m->vertices[1].y, 0);
  // The mirrored zero may be -0, which compares equal to 0.
  EXPECT_EQ(m->vertices[1].z, 0);
  EXPECT_EQ(uvs(*m)[0], (Uv{0.5f, 1}));
}

TEST_F(MeshTest, ModelsNamingNoVertexOrBeyondTheLimitsLoadEmpty) {
  std::string manyPositions;
  // The loop makes 10001 lines. The face added later names only valid positions, so the number of
  // positions alone makes that model fail.
  for (int i = 0; i <= 10000; ++i) manyPositions += "v 1 1 1\n";
  const struct {
    const char* file;
    std::string text;
  } cases[] = {
      {"zero.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n"},
      {"far.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999\n"},
      {"negative.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -3\n"},
      {"texture.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/2 3/1\n"},
      {"scratch.obj", manyPositions + "f 1 2 3\n"},
      {"corner.asc", "Tri-mesh, Vertices: 3 Faces: 1\nVertex 0: X:1\nFace list:\nFace 0: A:0 B:1 C:3\n"},
      {"huge.asc", "Tri-mesh, Vertices: 70000 Faces: 1\nVertex 0: X:1\nFace 0: A:0 B:1 C:2\n"},
      {"faces.asc", "Tri-mesh, Vertices: 3 Faces: 1000000000\nVertex 0: X:1\nFace 0: A:0 B:1 C:2\n"},
  };
  // Each case has its own file name, so no case can pick up the cache of another.
  for (const auto& c : cases) {
    write(c.file, c.text);
    auto m = mesh(c.file, 1);
    // The load still counts as a keyframe, only an empty one, unlike that of a missing file, which
    // adds none.
    EXPECT_EQ(m->keyframeCount, 1) << c.file;
    EXPECT_EQ(m->vertexCount, 0) << c.file;
    EXPECT_EQ(m->indexCount, 0) << c.file;
    EXPECT_EQ(m->vertices, nullptr) << c.file;
  }
}

// FinishGeometry on vertices set directly.
class FinishGeometry : public MeshTest {
 protected:
  // Fills the mesh by hand, without a reader or a cache, so that only FinishGeometry is tested.
  // The indices must come in threes, or be empty when only positions matter.
  void set(std::vector<std::array<float, 3>> p, std::vector<uint16_t> i) {
    m.vertexCount = static_cast<int32_t>(p.size());
    m.indexCount = static_cast<int32_t>(i.size());
    m.triangleCount = m.indexCount / 3;
    m.vertices = m.AllocVertices(m.vertexCount);
    m.indices = m.AllocIndices(m.indexCount);
    for (size_t k = 0; k < p.size(); ++k)
      m.vertices[k].x = p[k][0], m.vertices[k].y = p[k][1], m.vertices[k].z = p[k][2];
    std::copy(i.begin(), i.end(), m.indices);
  }
  std::array<float, 3> pos(int k) const { return {m.vertices[k].x, m.vertices[k].y, m.vertices[k].z}; }
  std::array<float, 3> normal(int k) const { return {m.vertices[k].nx, m.vertices[k].ny, m.vertices[k].nz}; }
  CMesh3D m{nullptr, nullptr, 0};
};

// The first case has x from 2 to 4 and y from 1 to 3, but with the origin the box is 0..4 by 0..3.
// Its centre is (2, 1.5), so (2, 1) becomes (0, -0.5). A scale of 0 fits the model: in the last
// case the extents are 1, 2 and 4, so all is divided by 4, x and z are centred, and y runs from
// 0.5 - 2 / 4 = 0 up to 0.5.
TEST_F(FinishGeometry, TheBoxAlwaysHoldsTheOriginAndTheScaleFitsCentresOrOnlyDivides) {
  const struct {
    const char* what;
    float scale;
    std::vector<std::array<float, 3>> in;
    std::vector<std::array<float, 3>> out;
  } cases[] = {
      {"positive side centres on 0..max", 1, {{2, 1, 0}, {4, 3, 0}}, {{0, -0.5f, 0}, {2, 1.5f, 0}}},
      {"a positive scale divides after centring", 2, {{-4, 0, 2}, {4, 0, 2}}, {{-2, 0, 0.5f}, {2, 0, 0.5f}}},
      {"a negative scale divides without centring", -2, {{2, 4, 6}, {8, 4, 2}}, {{1, 2, 3}, {4, 2, 1}}},
      {"a fitted flat model has its top at +0.5 and its bottom at 0.5 - dy / e",
       0,
       {{0, 0, 0}, {4, 1, 0}},
       {{-0.5f, 0.25f, 0}, {0.5f, 0.5f, 0}}},
      {"fitting divides by the deepest extent", 0, {{0, 0, 0}, {1, 2, 4}}, {{-0.125f, 0, -0.5f}, {0.125f, 0.5f, 0.5f}}},
  };
  for (const auto& c : cases) {
    set(c.in, {});
    // No mirroring of z is expected here, as that belongs to the readers.
    m.FinishGeometry(c.scale);
    for (size_t k = 0; k < c.out.size(); ++k) EXPECT_EQ(pos(static_cast<int>(k)), c.out[k]) << c.what << " " << k;
  }
}

TEST_F(FinishGeometry, NormalsWeighFacesByAreaAndADegenerateTriangleAddsNothing) {
  // Vertex 0 is shared by a small face of normal +z and a large face of normal +x.
  set({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -3}, {0, 3, 0}, {5, 5, 5}, {1, 0, 0}},
      {0, 1, 2, 0, 3, 4, 6, 6, 1, 1, 1, 1});
  // Set after the arrays exist, to show that this step also does the flip: 1 - 0.25 = 0.75.
  m.vertices[2].tv = 0.25f;
  m.FinishGeometry(-1);
  // The edge products are (0, 0, 1) for the small face and (9, 0, 0) for the large one. Their sum
  // (9, 0, 1) has a length of about 9.06, so the normal is about (0.994, 0, 0.11). Equal weights
  // would give about 0.71 for both.
  const auto n0 = normal(0);
  EXPECT_GT(n0[0], 0.99f) << "the large face dominates";
  EXPECT_GT(n0[2], 0.0f);
  // Vertex 1 also belongs to both degenerate triangles, whose edge product is zero. They must
  // neither tilt its normal nor turn it into a NaN.
  EXPECT_EQ(normal(1), (std::array<float, 3>{0, 0, 1})) << "degenerate triangles add nothing";
  EXPECT_EQ(normal(5), (std::array<float, 3>{0, 0, 0})) << "a vertex of no triangle keeps its start";
  EXPECT_EQ(m.vertices[2].tv, 0.75f);
}

}  // namespace
