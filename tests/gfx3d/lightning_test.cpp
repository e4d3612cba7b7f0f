// Lightning: the tables, the set-up of a bolt's walk (seeded), the glow strip, and the drawing on
// the Direct3D path (recorded) and in software (into a plain screen).
#include "gfx3d/lightning.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "effect_fixture.h"
#include "effect_screen.h"
#include "gfx3d/effect_colours.h"
#include "platform/sys/crt_rand.h"
#include "render/primitives/lightning_walk.h"

namespace {

using namespace plat::d3d;
using gh2test::EffectScreen;
using gh2test::EffectTest;

// The bytes are copied out, since the recorder keeps them untyped. The data must hold whole
// vertices: the count rounds down, but the copy takes every byte.
std::vector<D3DTLVERTEX> vertices_of(const RecordedCall& c) {
  std::vector<D3DTLVERTEX> v(c.data.size() / sizeof(D3DTLVERTEX));
  std::memcpy(v.data(), c.data.data(), c.data.size());
  return v;
}

struct LightningWalk : ::testing::Test {
  gh2test::ResetState state{reset_gfx3d_state, reset_lightning_walk};
  // Seeding before each test makes the random walk the same on every run.
  void SetUp() override { plat::srand(1234); }
};

TEST_F(LightningWalk, TablesHoldBoundedRandomRows) {
  init_lightning_tables();
  const int32_t chances[kBranchChanceEntries] = {2, 2, 2, 2, 2, 2, 3, 3, 4};
  for (int i = 0; i < kBranchChanceEntries; ++i) EXPECT_EQ(branchChanceTable[i], chances[i]) << i;
  for (int c = 0; c < kJitterColumns; ++c) EXPECT_EQ(lightningRandTable[c], 0);
  // Row r holds only values below r. A table of zeros would pass that bound too, so at least one
  // entry must differ from 0.
  bool rowsVary = false;
  for (int r = 1; r < kJitterRows; ++r)
    for (int c = 0; c < kJitterColumns; ++c) {
      EXPECT_LT(lightningRandTable[r * kJitterColumns + c], r);
      rowsVary |= lightningRandTable[r * kJitterColumns + c] != 0;
    }
  EXPECT_TRUE(rowsVary);
}

TEST_F(LightningWalk, BoltWalksAndLeavesItsSegmentsNearThePath) {
  const int32_t n = start_lightning(100, 100, 300, 180, 0, 15, 7);
  EXPECT_EQ(lightningTablesBuilt, 1);
  ASSERT_GT(n, 0);
  EXPECT_EQ(n, lightningSegmentCount);
  EXPECT_EQ(lightningSegmentBytes, 12 * n);
  for (int i = 0; i < n; ++i) {
    const LightningSegment& s = lightningSegments[i];
    // The box leaves 60 pixels round the ends (100, 100) and (300, 180), because the walk strays
    // from the straight line.
    EXPECT_TRUE(s.x0 > 40 && s.x0 < 360 && s.y0 > 40 && s.y0 < 240) << i;
  }
  // The same seed and generator state walk the same bolt.
  const std::vector<LightningSegment> first(lightningSegments, lightningSegments + n);
  // The first bolt was copied because the next walk fills the same array. The generator has moved
  // on by now, so it must be seeded again.
  reset_lightning();
  plat::srand(1234);
  ASSERT_EQ(start_lightning(100, 100, 300, 180, 0, 15, 7), n);
  EXPECT_EQ(std::memcmp(first.data(), lightningSegments, first.size() * sizeof(LightningSegment)), 0);
}

TEST_F(LightningWalk, CoincidingEndsAndAZeroSpreadStillWalk) {
  EXPECT_GT(start_lightning(200, 200, 200, 200, 0, 15, 3), 0);
  // A spread of 0 counts as 1: the end moves by at most one pixel.
  start_lightning(100, 100, 300, 100, 0, 0, 3);
  EXPECT_EQ(lightningSpreadSq, 2);
  start_lightning(100, 100, 300, 100, 0, -4, 3);
  EXPECT_EQ(lightningSpreadSq, 2);
}

TEST_F(LightningWalk, ThicknessSetsTheEnergyCapAndTheBrightestLevel) {
  struct Case {
    int32_t thickness, cap, maxLevel;
  } cases[] = {{-6, 32, 6}, {0, 128, 15}};
  for (const Case& c : cases) {
    const int32_t n = start_lightning(50, 50, 400, 300, c.thickness, 15, 11);
    EXPECT_EQ(lightningBranches[0].energyCap, c.cap) << c.thickness;
    // A thickness of -6 gives a base of 4 and one of 0 gives 10. The levels come from a random
    // walk, so only their bounds are checked.
    EXPECT_EQ(lightningLevelBase, c.thickness + 10);
    int brightest = 0;
    for (int i = 0; i < n; ++i) brightest = std::max<int>(brightest, lightningSegments[i].level);
    EXPECT_LE(brightest, c.maxLevel) << c.thickness;
    EXPECT_GT(brightest, 0) << c.thickness;
  }
}

TEST(GlowStrip, VerticalBoltsStripLiesAlongIt) {
  D3DTLVERTEX v[6];
  glow_strip(v, 100, 100, 100, 220, 0x11223344);
  // Length 120: L = 2, the strip runs from 60 above the start to 60 below the end, 120 wide.
  const float along[6] = {40, 40, 160, 160, 280, 280};
  // Vertices come in pairs across the bolt, at the strip's start, middle and end, each 60 from the
  // axis: 100 - 60 = 40, then 160, then 220 + 60 = 280.
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(v[i].sy, along[i], 0.1) << i;
    EXPECT_NEAR(std::fabs(v[i].sx - 100), 60, 0.1) << i;
    EXPECT_EQ(v[i].color, 0x11223344u);
  }
  EXPECT_LT(v[0].sx, 100);  // the left side of a downward bolt carries the across offset +30
  // Upward and leftward bolts turn the strip round.
  glow_strip(v, 100, 100, 100, 40, 1);
  // These bolts are 60 long, so L is 1: the strip runs 30 past the end, to 40 - 30 = 10, and its
  // half width is 30 as well.
  EXPECT_NEAR(v[4].sy, 100 - 90, 0.1);
  glow_strip(v, 100, 100, 40, 100, 1);
  EXPECT_NEAR(v[4].sx, 100 - 90, 0.1);
  EXPECT_NEAR(v[4].sy, 100 - 30, 0.1);
  // Coinciding ends give a point.
  glow_strip(v, 70, 80, 70, 80, 1);
  // With no length there is no direction, so all six vertices fall on the point and the strip
  // covers no area.
  for (const D3DTLVERTEX& p : v) EXPECT_TRUE(p.sx == 70 && p.sy == 80);
}

