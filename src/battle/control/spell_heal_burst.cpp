/*
 * Sends a stream of particles along a line from the caster to a cell, where they burst and heal.
 * Each tick first moves the particles, then starts new ones at the current point, and then walks
 * that point on by a pixel step per tick. When `step` reaches `length`, the burst restarts all the
 * particles from the end point, and the cells healed follow from their new speeds. After that the
 * slot only waits for the particles to come to rest.
 */
#include <algorithm>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/spell_flying.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kKindHealBurst = 25;
constexpr int kFlying = -1;
constexpr int kBurst = 1;

int odd(int v) { return v & 1; }

// A particle from the effect's point. Its course only changes the look, but for the burst on the
// copy that decides the heal, where it chooses the cells healed: then the battle's dice throw it.
void restart(Particle& p, const EffectSlot& s, int speed, int life, bool decides = false) {
  const auto between = decides ? effect_rand_between : effect_look_between;
  p.life = i16(life);
  p.vx = sat_i8(between(-speed, speed));
  p.vy = sat_i8(between(-speed, speed));
  p.vz = sat_i8(between(-speed, speed));
  p.x = s.x;
  p.y = 40;
  p.z = s.y;
  p.colour = random_light_colour();
}

// One hit point, one time in two, for each figure of the cell that is below its troop's maximum;
// the healer's copy decides and tells the others.
void heal_cell(int healer, int col, int row) {
  const MapCell* cell = map_cell_at(col, row);
  if (!cell) return;
  for (int figure : cell->figureSlots) {
    const Figure* f = figure >= kCopyFigureBase ? nullptr : figure_at(figure);
    const Troop* t = f ? troop_at(f->troop) : nullptr;
    // The coin is drawn before health is looked at, so figures at their maximum use one too.
    if (!t || effect_rand_between(0, 1) != 0) continue;
    if (f->hp < t->hitPoints) heal_figure(healer, figure, f->hp + 1);
  }
}

void burst(EffectSlot& s, Particle* ps) {
  s.arcB = kBurst;
  const bool decides = actor_applies_here(s.owner);
  for (int i = 0; i < s.launchHeight; ++i) {
    Particle& p = ps[i];
    restart(p, s, 110, 100, decides);
    p.rate = static_cast<uint8_t>(effect_look_between(0, 5));
    // The new speed serves as a pixel offset from the end point: with s.x = 325 and vx = 60, 385 /
    // 42 - 7 gives column 2. This must follow the restart, which sets the speeds.
    if (decides) heal_cell(s.owner, (s.x + p.vx) / 42 - 7, (s.y + p.vy) / 34 - 7);
  }
}

int move_particles(const EffectSlot& s, Particle* ps, int ticks) {
  const int a = ticks / 3;
  const bool burst = s.arcB == kBurst;
  int live = 0;
  for (int i = 0; i < s.launchHeight; ++i) {
    Particle& p = ps[i];
    if (p.life < 0) {
      p.life = i16(std::min(0, p.life + std::max(1, ticks / 2)));
      ++live;
      continue;
    }
    if (p.life == 0) continue;
    ++live;
    p.life = i16(std::max(0, p.life - a));
    p.x = i16(p.x + ticks * p.vx / 100);
    p.y = i16(p.y + ticks * p.vy / 100);
    p.z = i16(p.z + ticks * p.vz / 100);
    if (burst) {
      p.vy = sat_i8(std::max(-120, p.vy - ticks * 120 / 90));
      if (p.vy < 1 && p.y < 1) p.life = -50;
    }
    // In flight a spent particle goes to 0, which frees it for the trail. After the burst it goes
    // to -50 and counts back up to 0 as live, which holds the slot for a while: at 10 ticks a pass
    // it gains 5, so 10 passes.
    if (p.life <= 0) p.life = burst ? -50 : 0;
  }
  return live;
}

}  // namespace

int create_heal_burst(int troop, int col, int row, int n) {
  const Troop* t = troop_at(troop);
  const Figure* f = t ? member_figure(*t, 0) : nullptr;
  const int slot = f && n > 0 ? claim_effect_slot(0) : -1;
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  const int x0 = 42 * f->col + 21 * odd(f->row) + 294, y0 = 34 * (f->row + 7) + 21;
  const int x1 = 42 * col + 21 * odd(row) + 294, y1 = 34 * row + 238;
  s.arcB = kFlying;
  s.owner = i16(troop);
  s.launchHeight = i16(n);
  s.distX = i16(std::abs(x1 - x0));
  // y0 already contains the 21 that y1 lacks, so it is added here and in the sign test below. From
  // row 4 to row 6 that is 442 - 395 + 21 = 68, exactly two rows of 34.
  s.distY = i16(std::abs(y1 - y0 + 21));
  s.signY = i16(y1 + 21 < y0 ? -1 : 1);
  s.signX = i16(x1 < x0 ? -1 : 1);
  s.length = std::max(s.distX, s.distY);
  // The walk takes one step per pixel of the longer side, and starting the error term at half of
  // that centres the steps of the shorter side.
  s.accumulator = i16(s.length / 2);
  s.step = 1;
  s.x = i16(x0);
  s.y = i16(y0);
  Particle* ps = take_slot_particles(slot, n);
  if (!ps) return -1;
  light_particles(ps, n);
  set_effect_slot_kind(slot, kKindHealBurst);
  return slot;
}

void tick_heal_burst(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  Particle* ps = slot_particles(s);
  if (!ps) return free_effect_slot(slot);
  const int live = move_particles(s, ps, ticks);
  if (s.step < s.length) {
    for (int round = 0; round < std::max(ticks / 3, 1); ++round) {
      // Two particles at most start per round, with a round for every 3 ticks, so the pool is
      // spread along the path instead of being spent at one point.
      int restarted = 0;
      for (int i = 0; i < s.launchHeight && restarted < 2; ++i)
        if (ps[i].life < 1) restart(ps[i], s, 35, 50), ++restarted;
    }
  }
  if (s.step >= s.length) {
    // `live` was counted before anything restarted, but nothing restarts once the walk is over, so
    // 0 here means that all have settled.
    if (live == 0) end_particle_effect(slot);
    return;
  }
  for (int i = 0; i < std::max(ticks, 1) && s.step < s.length; ++i) {
    walkLine(s);
    s.step = i16(s.step + 1);
  }
  // This runs in the very pass that finishes the walk; later passes return above.
  if (s.step >= s.length && s.arcB == kFlying) burst(s, ps);
}
