/*
 * Checks how meshes are loaded from model files, cached and gathered into keyframes. A load takes
 * the finished geometry from the ".tmp" file beside the model if that file is valid and the reload
 * bit is clear; otherwise it reads the model and writes the cache anew. The tests build cache
 * files byte by byte, put them in place of the real one, and look at both the mesh and the
 * rewritten file. Others load several models into one mesh and check which arrays are shared,
 * which are copies and which loads are refused. The last ones cover centring, the global model
 * table and the naming of cache files.
 */
#include "gfx3d/mesh.h"

#include <bit>

#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "gfx3d/models.h"
#include "mesh_fixture.h"
#include "platform/sys/byte_order.h"
#include "testdata/mesh_files.h"
#include "testdata/texture_files.h"

namespace {

using gh2test::MeshTest;
using testdata::obj_text;
using testdata::TestMesh;

// Builds a cache file in memory, little-endian on any machine. Each method returns the object, so
// that calls can be chained in file order.
struct CacheBytes {
  std::vector<uint8_t> bytes;
  CacheBytes& u32(uint32_t v) {
    bytes.resize(bytes.size() + 4);
    // The address is taken after the resize, since growing the vector may move its bytes.
    write_le32(bytes.data() + bytes.size() - 4, v);
    return *this;
  }
  CacheBytes& u16(uint16_t v) {
    bytes.resize(bytes.size() + 2);
    write_le16(bytes.data() + bytes.size() - 2, v);
    return *this;
  }
  CacheBytes& f32(std::initializer_list<float> values) {
    // Written by bit pattern, so that -0.0 keeps its sign bit.
    for (float v : values) u32(std::bit_cast<uint32_t>(v));
    return *this;
  }
};

// A triangle of side 2 in the z = 0 plane with texture co-ordinates.
TestMesh big_triangle() {
  TestMesh m = testdata::one_triangle();
  // A side of 2 puts the centre at 1, so the centred corners are exactly -1 and 1.
  m.positions = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
  return m;
}

// Its cache as written with scale 1: centred on the box 0..2, z mirrored (-0), v flipped, normal +z.
std::vector<uint8_t> big_triangle_cache() {
  CacheBytes c;
  // The header holds the numbers of vertices, indices, triangles and materials. Three vertices of
  // 32 bytes and three 2-byte indices follow, which makes 16 + 96 + 6 = 118 bytes.
  c.u32(3).u32(3).u32(1).u32(0);
  // The order is position, normal, texture coordinates. The sign of -0.0 matters because the file
  // is compared byte by byte.
  c.f32({-1, -1, -0.0f, 0, 0, 1, 0, 1});
  c.f32({1, -1, -0.0f, 0, 0, 1, 1, 1});
  c.f32({-1, 1, -0.0f, 0, 0, 1, 0, 0});
  c.u16(0).u16(1).u16(2);
  return c.bytes;
}

std::vector<float> positions(const CMesh3D::D3DVERTEX* v, int n) {
  std::vector<float> out;
  for (int i = 0; i < n; ++i) out.insert(out.end(), {v[i].x, v[i].y, v[i].z});
  return out;
}

TEST_F(MeshTest, AMeshWithoutAModelHasNoKeyframeAndTheDrawingDefaults) {
  CMesh3D m(nullptr, nullptr, 0);
  EXPECT_EQ(m.keyframeCount, 0);
  EXPECT_EQ(m.vertices, nullptr);
  EXPECT_EQ(m.flags, F_Alpha | F_CW | F_Zbuff | F_Orto);
  EXPECT_EQ(m.nextFrame, 1);
  EXPECT_EQ(m.colour, 0xFFFFFFFFu);
  EXPECT_EQ(m.frameTime, 50);
  EXPECT_EQ(m.frameTimeF, 50.0f);
  // The starting phase is not fixed, so only its range can be checked.
  EXPECT_GE(m.framePhase, 0);
  EXPECT_LE(m.framePhase, 10);
  EXPECT_NE(m.heap, nullptr);
}

TEST_F(MeshTest, TheCacheOfAOneTriangleObjHoldsExactlyTheFinishedGeometry) {
  write("tri.obj", obj_text(big_triangle()));
  auto m = mesh("tri.obj", 1);
  EXPECT_EQ(read("tri.tmp"), big_triangle_cache());
  ASSERT_EQ(m->keyframeCount, 1);
  EXPECT_EQ(m->triangleCount, 1);
}

TEST_F(MeshTest, AModelWithACacheLoadsFromItEvenWhenTheModelIsGoneAndANewScaleHasNoEffect) {
  write("tri.obj", obj_text(big_triangle()));
  auto first = mesh("tri.obj", 1);
  ASSERT_TRUE(plat::delete_file(path("tri.obj")));
  // A scale of 4 would give corners at ±0.25 if the model were read. The cache holds finished
  // positions and not the scale they were made with, so they come back as ±1.
  auto second = mesh("tri.obj", 4);
  ASSERT_EQ(second->vertexCount, 3);
  EXPECT_EQ(positions(second->vertices, 3), positions(first->vertices, 3));
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
}

TEST_F(MeshTest, WithTheReloadBitTheCacheIsNeverReadAndIsRewritten) {
  write("tri.obj", obj_text(big_triangle()));
  CacheBytes other;  // a valid cache of another triangle
  // The counts and indices are valid, so this cache is accepted. The value 5 in all positions
  // shows later which of the two files was read.
  other.u32(3).u32(3).u32(1).u32(0);
  for (int i = 0; i < 3; ++i) other.f32({5, 5, 5, 0, 0, 1, 0, 0});
  other.u16(2).u16(1).u16(0);
  write("tri.tmp", other.bytes);

  // Proves that the planted cache is used while the bit is clear; without this the next check
  // would say little.
  EXPECT_EQ(mesh("tri.obj", 1)->vertices[0].x, 5);
  runFlags |= RF_RELOAD_MODELS;
  EXPECT_EQ(mesh("tri.obj", 1)->vertices[0].x, -1);
  EXPECT_EQ(read("tri.tmp"), big_triangle_cache());
}

TEST_F(MeshTest, ACacheWhoseCountsDoNotFitIsIgnoredAndRewritten) {
  write("tri.obj", obj_text(big_triangle()));
  const std::vector<uint8_t> good = big_triangle_cache();
  // Returns the good cache with one 32-bit header field replaced. The offsets 0, 8 and 12 are the
  // vertex, triangle and material counts.
  auto with = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> b = good;
    write_le32(b.data() + at, v);
    return b;
  };
  std::vector<uint8_t> badIndex = good;
  // Skips the header (16) and the vertices (96), then one index (2), and sets the second index to
  // 3, where 0 to 2 are valid.
  write_le16(badIndex.data() + 16 + 96 + 2, 3);
  std::vector<uint8_t> manyMaterials = with(12, 31);
  // Adds 80 bytes for each of the 31 materials, so that the file size agrees with the header and
  // only the number of materials is wrong.
  manyMaterials.resize(good.size() + 31 * 80);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"a billion vertices", with(0, 1000000000)},
      {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"one byte long",
       [&] {
         auto b = good;
         b.push_back(0);
         return b;
       }()},
      {"an index that names no vertex", badIndex},
      {"31 materials", manyMaterials},
      {"indices that are not three per triangle", with(8, 2)},
      {"shorter than its counts", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
  };
  // The rewritten file must equal the good one each time, so a rejected cache leaves no trace for
  // the next load.
  for (const auto& c : cases) {
    write("tri.tmp", c.bytes);
    auto m = mesh("tri.obj", 1);
    EXPECT_EQ(m->vertexCount, 3) << c.what;
    EXPECT_EQ(m->vertices[0].x, -1) << c.what;
    EXPECT_EQ(read("tri.tmp"), good) << c.what;
  }
}

