#include "battle/control/attack_orders.h"
#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/spell_ground.h"
#include "battle/troops/cell_marks.h"
#include "battle/troops/map_objects.h"

namespace {

constexpr int kKindSlowZone = 33;
constexpr int kClearSlowing = static_cast<int>(0x80000000u | kSlowingBit);

// Ticks a zone lasts by its caster's magic level; below level 2 the shortest.
int zone_duration(int level) {
  if (level == 3) return 9900;
  if (level == 2) return 6600;
  return 4500;
}

// The corner of the zone in direction `dir`.
void corner(const EffectSlot& s, int dir, int* col, int* row) {
  *col = s.distX;
  *row = s.distY;
  for (int i = 0; i < s.launchHeight; ++i) hex_step(col, row, dir);
}

}  // namespace

int create_slow_zone(int troop, int col, int row, int radius) {
  const int duration = zone_duration(get_hero_magic_level(troop));
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.step = 0;
  s.length = i16(duration);
  s.owner = i16(troop);
  s.launchHeight = i16(radius);
  s.distX = i16(col);
  s.distY = i16(row);
  s.accumulator = 0;
  s.x = i16(42 * col - 21 * (row & 1) + 294);
  s.y = i16(34 * row + 204);
  for (int dir = 0; dir < 6; ++dir) {
    int c, r;
    corner(s, dir, &c, &r);
    create_map_object(kEffectObjectType, dir, 0, 0, slot, kCreateAlways, c, r, 0);
  }
  mark_cells(kSlowingBit, col, row, MARK_COMPLEX_BITS, radius);
  set_effect_slot_kind(slot, kKindSlowZone);
  return slot;
}

void tick_slow_zone(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  s.step = i16(s.step + ticks);
  if (s.step < s.length) return;
  for (int dir = 0; dir < 6; ++dir) {
    int c, r;
    corner(s, dir, &c, &r);
    remove_map_object(c, r, slot, kRemovePicture);
  }
  mark_cells(kClearSlowing, s.distX, s.distY, MARK_COMPLEX_BITS, s.launchHeight);
  free_effect_slot(slot);
  // The bit is not counted per zone: the zones still live mark their discs again, so a cell
  // stays slowed while any zone covers it.
  for (int other = 0; other < kEffectSlots; ++other) {
    if (effect_slot_kind(other) != kKindSlowZone) continue;
    const EffectSlot& o = effectSlots[other];
    mark_cells(kSlowingBit, o.distX, o.distY, MARK_COMPLEX_BITS, o.launchHeight);
  }
}
