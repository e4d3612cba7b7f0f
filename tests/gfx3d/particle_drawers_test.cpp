// The particle drawers and the segment beam on the display's recorded software device: each
// drawer's live test, centre, half size, colour and blend; which texture a particle is drawn with
// (told by the colour it leaves); bindings; and the beam's segments.
#include "gfx3d/particle_drawers.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "core/game_clock.h"
#include "drawer_fixture.h"
#include "gfx3d/mesh.h"
#include "gfx3d/mesh_draw.h"
#include "gfx3d/models.h"
#include "gfx3d/segment_beam.h"
#include "platform/sys/crt_rand.h"

namespace {

using namespace plat::d3d;
using gh2test::kBlue565;
using gh2test::kBlueTexel;
using gh2test::kGreen565;
using gh2test::kGreenTexel;
using gh2test::kRed565;
using gh2test::kRedTexel;

// Describes a particle by the meaning its fields have for these drawers, with defaults that make
// it alive. Designated initialisers then let a test name just the values that matter to it.
struct P {
  int x = 0, y = 0, z = 0, life = 1, variant = 0, size = 0, sizeMode = 0, jx = 0, jy = 0, jz = 0;
  uint32_t colour = 0xC0A0B0D0;
};

// Several meanings share general fields: the variant goes into frame, the size into state, the
// size mode into rate and the jitter into the velocity. The casts narrow, so jitter must fit -128
// to 127 and size and size mode 0 to 255.
Particle particle_of(const P& p) {
  Particle r{};
  r.x = static_cast<int16_t>(p.x);
  r.y = static_cast<int16_t>(p.y);
  r.z = static_cast<int16_t>(p.z);
  r.frame = static_cast<int16_t>(p.variant);
  r.life = static_cast<int16_t>(p.life);
  r.vx = static_cast<int8_t>(p.jx);
  r.vy = static_cast<int8_t>(p.jy);
  r.vz = static_cast<int8_t>(p.jz);
  r.state = static_cast<uint8_t>(p.size);
  r.rate = static_cast<uint8_t>(p.sizeMode);
  r.colour = p.colour;
  return r;
}
std::vector<Particle> make_all(std::initializer_list<P> ps) {
  std::vector<Particle> out;
  for (const P& p : ps) out.push_back(particle_of(p));
  return out;
}

constexpr uint32_t kWhite = 0xFFFFFFFF;  // leaves a texture's colour as it is

using Drawer = std::function<void(const Particle*, int)>;
// Screen offset of the view. It is not zero and differs in x and y, so a drawer that ignored or
// swapped the offsets would miss its expected centre.
constexpr int kSx = 100, kSy = 50;

class ParticleDrawersTest : public gh2test::DrawerTest {
 protected:
  void TearDown() override {
    // The beam test sets the counters of the global clock, which would otherwise change the
    // animation phase of later tests.
    gameClock.Reset();
    DrawerTest::TearDown();
  }
  // Gives each drawer of the placement table the texture or graphic it looks up; one without a
  // texture might draw nothing at all.
  void plant_all() {
    plant_slot(29, kRedTexel);
    plant_slot(52, kRedTexel);
    plant_slot(5, kRedTexel);
    // The second argument is the power of two of the side length: 2 to the power 6 is 64.
    plant_graphic(1030, 6, kRedTexel);  // 64 texels a side
  }
  // Half size and centre of a recorded quad.
  static float half(const std::vector<D3DTLVERTEX>& q) { return (q[1].sx - q[0].sx) / 2; }
  // Vertices 0 and 1 span the width and vertices 0 and 2 the height. A mirrored quad keeps its
  // centre but has a negative half size.
  static float cx(const std::vector<D3DTLVERTEX>& q) { return (q[0].sx + q[1].sx) / 2; }
  static float cy(const std::vector<D3DTLVERTEX>& q) { return (q[0].sy + q[2].sy) / 2; }
};

const Drawer kQuads = [](const Particle* p, int n) { draw_particle_quads(p, n, kSx, kSy); };
const Drawer kSparks = [](const Particle* p, int n) { draw_spark_particles(p, n, kSx, kSy); };
const Drawer kGrey = [](const Particle* p, int n) { draw_grey_particles(p, n, kSx, kSy); };
const Drawer kHeightScaled = [](const Particle* p, int n) { draw_height_scaled_particles(p, n, kSx, kSy, 0); };
// The last argument of this drawer decides whether dying particles, those with negative life, are
// skipped (1) or drawn (0).
const Drawer kHeightScaledSkipping = [](const Particle* p, int n) { draw_height_scaled_particles(p, n, kSx, kSy, 1); };
// The offset is negated because this drawer adds it, whereas the others subtract it; x = 300 thus
// ends at 200 for either kind.
const Drawer kTextured = [](const Particle* p, int n) { draw_textured_particles(p, n, -kSx, -kSy); };

struct PlacementCase {
  const char* what;
  Drawer draw;
  P particle;
  float cx, cy, half;
  uint32_t colour;
  uint32_t sourceBlend;
};

TEST_F(ParticleDrawersTest, EachDrawerPlacesSizesAndColoursItsParticleAsItsFamilyWants) {
  // Grey particles ignore their own colour. Lowering z by 140 moves the centre from 105 to -35,
  // doubles the half size from 10 to 20 and darkens the grey by the same 10, from 57 to 47. The
  // centres of the height-scaled and textured rows fit z − y / 2 − 50: 200 − 15 − 50 = 135 and 200
  // − 20 − 50 = 130.
  const PlacementCase cases[] = {
      {"glow quad with jitter", kQuads,
       P{.x = 300, .y = 200, .z = -30, .life = 5, .size = 12, .jx = 2, .jy = -3, .jz = 4}, 202, 76, 12, 0xC0A0B0D0,
       D3DBLEND_ONE},
      {"spark, half size life >> 3", kSparks, P{.x = 300, .y = 200, .life = 40}, 200, 150, 5, 0xC0A0B0D0,
       D3DBLEND_SRCALPHA},
      {"grey at z 0", kGrey, P{.x = 300, .y = 200, .z = 0, .life = 1}, 200, 105, 10, 0xFF393939, D3DBLEND_ONE},
      {"grey at z -140", kGrey, P{.x = 300, .y = 200, .z = -140, .life = 1}, 200, -35, 20, 0xFF2F2F2F, D3DBLEND_ONE},
      {"height-scaled by the 64-texel graphic", kHeightScaled, P{.x = 300, .y = 30, .z = 200, .life = 9}, 200, 135, 16,
       0xC0A0B0D0, D3DBLEND_SRCALPHA},
      {"textured, size mode 0", kTextured, P{.x = 300, .y = 40, .z = 200, .variant = 5, .size = 20}, 200, 130, 36,
       0xC0A0B0D0, D3DBLEND_SRCALPHA},
      {"textured, own size", kTextured, P{.x = 300, .y = 40, .z = 200, .variant = 5, .size = 9, .sizeMode = 1}, 200,
       130, 9, 0xC0A0B0D0, D3DBLEND_SRCALPHA},
  };
  open();
  plant_all();
  for (const PlacementCase& c : cases) {
    // With an empty log, the blend and depth states checked below must have been set by this very
    // drawer and not by the one before.
    rec().clear();
    // The second particle has life 0. One primitive for two particles proves that it was passed
    // over.
    const std::vector<Particle> ps = make_all({c.particle, P{.x = 10, .y = 10, .life = 0}});
    c.draw(ps.data(), 2);
    const auto prims = primitives();
    ASSERT_EQ(prims.size(), 1u) << c.what << ": the dead particle is skipped";
    const auto& q = prims[0];
    ASSERT_EQ(q.size(), 4u) << c.what;
    EXPECT_FLOAT_EQ(cx(q), c.cx) << c.what;
    EXPECT_FLOAT_EQ(cy(q), c.cy) << c.what;
    EXPECT_FLOAT_EQ(half(q), c.half) << c.what;
    EXPECT_FLOAT_EQ(q[2].sy - q[0].sy, 2 * c.half) << c.what << ": a square";
    for (const D3DTLVERTEX& v : q) EXPECT_EQ(v.color, c.colour) << c.what;
    EXPECT_EQ(draws()[0].args[0], static_cast<uint32_t>(D3DPT_TRIANGLESTRIP)) << c.what;
    EXPECT_EQ(draws()[0].args.back(), 0x19u) << c.what;
    EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_SRCBLEND), c.sourceBlend) << c.what;
    EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_ZENABLE), 0) << c.what;
  }
}

