// Mesh drawing: states from the flag word, the planar shadow, the keyframe blend by time, the
// one-shot colour and frame time, and the two older draws, through a recording software device.
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "gfx3d/mesh.h"
#include "gfx3d/mesh_draw.h"
#include "gfx3d/reset.h"
#include "platform/d3d/d3d_fixture.h"
#include "platform/testing/recording_device.h"
#include "support/testsupport.h"

namespace {

using namespace plat::d3d;

// The recording device wraps the fixture's device, so a test can check both the calls a draw made
// and their effect on real state and pixels. Members are built in order of declaration: the state
// reset first, then the device, then the recorder that needs it.
class MeshDrawTest : public ::testing::Test {
 protected:
  MeshDrawTest() : rec(f.device) {}
  ~MeshDrawTest() override {
    // The material is a global, but its object came from this test's device. The destructor body
    // runs before the members are destroyed, so it is released while the fixture still exists, and
    // the null keeps the dead object from being used again.
    if (commonMaterial.object) commonMaterial.object->Release();
    commonMaterial.object = nullptr;
  }

  // A mesh of `triangles` triangles over 3 × triangles vertices (x = vertex number), n keyframes
  // whose vertex 0 lies at x = 10 × keyframe.
  std::unique_ptr<CMesh3D> mesh(int triangles, int keyframes = 1) {
    auto m = std::make_unique<CMesh3D>(nullptr, nullptr, 0.0f);
    m->vertexCount = 3 * triangles;
    m->indexCount = 3 * triangles;
    m->triangleCount = triangles;
    m->vertices = m->AllocVertices(m->vertexCount);
    m->indices = m->AllocIndices(m->indexCount);
    for (int i = 0; i < m->vertexCount; ++i) {
      // Numbering x and using each vertex once makes triangle t use exactly the indices 3t to 3t +
      // 2, so recorded index data shows which triangles a call drew.
      m->vertices[i].x = static_cast<float>(i);
      m->indices[i] = static_cast<uint16_t>(i);
    }
    m->keyframeCount = keyframes;
    // With one keyframe the working array and keyframe 0 are the same memory, as they are after a
    // first load.
    m->keyVertices[0] = m->vertices;
    if (keyframes > 1) {
      for (int k = 0; k < keyframes; ++k) {
        // With several keyframes each gets an array of its own, keyframe 0 included. The blend
        // writes into the working vertices and would otherwise spoil the keyframe it reads from.
        m->keyVertices[k] = m->AllocVertices(m->vertexCount);
        m->keyVertices[k][0].x = 10.0f * static_cast<float>(k);
      }
    }
    // The constructor may start a mesh at a phase other than 0, which would shift the expected
    // frames, so the phase is fixed here.
    m->framePhase = 0;
    return m;
  }
  std::vector<RecordedCall> draws() const { return rec.calls_named("DrawIndexedPrimitive"); }
  // Reads the bytes recorded with a draw call as the 16-bit indices it was given.
  static std::vector<uint16_t> indices_of(const RecordedCall& c) {
    std::vector<uint16_t> out(c.data.size() / 2);
    std::memcpy(out.data(), c.data.data(), c.data.size());
    return out;
  }

