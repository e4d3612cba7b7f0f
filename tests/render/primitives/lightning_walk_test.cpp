#include "render/primitives/lightning_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "platform/sys/crt_rand.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace {

constexpr int kSegmentBytes = static_cast<int>(sizeof(LightningSegment));

int segment_count() { return lightningSegmentBytes / kSegmentBytes; }

class LightningWalk : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_primitives_state};

  // The tables as the bolt set-up builds them, from the run-time generator seeded with seed.
  static void fill_tables(unsigned seed) {
    plat::srand(seed);
    for (int i = 0; i < kBranchChanceEntries; ++i) branchChanceTable[i] = (256 / (16 - i)) / 8;
    for (int row = 0; row < kJitterRows; ++row) {
      for (int col = 0; col < kJitterColumns; ++col) {
        lightningRandTable[row * kJitterColumns + col] = static_cast<uint8_t>(row == 0 ? 0 : plat::rand() % row);
      }
    }
    for (int i = 0; i < kLightningRandomBytes; ++i) {
      lightningRandTable[kJitterRows * kJitterColumns + i] = static_cast<uint8_t>(plat::rand() % 256);
    }
  }

  // One bolt from (x0, y0) to (x1, y1) as the bolt set-up starts it (without the end-point jitter).
  static void start_bolt(int x0, int y0, int x1, int y1, int thickness, int spread, uint32_t seed) {
    for (LightningBranch& b : lightningBranches) b.energy = 0;
    lightningLevelBase = thickness + 10;
    lightningSeed = seed;
    lightningFreeBranches = 6;
    LightningBranch& b = lightningBranches[0];
    b = LightningBranch{};
    b.x = b.lastX = x0;
    b.y = b.lastY = y0;
    b.targetX = x1;
    b.targetY = y1;
    b.stepX = (x1 - x0) / 64;
    b.stepY = (y1 - y0) / 64;
    b.energyCap = (thickness + 8) * 16;
    b.energy = b.energyCap / 4 + 16;
    b.lengthLeft = std::abs(x1 - x0) + std::abs(y1 - y0);
    lightningSpreadSq = 2 * spread * spread;
    lightningSegmentBytes = 0;
  }
};

TEST_F(LightningWalk, BoltsEndWithEveryBranchDeadAndLegalSegments) {
  struct Case {
    int x0, y0, x1, y1, thickness, spread;
    uint32_t seed;
  } cases[] = {
      {100, 100, 700, 500, 0, 15, 1},   {640, 20, 40, 460, 0, 15, 77},         {300, 300, 303, 296, 0, 5, 5},
      {10, 700, 1000, 10, -6, 5, 9999}, {0, 0, 1023, 767, 0, 15, 0xFFFFFFF0u}, {50, 50, 1900, 1400, 500, 15, 3},
  };
  for (const Case& c : cases) {
    for (const unsigned tableSeed : {1u, 42u}) {
      fill_tables(tableSeed);
      start_bolt(c.x0, c.y0, c.x1, c.y1, c.thickness, c.spread, c.seed);
      step_lightning();
      SCOPED_TRACE(testing::Message() << "bolt to " << c.x1 << "," << c.y1 << " table seed " << tableSeed);
      for (const LightningBranch& b : lightningBranches) EXPECT_EQ(b.energy, 0);
      EXPECT_EQ(lightningSegmentBytes % kSegmentBytes, 0);
      EXPECT_GT(segment_count(), 0);
      EXPECT_LE(segment_count(), kLightningSegmentCapacity);
      for (int i = 0; i < segment_count(); ++i) {
        const LightningSegment& s = lightningSegments[i];
        ASSERT_TRUE(s.level >= 0 && s.level <= 15 && s.alpha >= 0 && s.alpha <= 15) << "segment " << i;
      }
      // The main branch ends near its target.
      const LightningBranch& main = lightningBranches[0];
      EXPECT_LE(std::abs(main.x - c.x1) + std::abs(main.y - c.y1), 64);

      // The same bolt into a list with room for only 20 more keeps its first 20 lines.
      const int count = segment_count();
      const LightningSegment first = lightningSegments[0];
      start_bolt(c.x0, c.y0, c.x1, c.y1, c.thickness, c.spread, c.seed);
      lightningSegmentBytes = (kLightningSegmentCapacity - 20) * kSegmentBytes;
      step_lightning();
      EXPECT_EQ(segment_count(), kLightningSegmentCapacity - 20 + std::min(count, 20));
      EXPECT_EQ(lightningSegments[kLightningSegmentCapacity - 20].x0, first.x0);
    }
  }
}

