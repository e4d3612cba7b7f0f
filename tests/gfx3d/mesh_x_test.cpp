// The DirectX ".x" readers: header, text encoding, binary token loop and object readers.
#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "mesh_fixture.h"
#include "testdata/mesh_files.h"

namespace mesh_x_test {

namespace {

using gh2test::MeshTest;
using testdata::TestMesh;
using testdata::XWriter;

// Two triangles that share the edge from corner 0 to corner 2. The z values 1, 3 and -2 tell a
// mirrored mesh from an unmirrored one. The v values 0.25, 0 and 1 tell v from 1 − v, which vertex
// 3 cannot do because 1 − 0.5 is 0.5 again.
TestMesh tetra() {
  TestMesh m;
  m.positions = {{0, 0, 0}, {2, 0, 1}, {0, 2, 3}, {1, 1, -2}};
  m.uvs = {{0, 0.25f}, {1, 0}, {0, 1}, {0.5f, 0.5f}};
  m.faces = {{0, 1, 2}, {0, 2, 3}};
  return m;
}

std::vector<std::array<float, 3>> positions(const CMesh3D& m) {
  std::vector<std::array<float, 3>> out;
  for (int i = 0; i < m.vertexCount; ++i) out.push_back({m.vertices[i].x, m.vertices[i].y, m.vertices[i].z});
  return out;
}

std::vector<int> indices(const CMesh3D& m) { return {m.indices, m.indices + m.indexCount}; }

// One mesh goes through the text reader and two binary encodings. Vertex 1 has z = 1, which
// becomes -1 from text and stays 1 from binary. Vertex 0 has v = 0.25, which ends as 0.25 from
// text and as 0.75 from binary.
TEST_F(MeshTest, TextPositionsAreMirroredBinaryOnesNotAndTextTextureCoordinatesEndAsWritten) {
  const TestMesh t = tetra();
  write("text.x", testdata::x_text(t));
  write("bin.x", XWriter().mesh(t).bytes);
  write("double.x", XWriter("bin ", "0064").mesh(t).bytes);
  auto text = mesh("text.x", -1);
  auto bin = mesh("bin.x", -1);
  auto dbl = mesh("double.x", -1);
  ASSERT_EQ(text->vertexCount, 4);
  ASSERT_EQ(bin->vertexCount, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(text->vertices[i].z, -t.positions[i][2]) << i;
    EXPECT_EQ(bin->vertices[i].z, t.positions[i][2]) << i;
    EXPECT_EQ(text->vertices[i].tv, t.uvs[i][1]) << i;
    EXPECT_EQ(bin->vertices[i].tv, 1 - t.uvs[i][1]) << i;
  }
  // Exact comparison is possible although one file is marked "0064", because these small whole
  // coordinates have an exact value in either float width.
  EXPECT_EQ(positions(*dbl), positions(*bin));
  EXPECT_EQ(indices(*text), (std::vector<int>{0, 1, 2, 0, 2, 3}));
  // Mirroring z leaves the corner order alone, so both readers must return the same index list.
  EXPECT_EQ(indices(*bin), indices(*text));
}

// A face is split as a fan around its first corner: {0, 1, 2, 3} gives 0 1 2 and 0 2 3, and {3, 2,
// 1} stays one triangle, so 2 + 1 = 3.
TEST_F(MeshTest, ABinaryFaceOfKCornersGivesKMinusTwoTriangles) {
  TestMesh t = tetra();
  t.faces = {{0, 1, 2, 3}, {3, 2, 1}};
  write("fan.x", XWriter().mesh(t).bytes);
  auto m = mesh("fan.x", -1);
  EXPECT_EQ(m->triangleCount, 3);
  EXPECT_EQ(indices(*m), (std::vector<int>{0, 1, 2, 0, 2, 3, 3, 2, 1}));
}

TEST_F(MeshTest, ASecondBinaryMeshObjectOfTheFirstKeyframeIsTracedNotRead) {
  TestMesh other = tetra();
  // The second mesh differs in vertex 0, so a reader that let it replace the first would leave x =
  // 9 there.
  other.positions[0] = {9, 9, 9};
  write("two.x", XWriter().mesh(tetra()).mesh(other).bytes);
  auto m = mesh("two.x", -1);
  EXPECT_EQ(m->vertices[0].x, 0);
  // Twelve reals are the four vertices of the second mesh times three coordinates. Finding
  // 9.000000 as well shows that its values reached the trace.
  EXPECT_TRUE(traced("TOKEN_REALNUM_LIST 12"));
  EXPECT_TRUE(traced("9.000000"));
}

TEST_F(MeshTest, BinaryMaterialsAndFaceMaterialsAreReadWhenTheFaceCountsAgree) {
  TestMesh t = tetra();
  t.materials = {{{1, 0, 0, 1}, 5, {0.5f, 0.5f, 0.5f}, {0, 0, 1}}, {}};
  // The mesh has two triangles, so a list of two indices is accepted and a list of three is
  // refused. A refused list leaves faceMaterials null but does not cost the mesh its materials.
  const struct {
    const char* what;
    std::vector<uint32_t> faceMaterials;
    bool kept;
  } cases[] = {{"one index per triangle", {1, 0}, true}, {"a count that differs", {1, 0, 1}, false}};
  for (const auto& c : cases) {
    t.faceMaterials = c.faceMaterials;
    write("mat.x", XWriter().mesh(t).bytes);
    // Both rounds write the same file name. The flag asks for a fresh read, since a mesh
    // remembered from the first round would hide the second list.
    runFlags |= RF_RELOAD_MODELS;
    auto m = mesh("mat.x", -1);
    EXPECT_EQ(m->materialCount, 2) << c.what;
    EXPECT_EQ(m->materialCursor, 2) << c.what;
    ASSERT_NE(m->materials[0], nullptr) << c.what;
    EXPECT_EQ(m->materials[0]->diffuse.r, 1) << c.what;
    EXPECT_EQ(m->materials[0]->power, 5) << c.what;
    EXPECT_EQ(m->materials[0]->specular.g, 0.5f) << c.what;
    EXPECT_EQ(m->materials[0]->emissive.b, 1) << c.what;
    EXPECT_EQ(m->materials[0]->ambient.r, 0) << c.what;
    // The Direct3D material structure takes 80 bytes: the size field of 4, four colours of 16, and
    // power, texture handle and ramp size of 4 each.
    EXPECT_EQ(m->materials[0]->size, 80u) << c.what;
    ASSERT_EQ(m->faceMaterials != nullptr, c.kept) << c.what;
    if (c.kept) {
      EXPECT_EQ(m->faceMaterials[0], 1) << c.what;
    }
  }
}

TEST_F(MeshTest, MaterialsComeBackFromTheCacheAndLaterKeyframesSkipMaterialsAndTextureCoordinates) {
  TestMesh t = tetra();
  t.materials = {{{0.5f, 0, 0, 1}, 2, {}, {}}};
  t.faceMaterials = {0, 0};
  write("a.x", XWriter().mesh(t).bytes);
  write("b.x", XWriter().mesh(t).bytes);
  mesh("a.x", -1);
  // The first load reads the file and its result is dropped; this second one must still have its
  // material, although the reload flag is not set here.
  auto cached = mesh("a.x", -1);
  ASSERT_EQ(cached->materialCursor, 1);
  EXPECT_EQ(cached->materials[0]->diffuse.r, 0.5f);

  auto m = mesh("a.x", -1);
  // Loading into an existing mesh appends a keyframe. The material cursor must stay at 1, because
  // the second file holds a material too and would otherwise raise it to 2.
  load(*m, "b.x", -1);
  ASSERT_EQ(m->keyframeCount, 2);
  EXPECT_EQ(m->materialCursor, 1);
  // Vertex 1 is written with u = 1 and v = 0. A tu of 0 shows that the coordinates were skipped;
  // tv is 1 either way, since a v of 0 turns into 1 − 0.
  EXPECT_EQ(m->keyVertices[1][1].tu, 0);
  EXPECT_EQ(m->keyVertices[1][1].tv, 1);
  EXPECT_EQ(m->keyVertices[0][1].tu, 1);
}

TEST_F(MeshTest, TheHeaderPicksTheEncodingAndKeepsItsWords) {
  const TestMesh t = tetra();
  // The "cmp " word takes the place of the float size, which then follows as a fifth word. The
  // body is copied from an ordinary binary file after its 16 header bytes, so the tokens
  // themselves are plain.
  XWriter compressed("bin ", "cmp ");
  compressed.bytes.insert(compressed.bytes.end(), {'0', '0', '3', '2'});
  const std::vector<uint8_t> bin = XWriter().mesh(t).bytes;
  compressed.bytes.insert(compressed.bytes.end(), bin.begin() + 16, bin.end());
  write("cmp.x", compressed.bytes);
  write("other.x", XWriter("zip ").mesh(t).bytes);

  auto c = mesh("cmp.x", -1);
  EXPECT_EQ(c->vertexCount, 4);
  // The mesh stores the float size in word 3 and the compression in word 4, the reverse of their
  // order in the file. Words are little-endian, so '0' (0x30) is the lowest byte.
  EXPECT_EQ(c->xHeader[3], 0x32333030u);  // "0032"
  EXPECT_EQ(c->xHeader[4], 0x00706D63u);  // "cmp" with its fourth character cleared
  auto o = mesh("other.x", -1);
  // An encoding word that is not known still counts as a keyframe, but it leaves the mesh without
  // vertices.
  EXPECT_EQ(o->keyframeCount, 1);
  EXPECT_EQ(o->vertexCount, 0);
  EXPECT_EQ(read("other.tmp"), std::vector<uint8_t>(16, 0));
}

TEST_F(MeshTest, BinaryLimitsAreKept) {
  XWriter many;
  many.name("Mesh").open().integers({3}).reals({0, 0, 0, 1, 0, 0, 0, 1, 0}).integers({1, 3, 0, 1, 2});
  // The list announces 40 materials, one face index and index 0, and 31 material objects follow.
  // Count and cursor must both stop at kMeshMaterials, and the triangle read before them must
  // survive.
  many.name("MeshMaterialList").open().integers({40, 1, 0});
  // Eleven reals make one material: four for the diffuse colour, one for power, three for specular
  // and three for emissive.
  for (int i = 0; i < 31; ++i) many.name("Material").open().reals({1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}).close();
  many.close().close();
  write("many.x", many.bytes);
  auto m = mesh("many.x", -1);
  EXPECT_EQ(m->materialCursor, kMeshMaterials);
  EXPECT_EQ(m->materialCount, kMeshMaterials);
  EXPECT_EQ(m->triangleCount, 1);

  const struct {
    const char* file;
    XWriter x;
  } empty[] = {
      {"corner.x",
       XWriter().name("Mesh").open().integers({3}).reals({0, 0, 0, 1, 0, 0, 0, 1, 0}).integers({1, 3, 0, 1, 3})},
      {"huge.x", XWriter().name("Mesh").open().integers({70000}).reals({0, 0, 0})},
  };
  // Corner 3 does not exist among vertices 0 to 2, and 70000 vertices are more than a 16-bit index
  // can reach. Either mistake empties the whole mesh instead of leaving a part of it.
  for (const auto& c : empty) {
    write(c.file, c.x.bytes);
    auto e = mesh(c.file, -1);
    EXPECT_EQ(e->vertexCount, 0) << c.file;
    EXPECT_EQ(e->indexCount, 0) << c.file;
  }
}

TEST_F(MeshTest, HostileBinaryFilesEndCleanly) {
  TestMesh t = tetra();
  t.materials = {{}};
  t.faceMaterials = {0, 0};
  const std::vector<uint8_t> good = XWriter().mesh(t).bytes;
  // Every truncation of a good file, and lists that claim more than the file holds.
  for (size_t n = 0; n < good.size(); n += 3) {
    // The length grows in steps of three bytes, so cuts fall inside header words, counts and
    // floats as well as between them. A very short file may end with no keyframe, hence at most 1.
    write("cut.x", std::vector<uint8_t>(good.begin(), good.begin() + n));
    runFlags |= RF_RELOAD_MODELS;
    auto m = mesh("cut.x", -1);
    EXPECT_LE(m->keyframeCount, 1) << n;
  }
  // The lists claim a billion entries while holding a few, then a face count of two billion, then
  // a corner count of 4000000000, which no signed 32-bit integer can hold. The last entry has
  // stray tokens before nested names that are never closed.
  const XWriter hostile[] = {
      XWriter().name("Mesh").open().integers({3}).integers_counted(1000000000, {0, 0, 0}),
      XWriter()
          .name("Mesh")
          .open()
          .integers({3})
          .reals({0, 0, 0, 1, 0, 0, 0, 1, 0})
          .integers_counted(1000000000, {1, 3, 0, 1}),
      XWriter().name("Mesh").open().integers({3}).reals({0, 0, 0, 1, 0, 0, 0, 1, 0}).integers({2000000000, 3, 0, 1, 2}),
      XWriter()
          .name("Mesh")
          .open()
          .integers({3})
          .reals({0, 0, 0, 1, 0, 0, 0, 1, 0})
          .integers({1, 4000000000u, 0, 1, 2}),
      XWriter().name("MeshMaterialList").open().integers_counted(1000000000, {1, 5}),
      XWriter().token(11).token(11).name("Mesh").name("Mesh").name("Mesh").open(),
  };
  for (const XWriter& x : hostile) {
    write("hostile.x", x.bytes);
    runFlags |= RF_RELOAD_MODELS;
    auto m = mesh("hostile.x", -1);
    EXPECT_EQ(m->keyframeCount, 1);
  }
  // A reader that called itself for each name would go 100000 calls deep here and exhaust the
  // stack.
  XWriter deep;
  for (int i = 0; i < 100000; ++i) deep.name("Mesh");
  write("deep.x", deep.bytes);
  EXPECT_EQ(mesh("deep.x", -1)->vertexCount, 0);
}

}  // namespace
}  // namespace mesh_x_test
