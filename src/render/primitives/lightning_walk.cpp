#include "render/primitives/lightning_walk.h"

#include <bit>
#include <cstring>

uint8_t lightningRandTable[kLightningRandTableBytes];
int32_t branchChanceTable[kBranchChanceEntries];
LightningBranch lightningBranches[kLightningBranches];
LightningSegment lightningSegments[kLightningSegmentCapacity];
int32_t lightningSegmentBytes = 0;
int32_t lightningLevelBase = 0;
uint32_t lightningSeed = 0;
int32_t lightningFreeBranches = 0;
int32_t lightningFreeBranch = -1;
int32_t lightningSpreadSq = 0;
int32_t lightningAllDead = 0;

namespace {

constexpr int kRandomBytesStart = kJitterRows * kJitterColumns;
constexpr int32_t kSegmentBytes = static_cast<int32_t>(sizeof(LightningSegment));

// |v|' of the walk: v for v >= 0, -v - 1 (the one's complement) below.
uint32_t ones_abs(int32_t v) { return static_cast<uint32_t>(v >= 0 ? v : ~v); }

// Entry (row, column index & 31) of the jitter rows; rows past the last are read as the last.
int32_t jitter(uint32_t row, uint32_t index) {
  if (row >= kJitterRows) row = kJitterRows - 1;
  return lightningRandTable[row * kJitterColumns + (index & (kJitterColumns - 1))];
}

// The 32-bit little-endian random word at the even offset the index selects; the bytes wrap around
// the end of the 1,024 random bytes.
uint32_t random_word(uint32_t index) {
  const uint8_t* bytes = lightningRandTable + kRandomBytesStart;
  const uint32_t offset = index & (kLightningRandomBytes - 2);
  const uint32_t third = (offset + 2) & (kLightningRandomBytes - 1);  // 0 at the last even offset
  return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<uint32_t>(bytes[third]) << 16 | static_cast<uint32_t>(bytes[third + 1]) << 24;
}

int16_t clamp_level(int32_t level) {
  return static_cast<int16_t>(level < 0 ? 0 : (level > kLightningMaxLevel ? kLightningMaxLevel : level));
}

// One run of the walk. It keeps the seed, the free-record counters, the branch records and the
// list position in a local copy while it steps, so that the compiler holds them in registers
// instead of reloading the globals after every store (a branch field may alias any of them), and
// writes them back when the walk ends.
struct Walk {
  LightningBranch branches[kLightningBranches];
  uint32_t seed;
  int32_t freeBranches, freeBranch;
  int32_t segments;  // the list position in segments; -1 while the byte position is negative
  int32_t levelBase, spreadSq;
  int32_t allDead;

  bool list_full() const { return segments < 0 || segments >= kLightningSegmentCapacity; }

  void append_segment(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t level, int32_t alpha) {
    if (list_full()) return;
    lightningSegments[segments] =
        LightningSegment{static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
                         static_cast<int16_t>(y1), clamp_level(level),       clamp_level(alpha)};
    ++segments;
  }

  // The stretch from the last emitted point to the position, as w + 1 parallel lines one pixel apart
  // (w = energy / 32), offset across the stretch's main direction. The level falls away from the
  // first line cumulatively by 2 |k|' per line.
  void emit_lines(const LightningBranch& b) {
    int32_t level = b.energy / 16 + levelBase;
    if (level > kLightningMaxLevel) level = kLightningMaxLevel;
    const int32_t w = b.energy / 32;
    const bool offsetInY = ones_abs(b.y - b.lastY) < ones_abs(b.x - b.lastX);
    for (int32_t k = -(w - w / 2); k <= w / 2 && !list_full(); ++k) {
      const int32_t before = level;
      level -= static_cast<int32_t>(2 * ones_abs(k));
      if (offsetInY) {
        append_segment(b.lastX, b.lastY + k, b.x, b.y + k, level, level);
      } else {
        append_segment(b.lastX + k, b.lastY, b.x + k, b.y, before, level);
      }
    }
  }

  // The new step of one axis: 1/32 of the way left plus half the old step, and a jitter of amplitude
  // a centred on zero (a fixed -1 when a is 0).
  int32_t next_step(int32_t pos, int32_t target, int32_t step, uint32_t amplitude, uint32_t seedAdvance) {
    int32_t s = static_cast<int32_t>(static_cast<uint32_t>((target - pos) >> 5) + static_cast<uint32_t>(step) -
                                     static_cast<uint32_t>(step >> 1));
    if (amplitude > 0) {
      seed += seedAdvance;
      s += jitter(amplitude, seed) - static_cast<int32_t>(amplitude / 2);
    } else {
      s -= 1;
    }
    return s;
  }

  // Scans the records for free ones; remembers their count and the lowest of them. Without a
  // branch per record: a split is tried on every other step, and the records' states are random.
  void scan_free_branches() {
    uint32_t free = 0;
    for (int i = 0; i < kLightningBranches; ++i) free |= static_cast<uint32_t>(branches[i].energy == 0) << i;
    freeBranches = std::popcount(free);
    freeBranch = free != 0 ? std::countr_zero(free) : -1;
  }

