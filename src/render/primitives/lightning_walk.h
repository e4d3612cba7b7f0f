// The random walk of a lightning bolt: up to eight branches run from their start toward their target,
// jitter, split and fade, and leave a list of short line segments that the bolt drawer shows. The bolt
// set-up fills the tables, the branch records and the walk parameters, then calls step_lightning.
#pragma once

#include <cstdint>

constexpr int kLightningBranches = 8;
constexpr int kLightningSegmentCapacity = 8192;
constexpr int kJitterRows = 128;
constexpr int kJitterColumns = 32;
constexpr int kLightningRandomBytes = 1024;
constexpr int kLightningRandTableBytes = kJitterRows * kJitterColumns + kLightningRandomBytes;  // 5120
constexpr int kBranchChanceEntries = 9;
constexpr int kLightningMaxLevel = 15;  // the bolt drawer's colour rows and alpha nibble hold 0..15

// One branch of the walk. Positions are screen pixels.
struct LightningBranch {
  int32_t energy;      // 0 = inactive; also the width and brightness of the emitted segments
  int32_t lengthLeft;  // steps left; the branch dies when they run out
  int32_t stepX, stepY;
  int32_t prevStepX, prevStepY;  // the step at the last emitted segment
  int32_t targetX, targetY;
  int32_t lastX, lastY;  // the position at the last emitted segment
  int32_t x, y;
  int32_t energyCap;  // branch 0's energy grows toward it
};

// One line of the bolt: level is the colour row, alpha the line's alpha nibble (both 0..15).
struct LightningSegment {
  int16_t x0, y0, x1, y1;
  int16_t level, alpha;
};
static_assert(sizeof(LightningSegment) == 12);

// Jitter rows (row a, 32 bytes, values 0..a-1; row 0 all zero), then 1,024 random bytes read as 32-bit
// little-endian words at even offsets.
extern uint8_t lightningRandTable[kLightningRandTableBytes];
// The jitter row that decides a branching, by the count of free branches: 2, 2, 2, 2, 2, 2, 3, 3, 4.
extern int32_t branchChanceTable[kBranchChanceEntries];

extern LightningBranch lightningBranches[kLightningBranches];
extern LightningSegment lightningSegments[kLightningSegmentCapacity];
extern int32_t lightningSegmentBytes;  // write position in the segment list, 12 bytes a segment

extern int32_t lightningLevelBase;     // added to energy / 16 for a segment's level
extern uint32_t lightningSeed;         // running index into the random tables
extern int32_t lightningFreeBranches;  // free records found by the last scan
extern int32_t lightningFreeBranch;    // the lowest free record found by the last scan (-1: none)
extern int32_t lightningSpreadSq;      // radius of the end region, squared (2 x spread^2)
extern int32_t lightningAllDead;       // 1 while no branch of the current round is alive

// Runs rounds over the branch records until a round ends with every record dead, appending segments
// to the list (at most its capacity; further segments are dropped). Leaves every record inactive.
void step_lightning();

// Tables, records, list and parameters back to zero, for tests.
void reset_lightning_walk();
