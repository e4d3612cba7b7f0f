/*
 * Throws shrapnel from a structure at a fixed interval until it is told to stop.
 * start_structure_burst takes one slot as the timer, tick_structure_burst counts it up and calls
 * burst, and each piece that burst sends out gets a slot of its own through emit_piece.
 */
#include "battle/control/structure_burst.h"

#include <cstdlib>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"

namespace {

constexpr int kBurstStart = 2800;
constexpr int kBurstPeriod = 3000;
constexpr int kShrapnelReach = 8;
constexpr int kShrapnelPicture = 116;
constexpr int kBurstSoundKind = 7;
constexpr int kBurstSound = 52063;

// One piece of shrapnel from p toward p + 8 (dx, -dy); false when no slot is free.
bool emit_piece(int px, int py, const HexStep& d, int* nx, int* ny) {
  const int slot = claim_effect_slot(0);
  if (slot < 0) return false;
  EffectSlot& s = effectSlots[slot];
  const int tx = px + kShrapnelReach * d.dx, ty = py - kShrapnelReach * d.dy;
  s.owner = -1;
  s.x = i16(px + d.dx);
  s.y = i16(py - d.dy);
  // Screen y grows downwards, so `dy` is subtracted. A step of (10, 4) gives 80 and 32 here, signs
  // 1 and -1, a `length` of 80 and an `accumulator` of 40.
  s.distX = i16(std::abs(px - tx));
  s.distY = i16(std::abs(py - ty));
  s.signY = i16(py <= ty ? 1 : -1);
  s.signX = i16(px <= tx ? 1 : -1);
  s.length = i16(s.distX > s.distY ? s.distX : s.distY);
  s.accumulator = i16(s.length / 2);
  s.step = 1;
  s.direction = i16(direction_from_vector(px, py, tx, ty));
  s.picture = kShrapnelPicture;
  *nx = s.x;
  *ny = s.y;
  set_effect_slot_kind(slot, kEffectFragment);
  return true;
}

void burst(const EffectSlot& s) {
  int px = s.x, py = s.y;
  // Each piece starts one step on from the one before, so the emission point walks through the
  // table; a piece without a slot leaves the point where it was.
  for (const HexStep& d : hexPixelSteps) emit_piece(px, py, d, &px, &py);
  const int col = px / 42 - 8, row = py / 34 - 7;
  troopsHooks.playEventSound(col, row, row * mapWidth + col, kBurstSoundKind, 0, kBurstSound, 1);
}

}  // namespace

int start_structure_burst(int col, int row) {
  if (!effect_cell_on_map({col, row})) return -1;
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.owner = -1;
  s.step = kBurstStart;
  s.x = i16(42 * (col + 7) + 41 - (((row + 7) & 1) ? 21 : 0));
  s.y = i16(34 * (row + 7) - 19);
  s.distX = i16(col);
  s.distY = i16(row);
  set_effect_slot_kind(slot, kEffectStructureBurst);
  return slot;
}

void tick_structure_burst(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  const int accumulator = s.step + ticks;
  if (accumulator <= kBurstPeriod) {
    s.step = i16(accumulator);
    return;
  }
  // The excess carries over: 2800 + 250 fires and leaves 50. However long the pass, it fires once.
  s.step = i16(accumulator - kBurstPeriod);
  burst(s);
}

void end_structure_burst(int col, int row) {
  for (int slot = 0; slot < kEffectSlots; ++slot) {
    const EffectSlot& s = effectSlots[slot];
    if (effect_slot_kind(slot) == kEffectStructureBurst && s.distX == col && s.distY == row) {
      free_effect_slot(slot);
      return;
    }
  }
}