  // May split a new branch off b, or weaken b when a random record holds little energy.
  void maybe_branch(LightningBranch& b) {
    seed += 123;
    int32_t chanceIndex = freeBranches;
    if (chanceIndex < 0) chanceIndex = 0;
    if (chanceIndex >= kBranchChanceEntries) chanceIndex = kBranchChanceEntries - 1;
    if (jitter(static_cast<uint32_t>(branchChanceTable[chanceIndex]), seed) != 0) return;

    scan_free_branches();
    seed += 1;
    const int32_t other = branches[random_word(seed) & 7].energy;
    if (other >= 1 && other <= 32) {
      b.energy /= 2;
      return;
    }
    if (freeBranches == 0 || freeBranch < 0) return;

    LightningBranch& child = branches[freeBranch];
    const int32_t keepCap = child.energyCap;
    child = b;
    child.energyCap = keepCap;
    seed += 1;
    const uint32_t roll = random_word(seed) & 255;
    const uint32_t divisor = static_cast<uint32_t>(b.energy) & 255;
    child.energy = divisor != 0 ? static_cast<int32_t>(roll % divisor) : 0;
    b.energy -= child.energy / 4;
  }

  // Near the target the branch slows down its walk: within the end region its steps halve and it
  // drifts a little; very close it also loses half its energy.
  void near_target(LightningBranch& b) {
    const uint32_t dx = static_cast<uint32_t>(b.targetX) - static_cast<uint32_t>(b.x);
    const uint32_t dy = static_cast<uint32_t>(b.targetY) - static_cast<uint32_t>(b.y);
    const uint32_t s = dx * dx + dy * dy;
    if (s > static_cast<uint32_t>(spreadSq)) return;
    if (s <= 288) {
      b.energy /= 2;
      b.lengthLeft /= 2;
    }
    seed += 1;
    const uint32_t w = random_word(seed);
    b.stepX += static_cast<int32_t>(w & 3);
    const int32_t drift = static_cast<int32_t>(w >> 30);
    b.stepY += b.y >= b.targetY ? drift : -drift - 1;
    b.lengthLeft /= 2;
  }

  void step_branch(LightningBranch& b) {
    const uint32_t d = ones_abs(b.x - b.targetX) + ones_abs(b.y - b.targetY);
    // Far from the target the jitter keeps to the last row of the table.
    uint32_t amplitude = (d >> 5) + (d >> 6);
    if (amplitude >= kJitterRows) amplitude = kJitterRows - 1;
    b.stepX = next_step(b.x, b.targetX, b.stepX, amplitude, 9);
    b.stepY = next_step(b.y, b.targetY, b.stepY, amplitude, 13);
    b.x += b.stepX;
    b.y += b.stepY;

    if (b.stepX - b.prevStepX != b.stepY - b.prevStepY) {
      emit_lines(b);
      b.prevStepX = b.stepX;
      b.prevStepY = b.stepY;
      b.lastX = b.x;
      b.lastY = b.y;
    }
    maybe_branch(b);
    near_target(b);

    // A count already used up (or never valid) ends the branch.
    if (b.lengthLeft-- <= 0) b.energy = 0;
  }

  // Rounds until one ends with every record dead. A branch alive after its step stays alive for the
  // rest of the round (splits only fill dead records), so one look at the records after the round
  // finds every branch alive.
  void run() {
    do {
      LightningBranch& main = branches[0];
      if (main.energy != 0 && main.energy < main.energyCap) {
        main.energy = main.energyCap - main.energy > 8 ? main.energy + 8 : main.energyCap;
      }
      for (int i = kLightningBranches - 1; i >= 0; --i) {
        if (branches[i].energy != 0) step_branch(branches[i]);
      }
      // A branch split off into a record this round has already passed is alive too: it walks in
      // the next round, so that the walk ends only when every record has died.
      bool alive = false;
      for (const LightningBranch& b : branches) alive |= b.energy != 0;
      allDead = alive ? 0 : 1;
    } while (allDead == 0);
  }
};

}  // namespace

void step_lightning() {
  Walk walk;
  std::memcpy(walk.branches, lightningBranches, sizeof lightningBranches);
  walk.seed = lightningSeed;
  walk.freeBranches = lightningFreeBranches;
  walk.freeBranch = lightningFreeBranch;
  // A negative position appends nothing, as a full list does; one between two segments appends at
  // the segment it lies in.
  const int32_t first = lightningSegmentBytes < 0 ? -1 : lightningSegmentBytes / kSegmentBytes;
  walk.segments = first;
  walk.levelBase = lightningLevelBase;
  walk.spreadSq = lightningSpreadSq;
  walk.allDead = lightningAllDead;
  walk.run();
  std::memcpy(lightningBranches, walk.branches, sizeof lightningBranches);
  lightningSeed = walk.seed;
  lightningFreeBranches = walk.freeBranches;
  lightningFreeBranch = walk.freeBranch;
  if (walk.segments != first) lightningSegmentBytes = walk.segments * kSegmentBytes;
  lightningAllDead = walk.allDead;
}

void reset_lightning_walk() {
  std::memset(lightningRandTable, 0, sizeof lightningRandTable);
  std::memset(branchChanceTable, 0, sizeof branchChanceTable);
  std::memset(lightningBranches, 0, sizeof lightningBranches);
  std::memset(lightningSegments, 0, sizeof lightningSegments);
  lightningSegmentBytes = 0;
  lightningLevelBase = 0;
  lightningSeed = 0;
  lightningFreeBranches = 0;
  lightningFreeBranch = -1;
  lightningSpreadSq = 0;
  lightningAllDead = 0;
}