struct LiveCase {
  const char* what;
  Drawer draw;
  bool positive, zero, negative;  // drawn with life 8, 0, -16
};

TEST_F(ParticleDrawersTest, LiveTestsDifferByDrawerAndANegativeSparkIsMirrored) {
  const LiveCase cases[] = {
      {"glow quads", kQuads, true, false, false},
      {"sparks", kSparks, true, false, true},
      {"grey", kGrey, true, false, false},
      {"textured", kTextured, true, false, true},
      {"height-scaled drawing the dying", kHeightScaled, true, false, true},
      {"height-scaled skipping the dying", kHeightScaledSkipping, true, false, false},
  };
  open();
  plant_all();
  // A dying particle takes graphic 1188 − |life| / 2. Life -16 needs number 1180, which has to
  // exist or nothing would be drawn.
  plant_graphic(1188 - 8, 4, kGreenTexel);
  for (const LiveCase& c : cases) {
    const bool expected[3] = {c.positive, c.zero, c.negative};
    const int lives[3] = {8, 0, -16};
    for (int i = 0; i < 3; ++i) {
      rec().clear();
      // Variant 5 matters to the textured drawer, whose texture lies in slot 5.
      const Particle p = particle_of(P{.x = 300, .y = 200, .life = lives[i], .variant = 5});
      c.draw(&p, 1);
      EXPECT_EQ(draws().size(), expected[i] ? 1u : 0u) << c.what << ", life " << lives[i];
    }
  }
  rec().clear();
  const Particle spark = particle_of(P{.x = 300, .y = 200, .life = -16});
  // The half size is life >> 3, and -16 >> 3 = -2. The left corner at 300 − (-2) = 302 then lies
  // to the right of the other one at 298.
  draw_spark_particles(&spark, 1, 0, 0);
  const auto q = primitives().at(0);
  EXPECT_FLOAT_EQ(q[0].sx, 302) << "half size -2: the left corner lies right";
  EXPECT_FLOAT_EQ(q[1].sx, 298);

  rec().clear();
  // A count without an array and an array without a count are both valid calls.
  draw_particle_quads(nullptr, 5, 0, 0);
  draw_grey_particles(&spark, 0, 0, 0);
  EXPECT_TRUE(draws().empty()) << "no array or no count: nothing";
}