TEST_F(MeshTest, AMissingModelIsReportedAndAddsNoKeyframe) {
  write("tri.obj", obj_text(big_triangle()));
  auto m = mesh("tri.obj", 1);
  load(*m, "modelle\\gone.obj", 1, "stone.tga");
  const auto boxes = plat::dialog_message_boxes();
  // Stops the test here if there is no box, as the checks below read the first one.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("File not found"), std::string::npos);
  // Named as a path of this machine, with one kind of slash.
  EXPECT_NE(boxes[0].text.find("/modelle/gone.obj"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(boxes[0].text.find('\\'), std::string::npos) << boxes[0].text;
  // The failed load leaves the keyframe and the working arrays of the first one as they were.
  EXPECT_EQ(m->keyframeCount, 1);
  EXPECT_EQ(m->vertexCount, 3);
  EXPECT_EQ(m->textures[0].surface, nullptr);
}

TEST_F(MeshTest, AModelWithNothingInItRecordsAnEmptyKeyframeAndAZeroCache) {
  write("empty.obj", "# nothing\n");
  auto m = mesh("empty.obj", 1);
  EXPECT_EQ(m->keyframeCount, 1);
  EXPECT_EQ(m->vertexCount, 0);
  EXPECT_EQ(m->vertices, nullptr);
  // The cache is just the header, with all four counts 0.
  EXPECT_EQ(read("empty.tmp"), std::vector<uint8_t>(16, 0));
}

TEST_F(MeshTest, LaterLoadsAddKeyframesWithCopiesOfTheirOwn) {
  TestMesh a = big_triangle(), b = big_triangle(), c = big_triangle();
  b.positions[1] = {4, 0, 0};
  c.positions[2] = {0, 6, 0};
  write("k0.obj", obj_text(a));
  write("k1.obj", obj_text(b));
  write("k2.obj", obj_text(c));
  ASSERT_TRUE(testdata::write_tga(path("skin.tga"), [] {
    testdata::TestTga t;
    t.width = t.height = 2;
    t.pixels.assign(4, 0xFFFFFFFF);
    return t;
  }()));

  auto m = mesh("k0.obj", -1);
  // No copy is needed yet, because nothing is blended with a single keyframe.
  EXPECT_EQ(m->keyVertices[0], m->vertices) << "one keyframe: the working arrays are keyframe 0's";
  // From the second load on, the working arrays are separate from every keyframe, keyframe 0
  // included, so a blend can write to them. The first load named no texture, and the one given
  // here still lands in slot 0.
  load(*m, "k1.obj", -1, path("skin.tga").c_str());
  load(*m, "k2.obj", -1);
  ASSERT_EQ(m->keyframeCount, 3);
  EXPECT_NE(m->textures[0].surface, nullptr);
  for (int k = 0; k < 3; ++k) EXPECT_NE(m->keyVertices[k], m->vertices) << k;
  EXPECT_EQ(positions(m->vertices, 3), positions(m->keyVertices[0], 3));
  EXPECT_EQ(m->keyVertices[1][1].x, 4);
  EXPECT_EQ(m->keyVertices[2][2].y, 6);
  EXPECT_EQ(m->keyIndexCounts[2], 3);
}

TEST_F(MeshTest, AKeyframeWhoseCountsDifferFromKeyframeZeroIsNotAdded) {
  // One more corner and one more face give 4 vertices and 6 indices against 3 and 3. A blend pairs
  // vertices by number, so keyframes of different sizes cannot go together.
  TestMesh quad = big_triangle();
  quad.positions.push_back({2, 2, 0});
  quad.faces.push_back({1, 3, 2});
  quad.uvs.push_back({1, 1});
  write("tri.obj", obj_text(big_triangle()));
  write("quad.obj", obj_text(quad));
  auto m = mesh("tri.obj", -1);
  load(*m, "quad.obj", -1);
  EXPECT_EQ(m->keyframeCount, 1);
  EXPECT_EQ(m->vertexCount, 3);
  EXPECT_EQ(m->indexCount, 3);
  EXPECT_EQ(positions(m->vertices, 3), positions(m->keyVertices[0], 3));
}

TEST_F(MeshTest, FifteenKeyframesAreHeldAndASixteenthIsRefused) {
  write("tri.obj", obj_text(big_triangle()));
  auto m = mesh("tri.obj", 1);
  // Starts at 1 because the mesh already holds keyframe 0.
  for (int k = 1; k < kMeshKeyframes; ++k) load(*m, "tri.obj", 1);
  EXPECT_EQ(m->keyframeCount, kMeshKeyframes);
  load(*m, "tri.obj", 1);
  EXPECT_EQ(m->keyframeCount, kMeshKeyframes);
  // The refusal is reported in the debug output only, so the caller has to look at the keyframe
  // count to notice it.
  EXPECT_TRUE(traced("16th keyframe refused"));
}

TEST_F(MeshTest, CentreMovesEveryKeyframeByTheCentreOfOneCommonBox) {
  TestMesh a = big_triangle(), b = big_triangle();
  for (auto& p : b.positions) p[0] += 4;  // x 4..6: the common box is 0..6
  write("a.obj", obj_text(a));
  write("b.obj", obj_text(b));
  // The negative scale loads both models without centring them, so their distance from each other
  // is still there for Centre to work on.
  auto m = mesh("a.obj", -1);
  load(*m, "b.obj", -1);
  // The common box is 0..6 in x and 0..2 in y, so every keyframe moves by (-3, -1). Vertex 0 of
  // the first goes from 0 to -3 and vertex 1 of the second from 6 to 3. Centring each on its own
  // would lose the movement between them.
  m->Centre();
  EXPECT_EQ(positions(m->vertices, 3), positions(m->keyVertices[0], 3));
  EXPECT_EQ(m->vertices[0].x, -3);
  EXPECT_EQ(m->vertices[0].y, -1);
  EXPECT_EQ(m->keyVertices[1][1].x, 3);

  auto single = mesh("b.obj", -1);  // one keyframe: its arrays are the working ones, moved once
  single->Centre();
  // The box includes the origin here too: 0..6 has its centre at 3, and 6 - 3 = 3. Moving the
  // shared array twice, once as keyframe and once as working array, would give 0.
  EXPECT_EQ(single->vertices[1].x, 3);
}

TEST_F(MeshTest, TheModelTableStartsEmptyAndTheResetDeletesItsMeshes) {
  for (CMesh3D* m : models) ASSERT_EQ(m, nullptr);
  // The table takes over the mesh, so the test does not delete it; the reset does, and clears the
  // slot.
  models[7] = new CMesh3D(nullptr, nullptr, 0);
  reset_models();
  EXPECT_EQ(models[7], nullptr);
}

TEST(MeshCacheName, ReplacesTheEndingOfTheFileNameOnly) {
  // Only the last dot after the last backslash counts. The dot in "my.dir" is left alone and
  // ".tmp" is appended to "bird", while "a.b.x" loses just its ".x".
  const struct {
    const char* model;
    const char* cache;
  } cases[] = {{"c:\\modelle\\fist.obj", "c:\\modelle\\fist.tmp"},
               {"Ef09_01.ASC", "Ef09_01.tmp"},
               {"c:\\my.dir\\bird", "c:\\my.dir\\bird.tmp"},
               {"a.b.x", "a.b.tmp"}};
  for (const auto& c : cases) {
    char out[kMeshPathSize];
    mesh_cache_name(c.model, out);
    EXPECT_STREQ(out, c.cache) << c.model;
  }
}

}  // namespace