TEST(GlowStrip, RandomGlowKeepsItsChannelsInTheirRanges) {
  plat::srand(99);
  D3DTLVERTEX v[6];
  for (int i = 0; i < 200; ++i) {
    // kRandomGlow is a marker, not a colour: the strip draws a random one in its place, hence the
    // 200 rounds.
    glow_strip(v, 0, 0, 10, 10, kRandomGlow);
    const uint32_t c = v[0].color;
    const uint32_t a = c >> 24, r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
    EXPECT_TRUE(a >= 31 && a <= 127) << std::hex << c;
    int narrow = 0;
    for (const uint32_t ch : {r, g, b}) {
      EXPECT_TRUE(ch >= 15 && ch <= 127) << std::hex << c;
      // One channel at most may fall to the lower floor of 15; the others stay at 31 or more.
      narrow += ch < 31;
    }
    EXPECT_LE(narrow, 1) << std::hex << c;
  }
}

class LightningD3D : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    open_display();
    init_effect_colours();
    rec().clear();
  }
  // count segments down the screen at levels 0, 1, 2, … and alpha 9.
  static void fill_segments(int count) {
    for (int i = 0; i < count; ++i)
      lightningSegments[i] = LightningSegment{static_cast<int16_t>(10 + i), 10, static_cast<int16_t>(12 + i), 20,
                                              static_cast<int16_t>(i % 16), 9};
  }
};