TEST_F(ParticleDrawersTest, DyingHeightScaledParticlesTakeTheirOwnGraphicAndTheNextOneTheBaseAgain) {
  open();
  // The three graphics differ in colour and the base one also in size, so the pixel tells which
  // was bound and the half size tells whose texel width was used.
  plant_graphic(1030, 5, kBlueTexel);  // 32 texels
  plant_graphic(1188, 4, kRedTexel);   // 16 texels
  plant_graphic(1187, 4, kGreenTexel);
  // The living particle comes last on purpose: a drawer that kept the dying graphic bound would
  // give it the wrong colour and a half size of 4 instead of 8.
  const std::vector<Particle> ps = make_all({P{.x = 100, .y = 30, .z = 100, .life = -1, .colour = kWhite},
                                             P{.x = 200, .y = 30, .z = 100, .life = -2, .colour = kWhite},
                                             P{.x = 300, .y = 30, .z = 100, .life = 4, .colour = kWhite}});
  draw_height_scaled_particles(ps.data(), 3, 0, 0, 0);
  const auto prims = primitives();
  ASSERT_EQ(prims.size(), 3u);
  EXPECT_FLOAT_EQ(half(prims[0]), 4) << "((30/3 + 6) x 16) >> 6 with the dying graphic's 16 texels";
  EXPECT_FLOAT_EQ(half(prims[2]), 8) << "back to the base graphic's 32 texels";
  EXPECT_EQ(pixel(100, 85), kRed565) << "life -1: graphic 1188";
  EXPECT_EQ(pixel(200, 85), kGreen565) << "life -2: graphic 1187";
  EXPECT_EQ(pixel(300, 85), kBlue565) << "a living particle after them: 1030";
}

