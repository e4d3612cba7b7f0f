// Kind 58: a creature that swims about on the water of the level, steering away from land, with
// the ripples it leaves behind. Fields: x, y the position (integer copy); accumulator the start
// heading; step the ticks since the last ripple; picture a level-heap record of 78 floats: heading,
// x, y, then 25 ripples of (size, offset x, offset y), size 0 free. Swimmers never end.
#pragma once

constexpr int kEffectSwimmer = 58;
constexpr int kSwimmerFloats = 78;
constexpr int kSwimmerRipples = 25;

struct SwimmerRecord {
  float heading, x, y;
  struct Ripple {
    float size, x, y;
  } ripples[kSwimmerRipples];
};
static_assert(sizeof(SwimmerRecord) == kSwimmerFloats * sizeof(float));

// The swimmer of a level object at the cell; nothing without a free slot or memory. The first
// argument is not used.
int start_swimmer(int unused, int col, int row);
void tick_swimmer(int ticks, int passCount, int slot);
// The slot's record, null when it has none.
SwimmerRecord* swimmer_record(int slot);
