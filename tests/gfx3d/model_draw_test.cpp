// Models at screen positions, the model drawers of effect kinds and the lens flares, on the
// display's recorded software device.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/game_clock.h"
#include "effect_fixture.h"
#include "gfx3d/hooks.h"
#include "gfx3d/lens_flares.h"
#include "gfx3d/mesh.h"
#include "gfx3d/model_draw.h"
#include "gfx3d/models.h"
#include "platform/sys/addrwin.h"

namespace {

using namespace plat::d3d;
using gh2test::EffectTest;

// Builds small meshes in the global model table and reads back what the drawers sent to the
// recorded device. Effect drawers get their input through a hook that the tests point at
// fake_slot.
class ModelDrawTest : public EffectTest {
 protected:
  // Model `index`: one triangle in two keyframes whose vertex 0 lies at x = 0 and x = 10.
  CMesh3D& put_model(int index) {
    auto* m = new CMesh3D(nullptr, nullptr, 0.0f);
    m->vertexCount = m->indexCount = 3;
    m->vertices = m->AllocVertices(3);
    m->indices = m->AllocIndices(3);
    for (int i = 0; i < 3; ++i) m->indices[i] = static_cast<uint16_t>(i);
    m->keyframeCount = 2;
    // The distance of 10 between the keyframes makes vertex 0 a gauge of the animation: x = 5
    // means halfway from the first to the second.
    for (int k = 0; k < 2; ++k) {
      m->keyVertices[k] = m->AllocVertices(3);
      m->keyVertices[k][0].x = 10.0f * static_cast<float>(k);
    }
    m->framePhase = 0;
    // The table entry holds the new mesh; callers get a reference to it and must not delete it.
    models[index] = m;
    return *m;
  }
  std::vector<D3DMATRIX> worlds() const {
    std::vector<D3DMATRIX> out;
    for (const RecordedCall& c : system.recorder->calls_named("SetTransform")) {
      // Projection and view matrices pass through SetTransform too, so they are filtered out by
      // the state in the first argument.
      if (c.args[0] != D3DTRANSFORMSTATE_WORLD) continue;
      D3DMATRIX m;
      // The matrix was recorded as raw bytes, and copying them avoids reading through a pointer of
      // the wrong type or alignment.
      std::memcpy(&m, c.data.data(), sizeof m);
      out.push_back(m);
    }
    return out;
  }
  size_t mesh_draws() const { return system.recorder->calls_named("DrawIndexedPrimitive").size(); }

