// The path of a lightning bolt as short segments: a walk of 4.5-pixel steps from a start point
// that steers towards a target point, with random forks. Offered to the effect code; nothing draws
// the segments yet.
#pragma once

#include <cstdint>

constexpr int kMaxBoltSegments = 96;
constexpr int16_t kBoltForkMark = -100;  // sideX of a fork segment

// A segment from (startX, startY) to (endX, endY); (sideX, sideY) is the unit step across it (each
// -1, 0 or 1), or sideX = kBoltForkMark for a fork.
struct BoltSegment {
  int16_t startX, startY, endX, endY, sideX, sideY;
};
static_assert(sizeof(BoltSegment) == 12);

// A pass adds a segment and perhaps its fork, so the list ends with at most one entry to spare.
extern BoltSegment boltSegments[kMaxBoltSegments + 1];
extern int32_t boltSegmentCount;

// Builds the sine tables when they are not built yet, then walks from (x0, y0) towards (x1, y1)
// while fewer than kMaxBoltSegments entries exist and the walk is more than 60 pixels from the
// target; within 60 pixels it goes on for 29 more steps. The start direction, the forks (1 in 11)
// and their offsets (up to 15 pixels each way) come from the run-time random generator. Each step
// turns towards the target: by 15 % of the angle between at most 100 pixels, by 7 % at most 200,
// else 3 degrees, at least 1 degree.
void build_bolt_path(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// No segments.
void reset_bolt_path();