TEST_F(ParticleDrawersTest, TexturedParticlesBindOnChangeOnlyAndSkipVariantsWithoutATexture) {
  open();
  plant_slot(5, kRedTexel);
  plant_slot(6, kGreenTexel);
  // A single particle sets the measure, since one draw may bind more than once, for instance to
  // unbind at the end.
  const std::vector<Particle> one = make_all({P{.x = 100, .y = 0, .z = 100, .variant = 5}});
  draw_textured_particles(one.data(), 1, 0, 0);
  const size_t single = bindings();
  rec().clear();
  const std::vector<Particle> same =
      make_all({P{.x = 100, .y = 0, .z = 100, .variant = 5}, P{.x = 200, .y = 0, .z = 100, .variant = 5}});
  draw_textured_particles(same.data(), 2, 0, 0);
  EXPECT_EQ(bindings(), single) << "two particles of one variant bind once";

  rec().clear();
  // A black back buffer makes the pixel at x = 200 stay 0 if the empty slot really draws nothing.
  fill_back(0);
  // Slot 999 is empty, and -3 and 30000 lie outside the table. The valid particle behind them
  // shows that a bad variant is skipped without ending the loop.
  const std::vector<Particle> mixed = make_all({P{.x = 100, .y = 0, .z = 100, .variant = 6, .colour = kWhite},
                                                P{.x = 200, .y = 0, .z = 100, .variant = 999, .colour = kWhite},
                                                P{.x = 300, .y = 0, .z = 100, .variant = -3, .colour = kWhite},
                                                P{.x = 400, .y = 0, .z = 100, .variant = 30000, .colour = kWhite},
                                                P{.x = 500, .y = 0, .z = 100, .variant = 5, .colour = kWhite}});
  draw_textured_particles(mixed.data(), 5, 0, 0);
  EXPECT_EQ(draws().size(), 2u) << "an empty slot and slots outside the table draw nothing";
  EXPECT_EQ(pixel(100, 100), kGreen565);
  EXPECT_EQ(pixel(200, 100), 0);
  EXPECT_EQ(pixel(500, 100), kRed565);
}

TEST_F(ParticleDrawersTest, MeshParticlesColourTheirModelAndSkipModelsOutsideTheTable) {
  open();
  // A mesh of one triangle and one keyframe is enough, because the test counts transforms and
  // reads the material but no pixels.
  auto* m = new CMesh3D(nullptr, nullptr, 0.0f);
  m->vertexCount = m->indexCount = 3;
  m->vertices = m->AllocVertices(3);
  m->indices = m->AllocIndices(3);
  for (int i = 0; i < 3; ++i) m->indices[i] = static_cast<uint16_t>(i);
  m->keyframeCount = 1;
  m->keyVertices[0] = m->AllocVertices(3);
  // Mesh particles use model variant + 15, so variant 2 finds this entry.
  models[17] = m;
  const std::vector<Particle> valid = make_all({P{.x = 300, .y = 200, .life = 3, .variant = 2, .colour = 0xFF102030}});
  draw_mesh_particles(valid.data(), 1, 0, 0);
  // The number of transforms for one model serves as the unit for the second half of the test.
  const size_t oneModel = rec().calls_named("SetTransform").size();
  EXPECT_GT(oneModel, 0u);
  EXPECT_FLOAT_EQ(commonMaterial.material.diffuse.g, 0x20 / 255.0f) << "the model is drawn in the particle's colour";
  EXPECT_FLOAT_EQ(commonMaterial.material.diffuse.a, 1);

  rec().clear();
  // Variants -20 and 600 give the models -5 and 615 outside the table, and variant 3 gives the
  // empty entry 18. The fourth is dead, and its colour would show as a blue of 1 / 255. Negative
  // life counts as alive here, so the last one is drawn.
  const std::vector<Particle> mixed =
      make_all({P{.life = 3, .variant = -20}, P{.life = 3, .variant = 600}, P{.life = 3, .variant = 3},
                P{.life = 0, .variant = 2, .colour = 1}, P{.x = 300, .y = 200, .life = -1, .variant = 2, .colour = 7}});
  draw_mesh_particles(mixed.data(), 5, 0, 0);
  EXPECT_EQ(rec().calls_named("SetTransform").size(), oneModel) << "only the last particle finds a model";
  EXPECT_FLOAT_EQ(commonMaterial.material.diffuse.b, 7 / 255.0f);
}

