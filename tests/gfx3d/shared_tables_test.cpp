/*
 * Checks the arithmetic that the 3D effects share: a rounding integer square root, the fixed-point
 * and float sine tables, colour shading through fade tables in both 16-bit pixel formats, and the
 * random walk behind lightning bolts. The tables and the bolt list are globals, so the tests that
 * use them hold a ResetState, and they build the tables or the path before reading results.
 * Shading also needs the colour masks set before its tables are built. Bolt walks draw on the
 * random generator, so those tests seed it first and check limits on the path, not exact points.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "base/int_math.h"
#include "gfx3d/bolt_path.h"
#include "gfx3d/reset.h"
#include "gfx3d/shade_colour.h"
#include "gfx3d/sin_tables.h"
#include "platform/sys/crt_rand.h"
#include "render/primitives/colour_tables.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace {

// Root r covers r² − r + 1 up to r² + r: 12 still gives 3 because 3.5² is 12.25, and 13 gives 4.
// The ranges run from edge to edge of each root, so truncation instead of rounding would fail at 3
// and 7.
TEST(IntegerSqrt, RoundsToTheNearestRoot) {
  struct Case {
    int from, to, root;
  };
  for (const Case c : {Case{0, 0, 0}, Case{1, 2, 1}, Case{3, 6, 2}, Case{7, 12, 3}, Case{13, 20, 4}})
    for (int n = c.from; n <= c.to; ++n) EXPECT_EQ(integer_sqrt(n), c.root) << n;
  // Negative input has no root and is answered with −1, whatever its size.
  EXPECT_EQ(integer_sqrt(-1), -1);
  EXPECT_EQ(integer_sqrt(-1000), -1);
  EXPECT_EQ(integer_sqrt(1 << 30), 1 << 15);
}

// The integer tables split a turn into 1000 steps and scale one to 8192, so index 250 is a quarter
// turn and 500 a half. The mark in cosTable[0] has to differ from 8192, the value a finished table
// holds there.
TEST(SinTables, HoldTheMarkUntilBuilt) {
  gh2test::ResetState state{reset_gfx3d_state};
  EXPECT_EQ(cosTable[0], kSinTablesUnbuilt);
  build_sin_tables();
  EXPECT_EQ(cosTable[0], 8192);
  EXPECT_EQ(sinTable[0], 0);
  // The rounded turn leaves the quarter-turn entries a shade below one.
  EXPECT_EQ(sinTable[250], 8191);
  EXPECT_EQ(cosTable[500], -8191);
  // An eighth of a turn: 8192 × 0.70711 is 5792.6, and the fraction is dropped.
  EXPECT_EQ(sinTable[125], 5792);
  // The float tables split the turn into 256 steps, so 64 is the quarter and 128 the half.
  EXPECT_FLOAT_EQ(sinTable256[64], 1.0f);
  EXPECT_FLOAT_EQ(cosTable256[0], 1.0f);
  EXPECT_NEAR(cosTable256[128], -1.0f, 1e-6f);
}

// The parameter is true for 5-6-5 pixels and false for 5-5-5.
class ShadeColour : public ::testing::TestWithParam<bool> {
 protected:
  gh2test::ResetState state{reset_primitives_state};
  void SetUp() override {
    if (GetParam()) {
      set_colour_format_words(0xF800, 0x07E0, 0x001F);
    } else {
      set_colour_format_words(0x7C00, 0x03E0, 0x001F);
    }
    build_fade_tables();
  }
  uint16_t white() const { return GetParam() ? 0xFFFF : 0x7FFF; }
};

// Only levels 1 to 15 shade. Zero gives black, while 16, larger levels and negative ones hand the
// colour back unchanged.
TEST_P(ShadeColour, LevelZeroIsBlackSixteenAndBeyondTheColourItself) {
  for (const uint16_t c : {white(), uint16_t{0x1234}, uint16_t{0x001F}}) {
    EXPECT_EQ(shade_colour(c, 0), 0);
    EXPECT_EQ(shade_colour(c, 16), c);
    EXPECT_EQ(shade_colour(c, 40), c);
    EXPECT_EQ(shade_colour(c, -3), c);
  }
}

TEST_P(ShadeColour, MiddleLevelsGoThroughTheFadeTables) {
  const bool is565 = GetParam();
  const uint16_t c = white();
  // Half of full white: 16 of 31 (halves round up), and 32 of 63 for a 6-bit green.
  const uint16_t half =
      is565 ? static_cast<uint16_t>(16 << 11 | 32 << 5 | 16) : static_cast<uint16_t>(16 << 10 | 16 << 5 | 16);
  // Level 8 is 8/16: 31 × 8 / 16 = 15.5 becomes 16 and 63 × 8 / 16 = 31.5 becomes 32, which makes
  // 0x8410 in 565 and 0x4210 in 555.
  EXPECT_EQ(shade_colour(c, 8), half);
  for (int k = 1; k < 16; ++k) {
    const uint16_t red = is565 ? 0xF800 : 0x7C00;
    // The red index equals the colour shifted right by ten bits: 0xF800 gives 62 and 0x7C00 gives
    // 31. Blue sits in the low bits and is its own index.
    EXPECT_EQ(shade_colour(red, k), fadeRed[k][is565 ? 62 : 31]) << k;
    EXPECT_EQ(shade_colour(0x001F, k), fadeGreenBlue[k][0x1F]) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ShadeColour, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "565" : "555"; });

class BoltPath : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_gfx3d_state};
};

TEST_F(BoltPath, BuildsTheSineTablesOnFirstUse) {
  plat::srand(7);
  build_bolt_path(0, 0, 300, 0);
  EXPECT_EQ(cosTable[0], 8192);
}

TEST_F(BoltPath, WalksInShortStepsUntilItReachesTheTarget) {
  for (const unsigned seed : {1u, 2u, 3u, 99u}) {
    plat::srand(seed);
    build_bolt_path(100, 100, 400, 250);
    ASSERT_GT(boltSegmentCount, 0);
    ASSERT_LE(boltSegmentCount, kMaxBoltSegments + 1);
    EXPECT_EQ(boltSegments[0].startX, 100);
    EXPECT_EQ(boltSegments[0].startY, 100);
    // Points at the last segment of the main walk and passes over forks, so the segment after a
    // fork must join the one before it.
    const BoltSegment* last = nullptr;
    for (int i = 0; i < boltSegmentCount; ++i) {
      const BoltSegment& s = boltSegments[i];
      if (s.sideX == kBoltForkMark) {
        // A fork leaves from the start of the segment before it, at most 15 pixels off its end.
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(s.startX, last->startX);
        EXPECT_EQ(s.startY, last->startY);
        EXPECT_LE(std::abs(s.endX - last->endX), 15);
        EXPECT_LE(std::abs(s.endY - last->endY), 15);
        continue;
      }
      if (last) {
        EXPECT_EQ(s.startX, last->endX) << "seed " << seed << " segment " << i;
        EXPECT_EQ(s.startY, last->endY);
      }
      // 4.5 pixels a step, the shift rounding down.
      EXPECT_LE(std::abs(s.endX - s.startX), 5);
      EXPECT_LE(std::abs(s.endY - s.startY), 5);
      // Fork rows carry kBoltForkMark in sideX and have left the loop body by now, so this bound
      // applies to real side steps only.
      EXPECT_LE(std::abs(s.sideX), 1);
      EXPECT_LE(std::abs(s.sideY), 1);
      last = &s;
    }
    // 300 × 150 pixels away: about 75 steps to come within 60 pixels, then 29 more, so the list
    // fills unless the walk steers straight; either way it ended close to the target or full.
    const int dx = last->endX - 400, dy = last->endY - 250;
    EXPECT_TRUE(boltSegmentCount >= kMaxBoltSegments || dx * dx + dy * dy <= 100 * 100) << seed;
  }
}

// The start is about 14 pixels from the target, so the closing run of 29 steps begins at once. The
// list must not fill up, or it would cut the run short.
TEST_F(BoltPath, WithinSixtyPixelsOfTheTargetGoesOnFor29Steps) {
  for (const unsigned seed : {5u, 6u, 7u}) {
    plat::srand(seed);
    build_bolt_path(0, 0, 10, 10);
    ASSERT_LT(boltSegmentCount, kMaxBoltSegments);
    int near = 0;
    for (int i = 0; i < boltSegmentCount; ++i) {
      const BoltSegment& s = boltSegments[i];
      if (s.sideX == kBoltForkMark) continue;
      const int dx = s.startX - 10, dy = s.startY - 10;
      // integer_sqrt rounds, so squared distances up to 3660 (60 × 61) still count as 60.
      near += integer_sqrt(dx * dx + dy * dy) <= 60;
    }
    EXPECT_EQ(near, 29) << seed;
  }
}

}  // namespace