TEST_F(LightningD3D, SegmentsGoOutAsLineListsOfTwentyFour) {
  fill_segments(50);
  draw_lightning(10, 10, 60, 20, 50, 1, kNoGlow);
  const auto d = draws();
  ASSERT_EQ(d.size(), 3u);
  // Two vertices a segment and 24 segments a batch: 50 segments go out as 24, 24 and 2.
  const uint32_t counts[3] = {48, 48, 4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(d[i].args[0], static_cast<uint32_t>(D3DPT_LINELIST));
    EXPECT_EQ(d[i].args[2], counts[i]) << i;
  }
  const auto second = vertices_of(d[1]);
  // Segment 24 (level 8): alpha nibble 9 over the red column of level 8.
  EXPECT_EQ(second[0].color, 0x90000000u | levelColours32[8][1]);
  // Segment 24 starts at x = 10 + 24 and has level 24 % 16 = 8.
  EXPECT_EQ(second[0].sx, 34);
  EXPECT_EQ(second[1].sy, 20);
  EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_SRCBLEND), D3DBLEND_SRCALPHA);
}

TEST_F(LightningD3D, GlowStripIsAdditiveUnlessTurnedOff) {
  fill_segments(3);
  draw_lightning(10, 10, 60, 20, 3, 0, 0x40102030);
  auto d = draws();
  ASSERT_EQ(d.size(), 2u);
  // The glow goes out before the lines, so the bolt is drawn on top of it.
  EXPECT_EQ(d[0].args[0], static_cast<uint32_t>(D3DPT_TRIANGLESTRIP));
  EXPECT_EQ(d[0].args[2], 6u);
  EXPECT_EQ(vertices_of(d[0])[0].color, 0x40102030u);
  rec().clear();
  draw_lightning(10, 10, 60, 20, 3, 0, kNoGlow);
  d = draws();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].args[0], static_cast<uint32_t>(D3DPT_LINELIST));
}

TEST_F(LightningD3D, JoinsAnOpenPassElseBracketsItsOwnScene) {
  fill_segments(2);
  draw_lightning(10, 10, 60, 20, 2, 2, kNoGlow);
  EXPECT_EQ(rec().calls_named("BeginScene").size(), 1u);
  EXPECT_EQ(rec().calls_named("EndScene").size(), 1u);
  // Direct3D scenes don't nest, so inside an open pass the drawing must neither begin nor end one.
  // Clearing the recorder afterwards keeps the pass's own calls out of the counts.
  ASSERT_TRUE(begin_3d_pass());
  rec().clear();
  draw_lightning(10, 10, 60, 20, 2, 2, kNoGlow);
  EXPECT_EQ(rec().calls_named("BeginScene").size(), 0u);
  EXPECT_EQ(rec().calls_named("EndScene").size(), 0u);
  EXPECT_EQ(draws().size(), 1u);
}

class LightningSoftware : public ::testing::Test {
 protected:
  EffectScreen screen{true};
};

TEST_F(LightningSoftware, GlowStripsQueueUpToFifteenAFrame) {
  for (int i = 0; i < 16; ++i) draw_lightning(10, 10 + i, 60, 20, 0, 0, i == 0 ? kNoGlow : 0x01000000u + i);
  // The sixteenth strip is dropped, so slot 14 still holds the one from i = 14. Queuing touches no
  // pixels, and with no segments to draw the screen stays as it was.
  EXPECT_EQ(glowStripCount, 15);
  EXPECT_EQ(glowStrips[0][0].color, kNoGlow);  // queued all the same
  EXPECT_EQ(glowStrips[14][0].color, 0x0100000Eu);
  EXPECT_EQ(screen.changed(), 0);
}

TEST_F(LightningSoftware, SegmentsAreLinesOfThePreparedColours) {
  lightningSegments[0] = LightningSegment{20, 30, 60, 30, 16 - 1, 15};
  lightningSegments[1] = LightningSegment{-50, -40, -10, -5, 15, 15};  // off the screen
  draw_lightning(20, 30, 60, 30, 2, 1, kNoGlow);
  const uint16_t colour = levelLineStates[15][1].colour;
  EXPECT_EQ(screen.px(40, 30), colour);
  EXPECT_EQ(screen.px(60, 30), colour);
  EXPECT_EQ(screen.px(40, 31), EffectScreen::kBackground);
  // The line changes one pixel less than the 41 columns from 20 to 60, and x = 60 is among those
  // drawn. The segment off the screen adds nothing.
  EXPECT_EQ(screen.changed(), 40);
  EXPECT_TRUE(screen.guard_intact());
}

}  // namespace