  gh2test::ResetState state{reset_gfx3d_state, plat::reset_d3d_state};
  d3dtest::DeviceFixture f{16, 16, plat::dd::Format::Rgb565, true};
  RecordingDevice rec;
};

// One flag word and the states expected at the draw. The src and dst factors are compared only
// when blend is 1, so they are left 0 in the opaque cases.
struct StateCase {
  const char* name;
  uint32_t flags;
  int64_t blend, src, dst, cull, z;
};

class MeshStateTest : public MeshDrawTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(MeshStateTest, TheFlagWordPicksBlendCullAndZ) {
  const StateCase& c = GetParam();
  auto m = mesh(1);
  m->SetFlags(c.flags);
  rec.BeginScene();
  m->Draw(&rec, 0, 0);
  // The states as they stood at the draw.
  std::vector<RecordedCall> calls = rec.calls();
  // No case here sets F_Schadow, so the first draw found is the mesh itself and not its shadow.
  // The search has no end check and relies on the mesh having arrays to draw.
  size_t at = 0;
  while (calls[at].name != "DrawIndexedPrimitive") ++at;
  // Draw resets z test and culling when it is done, so the last values in the full recording are
  // the reset ones. Cutting the list at the draw leaves the states that were in force for it.
  calls.erase(calls.begin() + static_cast<std::ptrdiff_t>(at), calls.end());
  // A second recorder with no device behind it replays the remaining render states, so that its
  // last value for each state is the one the draw saw.
  RecordingDevice upTo(nullptr);
  for (const RecordedCall& call : calls)
    if (call.name == "SetRenderState") upTo.SetRenderState(static_cast<D3DRENDERSTATETYPE>(call.args[0]), call.args[1]);
  EXPECT_EQ(upTo.last_render_state(D3DRENDERSTATE_ALPHABLENDENABLE), c.blend);
  if (c.blend) {
    EXPECT_EQ(upTo.last_render_state(D3DRENDERSTATE_SRCBLEND), c.src);
    EXPECT_EQ(upTo.last_render_state(D3DRENDERSTATE_DESTBLEND), c.dst);
  }
  EXPECT_EQ(upTo.last_render_state(D3DRENDERSTATE_CULLMODE), c.cull);
  EXPECT_EQ(upTo.last_render_state(D3DRENDERSTATE_ZENABLE), c.z);
  // Every draw ends with no z test and no culling.
  EXPECT_EQ(rec.last_render_state(D3DRENDERSTATE_ZENABLE), 0);
  EXPECT_EQ(rec.last_render_state(D3DRENDERSTATE_CULLMODE), D3DCULL_NONE);
}

// The cases pin the order of precedence: F_Light is additive only without F_Alpha and F_Zbuff,
// F_Alpha beats F_Light, and F_CW beats F_CCW. The names become part of the test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Flags, MeshStateTest,
                         ::testing::Values(StateCase{"OnlyLightIsAdditive", F_Light, 1, D3DBLEND_ONE, D3DBLEND_ONE,
                                                     D3DCULL_NONE, 0},
                                           StateCase{"LightWithZIsOpaque", F_Light | F_Zbuff, 0, 0, 0, D3DCULL_NONE, 1},
                                           StateCase{"AlphaWinsOverLight", F_Light | F_Alpha, 1, D3DBLEND_SRCALPHA,
                                                     D3DBLEND_INVSRCALPHA, D3DCULL_NONE, 0},
                                           StateCase{"BothCullBitsCullClockwise", F_CW | F_CCW, 0, 0, 0, D3DCULL_CW, 0},
                                           StateCase{"CounterClockwise", F_CCW | F_Zbuff, 0, 0, 0, D3DCULL_CCW, 1},
                                           StateCase{"NoFlags", 0, 0, 0, 0, D3DCULL_NONE, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeshDrawTest, WithoutAZBufferPrepareDropsZAndShadowSoNoShadowIsDrawn) {
  auto m = mesh(1);
  m->Prepare(f.d3d, &rec, F_Zbuff | F_Schadow | F_CW);
  // Only the cull bit survives, since the shadow is dropped together with the z test.
  EXPECT_EQ(m->GetFlags(), uint32_t{F_CW});
  rec.BeginScene();
  m->Draw(&rec, 0, 0);
  // A shadow would show as a second draw and as two changes of the world matrix.
  EXPECT_EQ(draws().size(), 1u);
  EXPECT_TRUE(rec.calls_named("SetTransform").empty());
}

TEST_F(MeshDrawTest, PrepareGivesEveryReadMaterialAnObjectAndHandle) {
  auto m = mesh(1);
  // The count promises three materials but only two slots are filled, so Prepare has to look at
  // the slot itself and not only at the count.
  m->materialCount = 3;  // one more than were read
  m->materials[0] = m->AllocMaterial();
  m->materials[1] = m->AllocMaterial();
  m->materials[1]->diffuse.g = 0.25f;
  m->Prepare(f.d3d, &rec, 0);
  for (int i = 0; i < 2; ++i) {
    // An assertion that stops the test, as the checks below rely on the object and its handle.
    ASSERT_NE(m->materialObjects[i], nullptr);
    EXPECT_NE(m->materialHandles[i], 0u);
    EXPECT_EQ(material_from_handle(m->materialHandles[i]), m->materialObjects[i]);
    EXPECT_EQ(m->materials[i]->rampSize, 16u);
  }
  // The value set before Prepare has reached the material object, and the empty slot got none.
  EXPECT_EQ(m->materialObjects[1]->data().diffuse.g, 0.25f);
  EXPECT_EQ(m->materialObjects[2], nullptr);
}

TEST_F(MeshDrawTest, TheShadowIsDrawnFirstFlattenedThroughTheWorldAndTheWorldIsRestored) {
  auto m = mesh(1);
  m->SetFlags(F_Schadow | F_Zbuff);
  D3DMATRIX world;
  world._43 = 5;
  // Set on the inner device and not through the recorder, so the recording holds only the
  // transforms that Draw sets itself.
  f.device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
  rec.BeginScene();
  m->Draw(&rec, 0, 0);

  const auto sets = rec.calls_named("SetTransform");
  // One call sets the flattened world for the shadow and one puts the old world back before the
  // mesh is drawn.
  ASSERT_EQ(sets.size(), 2u);
  D3DMATRIX shadow, restored;
  std::memcpy(&shadow, sets[0].data.data(), sizeof shadow);
  std::memcpy(&restored, sets[1].data.data(), sizeof restored);
  const float row2[4] = {shadow._31, shadow._32, shadow._33, shadow._34};
  const float row3[4] = {shadow._41, shadow._42, shadow._43, shadow._44};
  // The third entry is 0, so a vertex's z no longer changes its depth. Instead each unit of z
  // moves the shadow by -1 in x and +1 in y.
  EXPECT_EQ(std::vector<float>(row2, row2 + 4), (std::vector<float>{-1, 1, 0, 0}));
  // The last row of the shadow matrix alone is {2, -2, 2, 1}; the world's _43 of 5 makes the depth
  // 2 + 5 = 7. The offset along x is 2 - z, so it vanishes for a vertex at z = 2.
  EXPECT_EQ(std::vector<float>(row3, row3 + 4), (std::vector<float>{2, -2, 7, 1}));  // S × world
  EXPECT_EQ(std::memcmp(&restored, &world, sizeof world), 0);

  const auto d = draws();
  // The first draw is the shadow and the second the mesh.
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].args[4], uint32_t{D3DDP_WAIT});
  ASSERT_TRUE(shadowMaterial.built);
  EXPECT_EQ(shadowMaterial.material.diffuse.a, 0.5f);
  EXPECT_EQ(shadowMaterial.material.power, 50.0f);
}

