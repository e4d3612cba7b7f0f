/*
 * Burns the ground around a target cell, then wears down hostile figures near it until a damage
 * budget is used up. `start_blight` burns the cells and sets up a slot with its victim list;
 * `tick_blight` moves that slot through the phases kept in `arcA`. Two clocks grow by `ticks` on
 * each call: `step` times the waiting and fading phases, `signY` times the hits.
 */
#include "battle/control/area_spell_common.h"
#include "battle/control/area_spell_kinds.h"
#include "battle/control/effect_types.h"
#include "battle/control/player_table.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/terrain_change.h"
#include "battle/troops/troop_tables.h"

using namespace area_spell;

namespace {

constexpr int kKindBlight = 57;
constexpr int kBlightReach = 9;
constexpr int kBlightBudget = 500;
constexpr int kBlightDamage = 2;
constexpr int kHitEvery = 20;  // hits when the damage clock exceeds this
constexpr int kPhaseTicks = 99;
enum Phase { kWaiting = 0, kWorking = 1, kFading = 2 };

// The caster of the blight being stepped: the victim test has no other way to learn it.
int blightCaster = -1;

// An index without a figure counts as not hostile. `blightCaster` has to be set before the scan
// that uses this test.
bool hostile_to_caster(int figure) {
  const Figure* f = figure_at(figure);
  return f && playerTable.IsHostile(blightCaster, f->troop);
}

// Neighbours of a centre at the map edge can lie off the map, where the cell index would be wrong.
void scorch(HexCell c) {
  if (effect_cell_on_map(c)) set_cell_terrain(c.col, c.row, c.row * mapWidth + c.col, 0);
}

}  // namespace

int start_blight(int caster, int col, int row, int n) {
  // An odd `row + 6` shifts the cell left by 21: col 2, row 3 gives px = 378 + 21 - 21 = 378 and
  // py = 306.
  const int px = 42 * (col + 7) + 21 - (((row + 6) & 1) ? 21 : 0), py = 34 * (row + 6);
  const HexCell centre = swarmCell(px, py + 21);
  // The ground burns before a slot is claimed, so it stays burnt even when the result is -1.
  scorch(centre);
  for (int dir = 0; dir < 6; ++dir) scorch(hex_neighbour(centre, dir));
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.owner = i16(caster);
  s.launchHeight = i16(n);
  s.arcB = kBlightBudget;
  s.distX = i16(centre.col);
  s.distY = i16(centre.row);
  s.signY = 0;
  s.signX = 0;
  s.length = 0;
  s.step = 0;
  s.arcA = kWaiting;
  s.accumulator = i16(effect_rand() % 360);
  s.x = i16(px + 31);
  s.y = i16(py + 32);
  if (!take_level_list(s, n, 0xffff)) {
    release_effect_slot(slot);
    return -1;
  }
  set_effect_slot_kind(slot, kKindBlight);
  return slot;
}

void tick_blight(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  s.step = i16(s.step + ticks);
  s.signY = i16(s.signY + ticks);
  switch (s.arcA) {
    case kWaiting:
      if (s.step > kPhaseTicks) s.arcA = kWorking;
      return;
    case kWorking: {
      blightCaster = s.owner;
      const int counted = gatherVictims(slot, {s.distX, s.distY}, kBlightReach, hostile_to_caster, true);
      // `signY` also ran while waiting, so the first working pass hits at once.
      if (s.signY > kHitEvery) {
        s.signY = 0;
        for (int i = 0; i < counted; ++i) {
          hurt(s.owner, victim(s, i), kBlightDamage);
          // Charged per listed figure and tested after the loop, so the last round can take the
          // budget below 0.
          s.arcB = i16(s.arcB - kBlightDamage);
        }
      }
      if (s.arcB < 1) {
        s.arcA = kFading;
        s.step = 0;
      }
      return;
    }
    default:
      if (s.step > kPhaseTicks) end_particle_effect(slot);
      return;
  }
}
