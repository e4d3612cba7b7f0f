/*
 * Moves a swimmer by 0.25 pixels a tick along its heading and ages the ripples around it. Each
 * pass first picks the smallest turn that has water ahead, sometimes adds a random 10 degrees,
 * then moves, and last updates the ripples with the same direction. The exact position lives in
 * the heap record, because the slot's integer x and y would lose such small steps.
 */
#include "battle/control/swimmer.h"

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/flock.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kLookAhead = 100;
constexpr int kWidestLook = 179;
constexpr int kRippleEvery = 17;
constexpr float kRippleStart = 10;
constexpr float kRippleEnd = 50;
constexpr float kSpeed = 0.25f;

// Whether the point lies over water of the map (with the margin of seven columns and six rows).
bool water_at(int x, int y) {
  // Odd pixel rows are shifted by half a cell before the column is taken. Point (450, 350) gives
  // pr = 10 and pc = 10, which is column 3, row 4.
  const int pr = y / 34;
  const int pc = (x + ((pr & 1) ? 21 : 0)) / 42;
  if (pc <= 6 || pc - 7 >= mapWidth || pr <= 5 || pr - 6 >= mapHeight) return false;
  return is_water_terrain(mapCells[(pr - 6) * mapWidth + (pc - 7)].terrain);
}

bool water_ahead(const SwimmerRecord& r, double angle) {
  const int j = heading_index(angle);
  const int x = static_cast<int>(r.x + kLookAhead * sin256(j));
  const int y = static_cast<int>(r.y - kLookAhead * cos256(j));
  return water_at(x, y);
}

// The turn that points the swimmer at water 100 pixels ahead, the smallest first; 180 when there
// is none.
int course_change(const SwimmerRecord& r) {
  // Turns are tried as 0, +1, -1, +2, -2 and so on, so the positive side wins a tie.
  for (int d = 0; d <= kWidestLook; ++d) {
    if (water_ahead(r, r.heading + d)) return d;
    if (water_ahead(r, r.heading - d)) return -d;
  }
  return 180;
}

double into_turn(double h) {
  while (h < 0) h += 360;
  while (h >= 360) h -= 360;
  return h;
}

void age_ripples(SwimmerRecord& r, EffectSlot& s, int ticks, int k) {
  s.step = static_cast<int16_t>(s.step + ticks);
  // The remainder is kept: 16 plus 3 ticks makes 19, adds one ripple and leaves 2. When all 25 are
  // in use none is added, but the count still drops.
  if (s.step > kRippleEvery) {
    s.step = static_cast<int16_t>(s.step - kRippleEvery);
    for (auto& ripple : r.ripples) {
      if (ripple.size != 0) continue;
      ripple = {kRippleStart, 2, -10};
      break;
    }
  }
  for (auto& ripple : r.ripples) {
    if (ripple.size == 0) continue;
    ripple.size += static_cast<float>(ticks / 5);
    if (ripple.size > kRippleEnd) ripple.size = 0;
    // Offsets are relative to the swimmer, so moving them against its step keeps a ripple in place
    // on the map.
    ripple.x -= ticks * kSpeed * sin256(k);
    ripple.y += ticks * kSpeed * cos256(k);
  }
}

}  // namespace

SwimmerRecord* swimmer_record(int slot) {
  // The kind is tested first because `picture` holds a record address only for this kind.
  if (effect_slot_kind(slot) != kEffectSwimmer) return nullptr;
  return plat::from_addr32<SwimmerRecord>(static_cast<uint32_t>(static_cast<int32_t>(effectSlots[slot].picture)));
}

int start_swimmer(int, int col, int row) {
  const int x = 42 * (col + 7) + 42 - (((row + 6) & 1) ? 21 : 0);
  const int y = 34 * (row + 6) + 42;
  const int heading = effect_rand() % 360;
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.accumulator = static_cast<int16_t>(heading);
  s.x = static_cast<int16_t>(x);
  s.y = static_cast<int16_t>(y);
  void* memory = levelHeap ? plat::heap_alloc(levelHeap, sizeof(SwimmerRecord), true) : nullptr;
  if (!memory) {
    release_effect_slot(slot);
    return -1;
  }
  // Only heading and position are written here; the ripples rely on the allocation giving them
  // size 0, the mark of a free one.
  auto* record = static_cast<SwimmerRecord*>(memory);
  record->heading = static_cast<float>(heading);
  record->x = static_cast<float>(x);
  record->y = static_cast<float>(y);
  set_slot_particles(s, memory);
  set_effect_slot_kind(slot, kEffectSwimmer);
  return slot;
}

void tick_swimmer(int ticks, int, int slot) {
  SwimmerRecord* r = swimmer_record(slot);
  if (!r) return;
  EffectSlot& s = effectSlots[slot];
  double heading = r->heading + course_change(*r);
  // This turn comes after the water test, so it may point at land; the next pass corrects it.
  if (effect_rand() % 11 == 0) heading += (effect_rand() & 1) ? 10 : -10;
  heading = into_turn(heading);
  const int k = heading_index(heading);
  r->x += ticks * kSpeed * sin256(k);
  r->y -= ticks * kSpeed * cos256(k);
  s.x = static_cast<int16_t>(static_cast<int>(r->x));
  s.y = static_cast<int16_t>(static_cast<int>(r->y));
  age_ripples(*r, s, ticks, k);
  r->heading = static_cast<float>(heading);
}
