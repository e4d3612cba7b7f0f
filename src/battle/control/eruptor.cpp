/*
 * Runs an eruptor in an effect slot tied to a map object: each tick adds time to `step` until a
 * random draw throws one piece of debris from the cell in `distX`, `distY`, and the wait begins
 * again.
 */
#include "battle/control/debris.h"
#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/troops/map_tables.h"

namespace {

constexpr int kKindEruptor = 41;
constexpr int kQuiet = 1000;
constexpr int kSure = 2501;
constexpr int kThrowAbove = 1451;

}  // namespace

int start_eruptor(int owner, int col, int row, int object) {
  // With owner and col both -1 an existing map object is adopted and `row` carries the cell index:
  // 205 on a map 100 wide is column 5, row 2.
  const bool adopt = owner == -1 && col == -1;
  if (adopt) {
    if (mapWidth <= 0 || row < 0) return -1;
    col = row % mapWidth;
    row = row / mapWidth;
    if (!mapObjects || object < 1 || object >= mapObjectCapacity) return -1;
  }
  if (!effect_cell_on_map({col, row})) return -1;
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.owner = i16(owner);
  s.step = 0;
  s.x = i16(effect_centre_x(col, row));
  s.y = i16(effect_centre_y(row));
  s.distX = i16(col);
  s.distY = i16(row);
  if (adopt) {
    mapObjects[object].graphicId = i16(slot);
  } else if (!claimEffectObject(slot, col, row)) {
    release_effect_slot(slot);
    return -1;
  }
  set_effect_slot_kind(slot, kKindEruptor);
  return slot;
}

void tick_eruptor(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  s.step = i16(s.step + ticks);
  if (s.step <= kQuiet) return;
  // The draw lies in e..1500, so the chance grows from 50 in 1500 at step 1001 to certainty at
  // step 2451. From 2501 on it must be skipped, since 1501 - e would reach 0.
  if (s.step < kSure) {
    const int e = s.step - kQuiet;
    if (e + effect_rand() % (1501 - e) < kThrowAbove) return;
  }
  const int speed = 50 + effect_rand() % 21;
  const int angle = effect_rand() % 360;
  launch_debris(s.owner, s.distX, s.distY, 25 + 256 * speed + 65536 * angle);
  s.step = 0;
}