// The inputs of one draw, then the frame pair and the blended x of vertex 0 expected after it.
struct BlendCase {
  int32_t phase, frameTime, time;
  int32_t current, next;
  float x;
};

class KeyframeBlendTest : public MeshDrawTest, public ::testing::WithParamInterface<BlendCase> {};

// Three keyframes with vertex 0 at x = 0, 10, 20.
TEST_P(KeyframeBlendTest, BlendsTheFrameOfTheTimeTowardTheNext) {
  const BlendCase& c = GetParam();
  auto m = mesh(1, 3);
  m->framePhase = c.phase;
  // Set afresh for the draw, because the value holds for one draw and then returns to 50, as the
  // last check shows.
  m->SetFrameTime(c.frameTime);
  rec.BeginScene();
  m->Draw(&rec, c.time, 0);
  EXPECT_EQ(m->currentFrame, c.current);
  EXPECT_EQ(m->nextFrame, c.next);
  EXPECT_FLOAT_EQ(m->vertices[0].x, c.x);
  EXPECT_EQ(m->GetFrameTime(), 50);  // one draw only
}

// The phase is the frame at time 0. For {1, 10, 15}: 15 / 10 is one whole step with 5 left, so the
// frame is 1 + 1 = 2, the next wraps to 0, and x = 20 + (0 - 20) × 5 / 10 = 10. For {0, -7, 125}
// the step is 50, which gives two steps and 25 left, so again frame 2 and x = 10.
INSTANTIATE_TEST_SUITE_P(Times, KeyframeBlendTest,
                         ::testing::Values(BlendCase{1, 10, 0, 1, 2, 10}, BlendCase{1, 10, 5, 1, 2, 15},
                                           BlendCase{1, 10, 15, 2, 0, 10},  // the last frame blends toward 0
                                           BlendCase{1, 10, 25, 0, 1, 5},
                                           BlendCase{1, 10, 30, 1, 2, 10},  // the cycle is 3 × 10
                                           BlendCase{0, 50, 25, 0, 1, 5},
                                           BlendCase{0, 0, 25, 0, 1, 5},       // frame time 0 counts as 50
                                           BlendCase{0, -7, 125, 2, 0, 10}));  // and so does a negative one