  // Static so that fake_slot, which has no object, can reach it. Tests reset it to an empty view
  // before they fill in fields, as it outlives a single test.
  static inline EffectSlotModelView slot;
  static bool fake_slot(int index, EffectSlotModelView* out) {
    // Index 7 is the one slot that answers, so the drawers below are called with 7 as their last
    // argument.
    if (index != 7) return false;
    *out = slot;
    return true;
  }
};

// Two draws in one frame must not show the same pose: the second lies half a keyframe on, at 10 /
// 2 = 5. Counting a frame before the third call brings the offset back to 0.
TEST_F(ModelDrawTest, ModelsOfOneFrameAreStaggeredByHalfAKeyframeAndTheNextFrameStartsAgain) {
  open_display();
  CMesh3D& m = put_model(3);
  const float expected[3] = {0, 5, 0};
  for (int call = 0; call < 3; ++call) {
    if (call == 2) gameClock.CountFrame();
    m.SetFrameTime(10);
    draw_model_at(400, 300, 0, 0, 0, nullptr, 1.0f, 3, 0);
    EXPECT_FLOAT_EQ(m.vertices[0].x, expected[call]) << "call " << call;
  }
}

// Order matters here: were the scale applied after the move, the factor 2 would double the
// translation as well, and _43 would be 6 instead of 3.
TEST_F(ModelDrawTest, TheWorldScalesThenTurnsThenMovesToTheMappedScreenPoint) {
  open_display();
  put_model(3);
  D3DMATRIX turn;  // a quarter turn: x → y
  // Points are row vectors, so the image of the x axis is the first row, here (0, 1, 0).
  turn._11 = 0, turn._12 = 1, turn._21 = -1, turn._22 = 0;
  draw_model_at(0, 0, 1, 2, 3, &turn, 2.0f, 3, 0);
  const auto w = worlds();
  ASSERT_FALSE(w.empty());
  EXPECT_FLOAT_EQ(w[0]._12, 2);  // (1, 0, 0) → (0, 2, 0)
  EXPECT_FLOAT_EQ(w[0]._21, -2);
  // Screen point (0, 0) lies 400 pixels left of the centre and 300 above it. It maps to about
  // +7.81 in x and -5.47 in y before the offsets 1 and 2, so world x grows to the left and world y
  // downwards.
  EXPECT_FLOAT_EQ(w[0]._41, 400 / 51.2f + 1);
  EXPECT_FLOAT_EQ(w[0]._42, -300 / 54.86f + 2);
  EXPECT_FLOAT_EQ(w[0]._43, 3);
  const D3DVECTOR centre = screen_to_world(400, 300);
  EXPECT_EQ(centre.x, 0);
  EXPECT_EQ(centre.y, 0);
}

TEST_F(ModelDrawTest, OrthographicMeshesUseTheirOwnBoxAndCamera) {
  open_display();
  put_model(3).SetFlags(F_Orto);
  draw_model_at(400, 300, 0, 0, 0, nullptr, 1.0f, 3, 0);
  const auto sets = rec().calls_named("SetTransform");
  ASSERT_GE(sets.size(), 2u);
  D3DMATRIX projection;
  // The projection is the first transform sent for the draw. An orthographic one holds 2 / width,
  // 2 / height and 1 / depth on its diagonal, which gives a box 20 wide, 14 high and 14 deep.
  std::memcpy(&projection, sets[0].data.data(), sizeof projection);
  EXPECT_EQ(sets[0].args[0], uint32_t{D3DTRANSFORMSTATE_PROJECTION});
  EXPECT_FLOAT_EQ(projection._11, 0.1f);  // 2 / 20
  EXPECT_FLOAT_EQ(projection._22, 2.0f / 14);
  EXPECT_FLOAT_EQ(projection._33, 1.0f / 14);
}

TEST_F(ModelDrawTest, AModelIndexOutsideTheTableOrAnEmptyEntryDrawsNothing) {
  open_display();
  // -1 and 500 lie outside the table, while 7 is a valid index whose entry is null. The effect
  // drawer then tries 100000, an index that comes from slot data.
  for (int index : {-1, 500, 7}) draw_model_at(400, 300, 0, 0, 0, nullptr, 1.0f, index, 0);
  slot = EffectSlotModelView{};
  slot.p11 = 100000;
  gfx3dHooks.effectSlotModelView = fake_slot;
  draw_effect_59(400, 300, 7);
  EXPECT_EQ(mesh_draws(), 0u);
}

struct BobCase {
  int32_t p2;
  float z;
};

class EffectFiftyNineTest : public ModelDrawTest, public ::testing::WithParamInterface<BobCase> {};

TEST_P(EffectFiftyNineTest, BobsInDepthWithP2) {
  open_display();
  put_model(20);
  slot = EffectSlotModelView{};
  slot.p2 = GetParam().p2;
  slot.p11 = 20;
  gfx3dHooks.effectSlotModelView = fake_slot;
  draw_effect_59(400, 300, 7);
  const auto w = worlds();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_FLOAT_EQ(w[0]._43, GetParam().z);
}

// The expected depths fit z = 1 + ((r − 50) / 50)² with r = p2 % 100. For 175, r is 75 and z = 1 +
// 0.25; for -25, r stays -25 and z = 1 + 2.25, outside the range from 1 to 2 that positive values
// give.
INSTANTIATE_TEST_SUITE_P(P2, EffectFiftyNineTest,
                         ::testing::Values(BobCase{50, 1.0f}, BobCase{0, 2.0f}, BobCase{100, 2.0f}, BobCase{175, 1.25f},
                                           BobCase{-25, 3.25f}));  // the remainder keeps the sign

struct FlyerCase {
  void (*draw)(int, int, int);
  int model;
  int32_t p2, p3;
  bool drawn;
};

// The cases sit on both limits: p2 equal to p3 is drawn and one less is not, 1999 is drawn and
// 2000 is not. Birds use model 10 and bats model 12, so the mesh must be put into the matching
// entry.
class FlyerTest : public ModelDrawTest, public ::testing::WithParamInterface<FlyerCase> {};

TEST_P(FlyerTest, FliesOnlyWhileP2LiesFromP3To1999) {
  open_display();
  put_model(GetParam().model);
  slot = EffectSlotModelView{};
  slot.p2 = GetParam().p2;
  slot.p3 = GetParam().p3;
  gfx3dHooks.effectSlotModelView = fake_slot;
  GetParam().draw(400, 300, 7);
  EXPECT_EQ(mesh_draws(), GetParam().drawn ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FlyerTest,
                         ::testing::Values(FlyerCase{draw_birds, 10, 5, 5, true},
                                           FlyerCase{draw_birds, 10, 4, 5, false},
                                           FlyerCase{draw_birds, 10, 1999, 0, true},
                                           FlyerCase{draw_bats, 12, 2000, 0, false},
                                           FlyerCase{draw_bats, 12, 0, 0, true}));

TEST_F(ModelDrawTest, BirdsShrinkAndRiseWithDistanceAndRunTenMillisecondKeyframes) {
  open_display();
  CMesh3D& m = put_model(10);
  slot = EffectSlotModelView{};
  slot.p2 = 200;  // s = 1 / 2
  gfx3dHooks.effectSlotModelView = fake_slot;
  draw_birds(400, 300, 7);
  const auto w = worlds();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_FLOAT_EQ(w[0]._43, 0.5f);  // 3s − 1
  // 90° about x then 90° about z, scaled by 1.3 − s: x → z stays, so row 0 has length 0.8.
  EXPECT_NEAR(std::sqrt(w[0]._11 * w[0]._11 + w[0]._12 * w[0]._12 + w[0]._13 * w[0]._13), 0.8f, 1e-5);
  // A frame time left at 10 would also speed up later draws of the same shared mesh.
  EXPECT_EQ(m.GetFrameTime(), 50);  // the 10 ms held for that draw only
}

TEST_F(ModelDrawTest, EffectFiftyEightDrawsItsGlowQuadsThenItsModel) {
  open_display();
  put_model(13);
  // The slot carries its data as a 32-bit address, so the block has to come from window_alloc,
  // whose memory to_addr32 can express; an ordinary heap pointer might not fit.
  float* block = static_cast<float*>(plat::window_alloc(78 * sizeof(float)));
  std::memset(block, 0, 78 * sizeof(float));
  // Offsets are cut towards zero, not rounded: 5.7 becomes 5 and -3.2 becomes -3, which puts the
  // centre at (405, 297).
  block[3] = 10, block[4] = 5.7f, block[5] = -3.2f;  // size 10 at (+5, −3)
  block[6] = -1;                                     // no glow
  slot = EffectSlotModelView{};
  slot.data = plat::to_addr32(block);
  gfx3dHooks.effectSlotModelView = fake_slot;
  draw_effect_58(400, 300, 7);
  const auto quads = draws();
  ASSERT_EQ(quads.size(), 1u);
  D3DTLVERTEX v[4];
  std::memcpy(v, quads[0].data.data(), sizeof v);
  // Vertex 0 is the lower left corner, half the size of 10 away from the centre.
  EXPECT_EQ(v[0].sx, 400);           // 405 − 5
  EXPECT_EQ(v[0].sy, 302);           // 297 + 5
  EXPECT_EQ(v[0].color, 0x282840u);  // t = 0.8: grey 40, blue 64
  EXPECT_EQ(mesh_draws(), 1u);
  plat::window_free(block);
}

TEST_F(EffectTest, FlareSourcesAreKeptWithinThreeHundredPixelsAndAtMostFour) {
  open_display();
  // At the limit the brightness is 255 − 300 × 255 / 300 = 0, so this source is stored and drawn
  // although it adds no light. One pixel further is refused.
  add_flare_source(700, 300);  // 300 from the centre (400, 300): kept, brightness 0
  add_flare_source(701, 300);  // dropped
  EXPECT_EQ(flareSources.count, 1);
  EXPECT_EQ(flareSources.source[0].distance, 300);
  // One source is stored already, so three of these four fit and the last is ignored.
  for (int i = 0; i < 4; ++i) add_flare_source(400, 300);
  EXPECT_EQ(flareSources.count, 4);
  draw_lens_flares();
  const auto quads = draws();
  // Each of the four sources draws one glow and three flares. Quad 0 is therefore the glow of the
  // source at the edge, and quad 4 that of the first source at the centre, with full brightness
  // 255.
  ASSERT_EQ(quads.size(), 16u);
  D3DTLVERTEX glow[4];
  std::memcpy(glow, quads[0].data.data(), sizeof glow);
  EXPECT_EQ(glow[0].color, 0u);
  std::memcpy(glow, quads[4].data.data(), sizeof glow);
  EXPECT_EQ(glow[0].color, 0xFFFFFFFFu);
}

TEST_F(EffectTest, AFlareGlowsOverItsSourceAndMirrorsItsQuadsThroughTheCentre) {
  open_display();
  // The distance √(53² + 1²) is cut to 53 and the product 45.05 to 45, which leaves 210, or 0xD2.
  add_flare_source(453, 301);  // 53 from the centre: brightness 255 − 53 × 255 / 300 = 210
  draw_lens_flares();
  const auto quads = draws();
  ASSERT_EQ(quads.size(), 4u);
  D3DTLVERTEX v[4];
  std::memcpy(v, quads[0].data.data(), sizeof v);
  // The glow has a half size of 80 around the source itself: 453 − 80 = 373 and 301 + 80 = 381.
  EXPECT_EQ(v[0].sx, 373);
  EXPECT_EQ(v[0].sy, 381);
  EXPECT_EQ(v[0].color, 0xD2D2D2D2u);
  // The first flare at 0.4: centre (320 + 0.2 × 453, 240 + 0.2 × 301) cut to (410, 300), half size 40.
  std::memcpy(v, quads[1].data.data(), sizeof v);
  // A flare at f lies at centre + (1 − 2f) × (source − centre). At 0.4 the factor is 0.2, still on
  // the source's side; at 1.0 it is -1, the mirror image.
  EXPECT_EQ(v[0].sx, 370);
  EXPECT_EQ(v[0].sy, 340);
  EXPECT_EQ(v[0].color, 0x545470u);
  // The last at 1.0 lies opposite the source: (800 − 453, 600 − 301), half size 70.
  std::memcpy(v, quads[3].data.data(), sizeof v);
  EXPECT_EQ(v[0].sx, 347 - 70);
  EXPECT_EQ(v[0].sy, 299 + 70);
}

}  // namespace
