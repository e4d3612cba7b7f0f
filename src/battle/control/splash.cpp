/*
 * Lets a shower of drops fall on a cell and hurts the figures there and in the six neighbouring
 * cells once the last drop is down. start_splash sets up the slot, the drops and the map object;
 * tick_splash moves the drops, and only a pass that finds none alive calls hurt_around and ends
 * the effect.
 */
#include "battle/control/debris.h"
#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/map_objects.h"

namespace {

constexpr int kKindSplash = 44;

void hurt_around(const EffectSlot& s) {
  const HexCell centre{s.distX, s.distY};
  // -1 stands for the centre and 0..5 for its neighbours; each cell gets its own roll of 5 to 8.
  for (int dir = -1; dir < 6; ++dir) {
    const HexCell c = dir < 0 ? centre : hex_neighbour(centre, dir);
    const MapCell* cell = map_cell_at(c.col, c.row);
    if (cell && cell->terrain != kTerrainShallows)
      hit_cell_figures(s.owner, kKindSplash, c.col, c.row, 5 + effect_rand() % 4);
  }
}

}  // namespace

int start_splash(int troop, int col, int row, int n) {
  if (n <= 0) return -1;
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.step = 0;
  s.owner = i16(troop);
  s.launchHeight = i16(n);
  s.distX = i16(col);
  s.distY = i16(row);
  const int px = raised_anchor_x(col, row), py = raised_anchor_y(row);
  s.x = i16(px);
  s.y = i16(py);
  Particle* drops = take_level_particles(n);
  if (!drops) {
    release_effect_slot(slot);
    return -1;
  }
  set_slot_particles(s, drops);
  for (int i = 0; i < n; ++i) {
    Particle& d = drops[i];
    d.x = i16(px - 10 + effect_rand() % 21);
    // Here `y` is the height, 90..110, and `z` the vertical map position.
    d.y = i16(90 + effect_rand() % 21);
    d.z = i16(py - 10 + effect_rand() % 21);
    d.vx = i8(effect_rand() % 21 - 10);
    d.vy = -5;
    d.vz = i8(effect_rand() % 21 - 10);
    d.life = 1;
    d.frame = i16(116 + 9 * (effect_rand() % 8));
    d.age = 6;
  }
  if (!claimEffectObject(slot, col, row)) {
    free_particles(nullptr, 0, drops);
    s.picture = 0;
    release_effect_slot(slot);
    return -1;
  }
  set_effect_slot_kind(slot, kKindSplash);
  return slot;
}

void tick_splash(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  Particle* drops = slot_particles(s);
  if (!drops) return free_effect_slot(slot);
  int live = 0;
  for (int i = 0; i < s.launchHeight; ++i) {
    Particle& d = drops[i];
    if (d.life <= 0) continue;
    ++live;
    d.x = i16(d.x + d.vx * ticks / 9);
    d.z = i16(d.z + d.vz * ticks / 9);
    // With `vy` -5 a drop loses exactly one unit of height per tick, however long the pass.
    d.y = i16(d.y + d.vy * ticks / 5);
    if (d.y < 1) d.life = 0;
  }
  if (live != 0) return;
  // Must come first: hurt_around still reads the cell and the owner from the slot.
  hurt_around(s);
  release_effect_object(slot);
  end_particle_effect(slot);
}