// With zero tables the walk is plain arithmetic: a branch of energy 300 far from its target steps once
// and dies, emitting 300 / 32 + 1 = 10 parallel lines offset in x.
TEST_F(LightningWalk, WideBranchEmitsParallelLinesWithLevelsKeptInRange) {
  for (int i = 0; i < kBranchChanceEntries; ++i) branchChanceTable[i] = 2;
  LightningBranch& b = lightningBranches[0];
  b = LightningBranch{};
  b.energy = b.energyCap = 300;
  b.x = b.lastX = 100;
  b.y = b.lastY = 100;
  b.targetX = 1000;
  b.targetY = 100;
  step_lightning();

  // Amplitude 900/32 + 900/64 = 42: step x = 900/32 - 21 = 7, step y = -21.
  EXPECT_EQ(b.x, 107);
  EXPECT_EQ(b.y, 79);
  ASSERT_EQ(segment_count(), 10);
  const int16_t levels[10][2] = {{15, 7}, {7, 1}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
  for (int i = 0; i < 10; ++i) {
    const int k = i - 5;
    const LightningSegment& s = lightningSegments[i];
    EXPECT_EQ(s.x0, 100 + k);
    EXPECT_EQ(s.y0, 100);
    EXPECT_EQ(s.x1, 107 + k);
    EXPECT_EQ(s.y1, 79);
    EXPECT_EQ(s.level, levels[i][0]) << "line " << i;
    EXPECT_EQ(s.alpha, levels[i][1]) << "line " << i;
  }
}

// A target far off the screen gives an amplitude beyond the last jitter row: the walk jitters with
// the last row, centred on its middle.
TEST_F(LightningWalk, FarTargetsJitterWithTheLastRow) {
  for (int i = 0; i < kBranchChanceEntries; ++i) branchChanceTable[i] = 2;
  for (int col = 0; col < kJitterColumns; ++col) lightningRandTable[(kJitterRows - 1) * kJitterColumns + col] = 126;
  LightningBranch& b = lightningBranches[0];
  b = LightningBranch{};
  b.energy = b.energyCap = 64;
  b.targetX = 64000;
  step_lightning();
  EXPECT_EQ(b.x, 64000 / 32 + 126 - 63);
  EXPECT_EQ(b.y, 126 - 63);
}

TEST_F(LightningWalk, FullListDropsFurtherLines) {
  for (int i = 0; i < kBranchChanceEntries; ++i) branchChanceTable[i] = 2;
  const LightningBranch wide{300, 0, 0, 0, 0, 0, 1000, 100, 100, 100, 100, 100, 300};
  struct Case {
    int32_t startBytes, endBytes, written;
  } cases[] = {{(kLightningSegmentCapacity - 3) * kSegmentBytes, kLightningSegmentCapacity * kSegmentBytes, 3},
               {kLightningSegmentCapacity * kSegmentBytes, kLightningSegmentCapacity * kSegmentBytes, 0},
               {kLightningSegmentCapacity * kSegmentBytes + 48, kLightningSegmentCapacity * kSegmentBytes + 48, 0},
               {-12, -12, 0}};
  for (const Case& c : cases) {
    lightningBranches[0] = wide;
    lightningSegmentBytes = c.startBytes;
    lightningSegments[kLightningSegmentCapacity - 3] = LightningSegment{};
    step_lightning();
    EXPECT_EQ(lightningSegmentBytes, c.endBytes);
    if (c.written == 3) {
      EXPECT_EQ(lightningSegments[kLightningSegmentCapacity - 3].x0, 95);
    }
  }
}

// With every record active no split finds room; when the records die in the last round, each one that
// still steps splits into the lowest record that has just died.
TEST_F(LightningWalk, SplitsOnlyIntoRecordsThatAreFree) {
  for (int i = 0; i < kBranchChanceEntries; ++i) branchChanceTable[i] = 2;  // zero row entries: always try
  for (int i = 0; i < kLightningBranches; ++i) {
    LightningBranch& b = lightningBranches[i];
    b = LightningBranch{};
    b.energy = b.energyCap = 1000;
    b.lengthLeft = 5;
    b.x = b.lastX = 10 * i;
    b.y = b.lastY = 0;
    b.targetX = 2000 + i;
    b.targetY = 1000 + i;
  }
  step_lightning();
  EXPECT_EQ(lightningBranches[0].targetX, 2000);
  for (int i = 1; i < kLightningBranches; ++i) {
    EXPECT_EQ(lightningBranches[i].targetX, 2000 + i - 1) << "record " << i;
    EXPECT_EQ(lightningBranches[i].energy, 0);
  }
}

TEST_F(LightningWalk, AllBranchesDeadEndsTheWalkAtOnce) {
  fill_tables(3);
  lightningSegmentBytes = 0;
  step_lightning();  // no active record: one round, nothing emitted
  EXPECT_EQ(lightningSegmentBytes, 0);
  EXPECT_EQ(lightningAllDead, 1);
}

// The bolts the game shows are these walks step for step: each bolt of the table, on the tables of
// two seeds, leaves the same segment list (its count and an FNV-1a hash of its bytes), the same
// seed and the same free-record counters as recorded. A faster walk must not take another path.
TEST_F(LightningWalk, EachBoltWalksTheRecordedPath) {
  struct Bolt {
    int x0, y0, x1, y1, thickness, spread;
    uint32_t seed;
  };
  struct Path {
    int segments;
    uint32_t seed;
    int freeBranches, freeBranch;
    uint64_t hash;
  };
  const Bolt bolts[] = {
      {100, 100, 700, 500, 0, 15, 1},      {640, 20, 40, 460, 0, 15, 77},           {300, 300, 303, 296, 0, 5, 5},
      {10, 700, 1000, 10, -6, 5, 9999},    {0, 0, 1023, 767, 0, 15, 0xFFFFFFF0u},   {50, 50, 1900, 1400, 500, 15, 3},
      {500, 400, 520, 380, 3, 40, 123456}, {900, 100, 100, 700, 8, 2, 0x7FFFFFFFu},
  };
  // Per bolt: table seed 1, then table seed 42.
  const Path paths[][2] = {
      {{259, 907966u, 7, 0, 0x6d719c566776e848ull}, {526, 977665u, 3, 0, 0x08866eed8ad66d05ull}},
      {{331, 952163u, 6, 0, 0x559df37e7c226d87ull}, {423, 1015344u, 4, 3, 0xf50afd8d0d9f29e7ull}},
      {{8, 879u, 7, 1, 0x7d9cd5d0d0b0ab04ull}, {6, 751u, 6, 2, 0xe858df1c3800da8bull}},
      {{254, 1228309u, 6, 0, 0x56ee8accd8956b47ull}, {277, 1351003u, 5, 0, 0xa5b7c34fa0665dbbull}},
      {{488, 1636119u, 5, 0, 0xb53876c7e180d684ull}, {448, 1729014u, 6, 0, 0xe7ea459b1357d209ull}},
      {{858, 2878255u, 6, 0, 0x9b81579905523aa4ull}, {1354, 3099341u, 7, 0, 0xab7d9b5341e02c7dull}},
      {{10, 124752u, 6, 2, 0xcb26b779920fb825ull}, {17, 125066u, 6, 2, 0x2848c95cd25ad03bull}},
      {{355, 2148800545u, 7, 0, 0x88b71a5d78930423ull}, {403, 2148853050u, 5, 1, 0xda676c34040ff3c0ull}},
  };
  static_assert(std::size(bolts) == std::size(paths));
  for (size_t i = 0; i < std::size(bolts); ++i) {
    const Bolt& c = bolts[i];
    for (int t = 0; t < 2; ++t) {
      SCOPED_TRACE(testing::Message() << "bolt " << i << " table seed " << (t == 0 ? 1 : 42));
      fill_tables(t == 0 ? 1u : 42u);
      start_bolt(c.x0, c.y0, c.x1, c.y1, c.thickness, c.spread, c.seed);
      step_lightning();
      uint64_t hash = 1469598103934665603ull;
      const auto* bytes = reinterpret_cast<const uint8_t*>(lightningSegments);
      for (int k = 0; k < lightningSegmentBytes; ++k) hash = (hash ^ bytes[k]) * 1099511628211ull;
      const Path& want = paths[i][t];
      EXPECT_EQ(segment_count(), want.segments);
      EXPECT_EQ(lightningSeed, want.seed);
      EXPECT_EQ(lightningFreeBranches, want.freeBranches);
      EXPECT_EQ(lightningFreeBranch, want.freeBranch);
      EXPECT_EQ(hash, want.hash);
      EXPECT_EQ(lightningAllDead, 1);
    }
  }
}

}  // namespace