TEST_F(MeshDrawTest, ASecondDrawUsesTheDefaultFrameTimeAgain) {
  auto m = mesh(1, 3);
  m->framePhase = 1;
  m->SetFrameTime(10);
  rec.BeginScene();
  m->Draw(&rec, 5, 0);
  // The first draw, with frame time 10, gave 10 + 10 × 5 / 10 = 15. The same time now falls on the
  // default step of 50.
  m->Draw(&rec, 5, 0);
  EXPECT_FLOAT_EQ(m->vertices[0].x, 11);  // 10 + 10 × 5 / 50
}

TEST_F(MeshDrawTest, AMeshOfOneKeyframeIsDrawnAsLoaded) {
  auto m = mesh(1);
  D3DVERTEX* other = m->AllocVertices(3);
  other[0].x = 99;
  // Keyframe 0 now differs from the working vertices. If a blend ran for a single keyframe it
  // would copy the 99 into vertex 0; the phase and time are nonzero for the same reason.
  m->keyVertices[0] = other;
  m->framePhase = 4;
  rec.BeginScene();
  m->Draw(&rec, 1234, 0);
  EXPECT_EQ(m->vertices[0].x, 0);
}

TEST_F(MeshDrawTest, AColourTintsOneDrawThroughTheCommonMaterialAndIsThenForgotten) {
  // Draw fills this global material but the fixture does not create it, so the test does. The
  // fixture's destructor releases it.
  ASSERT_EQ(f.d3d->CreateMaterial(&commonMaterial.object), D3D_OK);
  commonMaterial.object->GetHandle(f.device, &commonMaterial.handle);
  auto m = mesh(1);
  // The colour is alpha, red, green, blue from the top byte: 0x80 gives an alpha of 128 / 255,
  // 0xFF a red of 1 and the rest 0.
  m->SetColour(0x80FF0000);
  rec.BeginScene();
  m->Draw(&rec, 0, 0);
  const D3DMATERIAL& tinted = commonMaterial.object->data();
  EXPECT_EQ(tinted.diffuse.r, 1.0f);
  EXPECT_EQ(tinted.emissive.g, 0.0f);
  EXPECT_FLOAT_EQ(tinted.ambient.a, 128.0f / 255.0f);
  // While drawing the colour's alpha multiplies the texture's; afterwards the stage is plain again.
  const auto stages = rec.calls_named("SetTextureStageState");
  bool modulatedAlpha = false;
  // The arguments are stage, state and value. The whole recording is searched because the
  // modulation is undone before Draw returns.
  for (const RecordedCall& c : stages) modulatedAlpha |= c.args[1] == D3DTSS_ALPHAOP && c.args[2] == D3DTOP_MODULATE;
  EXPECT_TRUE(modulatedAlpha);
  EXPECT_EQ(rec.last_stage_state(0, D3DTSS_ALPHAOP), D3DTOP_SELECTARG1);
  EXPECT_EQ(rec.last_light_state(D3DLIGHTSTATE_MATERIAL), 0);
  // Opaque white stands for no tint, so the colour is used up like the frame time.
  EXPECT_EQ(m->colour, 0xFFFFFFFFu);

  // The second draw has no colour. It must write its own values over the red left in the shared
  // material, and it leaves that material selected where the tinted draw ended with none.
  m->Draw(&rec, 0, 0);
  EXPECT_FLOAT_EQ(commonMaterial.object->data().diffuse.r, 0.98f);
  EXPECT_EQ(rec.last_light_state(D3DLIGHTSTATE_MATERIAL), commonMaterial.handle);
}

TEST_F(MeshDrawTest, AMeshWithoutArraysSetsAndResetsItsStatesButDrawsNothing) {
  // Never loaded, so it has no vertices or indices; all three draw methods have to cope with that.
  CMesh3D m(nullptr, nullptr, 0.0f);
  m.SetFlags(F_Zbuff | F_CW);
  m.SetFrameTime(20);
  rec.BeginScene();
  m.Draw(&rec, 0, 0);
  m.DrawByMaterial(&rec, 0);
  m.DrawFlat(&rec, 0, 0, 1, 0);
  EXPECT_TRUE(draws().empty());
  EXPECT_EQ(rec.last_render_state(D3DRENDERSTATE_CULLMODE), D3DCULL_NONE);
  // The frame time is used up even though nothing was drawn.
  EXPECT_EQ(m.GetFrameTime(), 50);
}