TEST_F(ParticleDrawersTest, AnimatedParticlesNeedDirect3DPickTheirFrameAndClosePass) {
  open();
  // The frame advances by one graphic for each 32 units of life, so life 40 asks for 1030 + 1.
  // Planting just that one makes the red pixel proof of the choice.
  plant_graphic(1031, 6, kRedTexel);
  const Particle p = particle_of(P{.x = 300, .y = 200, .z = 40, .life = 40, .sizeMode = 100});
  d3dMode = 0;
  draw_animated_particles(&p, 1, kSx, kSy);
  EXPECT_TRUE(draws().empty());
  d3dMode = 4;
  draw_animated_particles(&p, 1, kSx, kSy);
  ASSERT_EQ(draws().size(), 1u);
  EXPECT_FALSE(plat::flags_test(runFlags, RF_3D_PASS)) << "the pass is closed on return";
  const auto q = primitives()[0];
  // In whole numbers T is 6400, the added part 6400 × 40 / 96 = 2666, and 9066 / 260 is cut to 34.
  EXPECT_FLOAT_EQ(half(q), 34) << "T = 64 x 100: (T + T x 40 / 96) / 260";
  EXPECT_FLOAT_EQ(cx(q), 200);
  EXPECT_FLOAT_EQ(cy(q), 130);
  EXPECT_EQ(q[0].color, 0xFFFFFFFFu);
  EXPECT_EQ(pixel(200, 130), kRed565) << "graphic 1030 + 40 / 32";
}

struct BeamCase {
  const char* what;
  int x1, y1;  // from (100, 300)
  size_t segments;
};

// At scale 1 a segment is 64 long, so the count is the length divided by 64, rounded up, and at
// least 2. 320 gives 5 and 330 gives 6; the diagonal of 100 by 100 is about 141 long and gives 3.
TEST_F(ParticleDrawersTest, BeamsHaveAFirstAndALastSegmentAndMiddlesWhileLengthRemains) {
  const BeamCase cases[] = {
      {"no length", 100, 300, 2},     {"shorter than two widths", 200, 300, 2},
      {"five widths", 420, 300, 5},   {"five widths and a bit", 430, 300, 6},
      {"straight down", 100, 500, 4}, {"up and left", 0, 200, 3},
  };
  open();
  for (const BeamCase& c : cases) {
    rec().clear();
    draw_segment_beam(100, 300, c.x1, c.y1, 0, 0, 1.0f);
    EXPECT_EQ(draws().size(), c.segments) << c.what;
  }
  rec().clear();
  // 64 × 0.001 is far below one pixel. Advancing by such a width would hardly ever use up the
  // remaining length of 320, hence the early end.
  draw_segment_beam(100, 300, 420, 300, 0, 0, 0.001f);
  EXPECT_TRUE(draws().empty()) << "a beam of no width draws nothing (and does not loop)";
}

TEST_F(ParticleDrawersTest, ABeamShowsTheFirstMiddleAndLastGraphicsOfItsPhaseAcrossItsWidth) {
  open();
  gameClock.SetCounters(0, 0, 8, 0);  // phase 8 mod 6 = 2
  // The three planted numbers lie six apart, one from each run of six phases: with phase 2 the
  // runs start at 1380 for the first segment, 1386 for the middles and 1392 for the last.
  plant_graphic(1382, 4, kRedTexel);
  plant_graphic(1388, 4, kGreenTexel);
  plant_graphic(1394, 4, kBlueTexel);
  // The offsets 50 and 20 are subtracted from both ends. The length stays 320, so five segments of
  // 64 cover it exactly.
  draw_segment_beam(150, 320, 470, 320, 50, 20, 1.0f);  // on screen from (100, 300) to (420, 300)
  // In this quad vertex 2 lies at the start of the segment and vertex 0 at its far end, while
  // vertices 2 and 3 are the two corners across the beam.
  const auto first = primitives().at(0);
  EXPECT_FLOAT_EQ(first[2].sx, 100);
  EXPECT_FLOAT_EQ(first[0].sx, 164) << "a segment is w = 64 long";
  EXPECT_FLOAT_EQ(first[2].sy - first[3].sy, 64) << "and its edges lie w apart";
  // The samples are segment middles: 132 lies in 100 to 164, 260 in 228 to 292 and 388 in 356 to
  // 420. The last one at y = 250 is 50 from the axis, beyond the half width of 32.
  EXPECT_EQ(pixel(132, 300), kRed565);
  EXPECT_EQ(pixel(260, 300), kGreen565);
  EXPECT_EQ(pixel(388, 300), kBlue565);
  EXPECT_EQ(pixel(260, 250), 0) << "nothing beyond the edges";
}

}  // namespace
