/*
 * Runs a fire along a line to its target and then lets it burn on at the end point.
 * `launch_fire_trail` sets the number of steps; `tick_fire_trail` hands the slot to `travel` while
 * `step` is 0, and treats it as smouldering afterwards. Both stages share the damage clock `arcA`,
 * which is advanced before either runs.
 */
#include "battle/control/area_spell_common.h"
#include "battle/control/area_spell_kinds.h"
#include "battle/control/effect_types.h"
#include "battle/troops/burn_marks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/terrain_change.h"
#include "battle/troops/troop_tables.h"

using namespace area_spell;

namespace {

constexpr int kKindFireTrail = 50;
constexpr int kTrailReach = 6;
constexpr int kSmoulderEnd = 1001;
constexpr int kHitEvery = 10;  // hits when the damage clock exceeds this
constexpr int kTravelHit = 10;
constexpr int kStepsPerTick = 3;

// Has no map test of its own: `travel` checks the head first, and `scorch_under` passes the cell
// of an existing figure.
void scorch(HexCell c) { set_cell_terrain(c.col, c.row, c.row * mapWidth + c.col, 0); }

// A listed figure's cell turns to burnt ground.
bool scorch_under(int figure) {
  if (const Figure* f = figure_at(figure)) scorch({f->col, f->row});
  return true;
}

// Scorches the head's cell, hits the figures of other troops there every 11 ticks, and walks on;
// once no steps are left the trail starts smouldering.
void travel(EffectSlot& s, HexCell head, int ticks) {
  if (effect_cell_on_map(head)) {
    scorch(head);
    make_burn_mark(s.owner, head.col, head.row, 1, 1, 0);
    // The clock keeps running while the head is off the map, so a hit can fall due as soon as it
    // is back on.
    if (s.arcA > kHitEvery) {
      s.arcA = 0;
      for (int f : mapCells[head.row * mapWidth + head.col].figureSlots) {
        const Figure* g = figure_at(f);
        // Compares troops, not sides, so figures of allied troops are hit too.
        if (g && g->troop != s.owner) hurt(s.owner, f, kTravelHit);
      }
    }
  }
  for (int i = 0; i < kStepsPerTick * ticks; ++i) {
    walkLine(s);
    s.length = i16(s.length - 1);
    if (s.length <= 0) {
      // Any value other than 0 ends the travelling stage; 1 also starts the smoulder clock.
      s.step = 1;
      return;
    }
  }
}

}  // namespace

int launch_fire_trail(int caster, int col, int row, int n) {
  int sx = 0, sy = 0;
  if (!caster_centre(caster, &sx, &sy)) return -1;
  const int tx = raised_anchor_x(col, row) + 21, ty = raised_anchor_y(row) + 21;
  const int slot = claim_line_slot(caster, n, sx, sy, tx, ty);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.arcB = 0;
  // The larger distance is the number of steps: distances 120 and 45 give length 120 and error 60,
  // so the run lasts 40 ticks at 3 steps a tick.
  s.length = s.distX > s.distY ? s.distX : s.distY;
  s.accumulator = i16(s.length / 2);
  if (!take_level_list(s, n, 0)) {
    release_effect_slot(slot);
    return -1;
  }
  set_effect_slot_kind(slot, kKindFireTrail);
  return slot;
}

void tick_fire_trail(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  const HexCell head = trailCell(s.x, s.y);
  s.arcA = i16(s.arcA + ticks);
  if (s.step == 0) return travel(s, head, ticks);
  s.step = i16(s.step + ticks);
  if (s.step >= kSmoulderEnd) return end_particle_effect(slot);
  // The filter is used for its side effect: it burns the figure's cell and accepts the figure, on
  // passes without a hit as well.
  const int counted = gatherVictims(slot, head, kTrailReach, scorch_under, false);
  if (s.arcA > kHitEvery) {
    s.arcA = 0;
    const Troop* caster = troop_at(s.owner);
    // Read again for each round, so a change in the caster's magic counts at once; without a
    // caster it is 0.
    const int magic = caster ? caster->magic : 0;
    for (int i = 0; i < counted; ++i) hurt(s.owner, victim(s, i), magic);
  }
}