TEST_F(MeshDrawTest, AnUntexturedTriangleIsVisibleOnTheSurface) {
  auto m = mesh(1);
  // At y = 0 this triangle spans x from -0.5 to 0.5, so it covers the centre of the 16 × 16
  // surface.
  m->vertices[0] = D3DVERTEX{-1, -1, 0.5f, 0, 0, -1, 0, 0};
  m->vertices[1] = D3DVERTEX{1, -1, 0.5f, 0, 0, -1, 0, 0};
  m->vertices[2] = D3DVERTEX{0, 1, 0.5f, 0, 0, -1, 0, 0};
  // Clearing to 0 first means that a nonzero pixel can only come from the draw.
  f.fill(0);
  rec.BeginScene();
  m->Draw(&rec, 0, 3);
  rec.EndScene();
  EXPECT_NE(f.px(8, 8), 0);  // the middle of the screen lies inside the triangle
}

TEST_F(MeshDrawTest, DrawByMaterialDrawsOneCallPerRunOfAFaceMaterial) {
  auto m = mesh(4);
  m->materialCount = 2;
  m->faceMaterials = m->AllocIndices(4);
  // Triangle 3 has the material of triangles 0 and 1 but does not follow them directly. The runs
  // are therefore {0, 0}, {1} and {0}: three calls for two materials, in the order of the faces.
  const uint16_t faces[4] = {0, 0, 1, 0};
  std::memcpy(m->faceMaterials, faces, sizeof faces);
  rec.BeginScene();
  m->DrawByMaterial(&rec, 0);
  const auto d = draws();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(indices_of(d[0]), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(indices_of(d[1]), (std::vector<uint16_t>{6, 7, 8}));
  EXPECT_EQ(indices_of(d[2]), (std::vector<uint16_t>{9, 10, 11}));

  // With a single material the face list is not consulted, though it still names material 1, and
  // all 4 × 3 = 12 indices go out in one call.
  m->materialCount = 1;
  // Without this the three earlier draws would be counted too.
  rec.clear();
  m->DrawByMaterial(&rec, 0);
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_EQ(draws()[0].args[3], 12u);
}

TEST_F(MeshDrawTest, DrawFlatProjectsIntoScreenSpaceLeaningByDepth) {
  auto m = mesh(1);
  m->vertices[1] = D3DVERTEX{2, 3, 5, 0, 0, 0, 0.25f, 0.75f};
  rec.BeginScene();
  m->DrawFlat(&rec, 100, 50, 2, 0);
  const auto d = draws();
  ASSERT_EQ(d.size(), 1u);
  // The vertices are handed over already in screen space, so the device's transforms do not apply
  // to them.
  EXPECT_EQ(d[0].args[1], uint32_t{D3DFVF_TLVERTEX});
  // DrawFlat leaves its projected vertices in this global scratch array, in the order of the
  // mesh's own.
  const D3DTLVERTEX& v = meshScratchVertices[1];
  EXPECT_EQ(v.sx, 104);
  // The scale of 2 applies to x and y: 100 + 2 × 2 = 104 and 50 + 3 × 2 = 56. The depth adds 0.4 ×
  // 5 = 2 to sy without being scaled.
  EXPECT_EQ(v.sy, 50 + 6 + 0.4f * 5);
  EXPECT_EQ(v.color, 0xFFFFFFFFu);
  EXPECT_EQ(v.tv, 0.75f);
}

TEST(MeshDelete, TheDeletingDestructorFreesOnlyWithBitZero) {
  gh2test::ResetState state{reset_gfx3d_state};
  auto* m = new CMesh3D(nullptr, nullptr, 0.0f);
  // Bit 0 set means destroy and free, which fits an object made with new. The returned pointer is
  // only compared as an address and must not be used.
  EXPECT_EQ(m->DeletingDestructor(1), m);  // the sanitizer reports a leak or a double free
  // Storage on the stack, aligned for the mesh. With bit 0 clear only the destructor runs; freeing
  // this buffer would be an error.
  alignas(CMesh3D) unsigned char room[sizeof(CMesh3D)];
  auto* inPlace = new (room) CMesh3D(nullptr, nullptr, 0.0f);
  EXPECT_EQ(inPlace->DeletingDestructor(0), inPlace);
}

}  // namespace
