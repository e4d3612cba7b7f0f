#include "render/primitives/lightning_walk.h"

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
  const uint32_t offset = index & (kLightningRandomBytes - 2);
  uint32_t w = 0;
  for (uint32_t i = 0; i < 4; ++i) {
    w |= static_cast<uint32_t>(lightningRandTable[kRandomBytesStart + ((offset + i) & (kLightningRandomBytes - 1))])
         << (8 * i);
  }
  return w;
}

int16_t clamp_level(int32_t level) {
  return static_cast<int16_t>(level < 0 ? 0 : (level > kLightningMaxLevel ? kLightningMaxLevel : level));
}

void append_segment(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t level, int32_t alpha) {
  const int32_t slot = lightningSegmentBytes / static_cast<int32_t>(sizeof(LightningSegment));
  if (lightningSegmentBytes < 0 || slot >= kLightningSegmentCapacity) return;
  lightningSegments[slot] =
      LightningSegment{static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
                       static_cast<int16_t>(y1), clamp_level(level),       clamp_level(alpha)};
  lightningSegmentBytes = (slot + 1) * static_cast<int32_t>(sizeof(LightningSegment));
}

bool segment_list_full() {
  return lightningSegmentBytes < 0 ||
         lightningSegmentBytes / static_cast<int32_t>(sizeof(LightningSegment)) >= kLightningSegmentCapacity;
}

// The stretch from the last emitted point to the position, as w + 1 parallel lines one pixel apart
// (w = energy / 32), offset across the stretch's main direction. The level falls away from the
// first line cumulatively by 2 |k|' per line.
void emit_lines(const LightningBranch& b) {
  int32_t level = b.energy / 16 + lightningLevelBase;
  if (level > kLightningMaxLevel) level = kLightningMaxLevel;
  const int32_t w = b.energy / 32;
  const bool offsetInY = ones_abs(b.y - b.lastY) < ones_abs(b.x - b.lastX);
  for (int32_t k = -(w - w / 2); k <= w / 2 && !segment_list_full(); ++k) {
    const int32_t before = level;
    level -= static_cast<int32_t>(2 * ones_abs(k));
    if (offsetInY) {
      append_segment(b.lastX, b.lastY + k, b.x, b.y + k, level, level);
    } else {
      append_segment(b.lastX + k, b.lastY, b.x + k, b.y, before, level);
    }
  }
}

// The new step of one axis: 1/32 of the way left plus half the old step, and a jitter of amplitude a
// centred on zero (a fixed -1 when a is 0).
int32_t next_step(int32_t pos, int32_t target, int32_t step, uint32_t amplitude, uint32_t seedAdvance) {
  int32_t s = static_cast<int32_t>(static_cast<uint32_t>((target - pos) >> 5) + static_cast<uint32_t>(step) -
                                   static_cast<uint32_t>(step >> 1));
  if (amplitude > 0) {
    lightningSeed += seedAdvance;
    s += jitter(amplitude, lightningSeed) - static_cast<int32_t>(amplitude / 2);
  } else {
    s -= 1;
  }
  return s;
}

// Scans the records for free ones; remembers their count and the lowest of them.
void scan_free_branches() {
  lightningFreeBranches = 0;
  lightningFreeBranch = -1;
  for (int i = kLightningBranches - 1; i >= 0; --i) {
    if (lightningBranches[i].energy == 0) {
      ++lightningFreeBranches;
      lightningFreeBranch = i;
    }
  }
}

// May split a new branch off b, or weaken b when a random record holds little energy.
void maybe_branch(LightningBranch& b) {
  lightningSeed += 123;
  int32_t chanceIndex = lightningFreeBranches;
  if (chanceIndex < 0) chanceIndex = 0;
  if (chanceIndex >= kBranchChanceEntries) chanceIndex = kBranchChanceEntries - 1;
  if (jitter(static_cast<uint32_t>(branchChanceTable[chanceIndex]), lightningSeed) != 0) return;

  scan_free_branches();
  lightningSeed += 1;
  const int32_t other = lightningBranches[random_word(lightningSeed) & 7].energy;
  if (other >= 1 && other <= 32) {
    b.energy /= 2;
    return;
  }
  if (lightningFreeBranches == 0 || lightningFreeBranch < 0) return;

  LightningBranch& child = lightningBranches[lightningFreeBranch];
  const int32_t keepCap = child.energyCap;
  child = b;
  child.energyCap = keepCap;
  lightningSeed += 1;
  const uint32_t roll = random_word(lightningSeed) & 255;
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
  if (s > static_cast<uint32_t>(lightningSpreadSq)) return;
  if (s <= 288) {
    b.energy /= 2;
    b.lengthLeft /= 2;
  }
  lightningSeed += 1;
  const uint32_t w = random_word(lightningSeed);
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
  if (b.energy != 0) lightningAllDead = 0;
}

}  // namespace

void step_lightning() {
  do {
    lightningAllDead = 1;
    LightningBranch& main = lightningBranches[0];
    if (main.energy != 0 && main.energy < main.energyCap) {
      main.energy = main.energyCap - main.energy > 8 ? main.energy + 8 : main.energyCap;
    }
    for (int i = kLightningBranches - 1; i >= 0; --i) {
      if (lightningBranches[i].energy != 0) step_branch(lightningBranches[i]);
    }
    // A branch split off into a record this round has already passed is alive too: it walks in
    // the next round, so that the walk ends only when every record has died.
    for (const LightningBranch& b : lightningBranches) {
      if (b.energy != 0) lightningAllDead = 0;
    }
  } while (lightningAllDead == 0);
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
