/*
 * Walks from the start point with a heading in whole degrees, taking one sine-table step per pass
 * and recording it as a segment. After each step the heading is steered towards the target from
 * the new position, so the random start direction bends into a curve. Positions are kept in 32
 * bits during the walk and narrowed to 16 bits when stored.
 */
#include "gfx3d/bolt_path.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "base/int_math.h"
#include "gfx3d/sin_tables.h"
#include "platform/sys/crt_rand.h"

BoltSegment boltSegments[kMaxBoltSegments + 1];
int32_t boltSegmentCount = 0;

namespace {

int wrap_degrees(int a) {
  // The remainder keeps the sign of a, so −30 stays −30 and becomes 330 below.
  a %= 360;
  return a < 0 ? a + 360 : a;
}

int table_index(int degrees) { return degrees * kSinSteps / 360; }

int distance(int64_t dx, int64_t dy) {
  // Summed in 64 bits and capped at INT_MAX, so very distant targets all count as about 46340
  // pixels away.
  const int64_t sq = dx * dx + dy * dy;
  return integer_sqrt(sq > INT_MAX ? INT_MAX : static_cast<int>(sq));
}

// The direction to the target in whole degrees (0..360).
int angle_to(int64_t dx, int64_t dy) {
  // Avoids dividing by zero: for dx = 0 and dy = 5 the slope is 500, which gives 89 degrees after
  // truncation.
  const float fdx = dx == 0 ? 0.01f : static_cast<float>(dx);
  const float slope = static_cast<float>(dy) / fdx;
  const float atanSlope = static_cast<float>(std::atan(static_cast<double>(slope)));
  int t = static_cast<int>(atanSlope * 180.0f / 3.1415f);
  // The arctangent covers only the right half plane. For (−10, 10) it gives −45, and adding 180
  // makes 135.
  if (dx < 0) {
    t += 180;
  } else if (dy < 0) {
    t += 360;
  }
  return t;
}

// How far the direction a turns towards t at the given distance from the target.
int steer(int a, int t, int dist) {
  // Wrapping picks the side across zero: from 350 to 10 the difference is 20, so the heading
  // rises, by 3 degrees at distance 100.
  const int d = wrap_degrees(t - a);
  int turn = dist <= 100 ? d * 15 / 100 : dist <= 200 ? d * 7 / 100 : 3;
  if (turn < 1) turn = 1;
  return wrap_degrees(d < 180 ? a + turn : a - turn);
}

}  // namespace

void build_bolt_path(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (cosTable[0] == kSinTablesUnbuilt) build_sin_tables();
  boltSegmentCount = 0;
  int a = plat::rand() % 360;
  int grace = 30;
  int32_t x = x0, y = y0;
  while (boltSegmentCount < kMaxBoltSegments) {
    const int dist = distance(static_cast<int64_t>(x1) - x, static_cast<int64_t>(y1) - y);
    // The && lets grace count down only on passes that begin within 60 pixels.
    if (dist <= 60 && --grace <= 0) break;

    BoltSegment& s = boltSegments[boltSegmentCount++];
    s.startX = static_cast<int16_t>(x);
    s.startY = static_cast<int16_t>(y);
    const int i = table_index(a);
    // The shift rounds down, so 4.5 becomes 4 but −4.5 becomes −5.
    x += cosTable[i] * 9 >> 14;
    y += sinTable[i] * 9 >> 14;
    int side = a + 90;
    if (side > 359) side -= 360;
    s.sideX = static_cast<int16_t>(cosTable[table_index(side)] / 8000);
    s.sideY = static_cast<int16_t>(sinTable[table_index(side)] / 8000);
    s.endX = static_cast<int16_t>(x);
    s.endY = static_cast<int16_t>(y);

    if (plat::rand() % 11 == 0) {
      // Needs the array's extra entry when s took the last regular one. The fork shares the start
      // of s, and its end is scattered around the end of s.
      BoltSegment& fork = boltSegments[boltSegmentCount++];
      fork = s;
      fork.endX = static_cast<int16_t>(s.endX + plat::rand() % 31 - 15);
      fork.endY = static_cast<int16_t>(s.endY + plat::rand() % 31 - 15);
      fork.sideX = kBoltForkMark;
    }

    // The angle is taken from the new position, but dist is still the one measured before the
    // step.
    a = steer(a, angle_to(static_cast<int64_t>(x1) - x, static_cast<int64_t>(y1) - y), dist);
  }
}

void reset_bolt_path() {
  std::memset(boltSegments, 0, sizeof boltSegments);
  boltSegmentCount = 0;
}
