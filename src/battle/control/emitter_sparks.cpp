/*
 * Runs a spark emitter that either travels along a line or stays in place. create_emitter sets up
 * the line and the particles; each tick moves the particles, starts new ones at the emitter's
 * current point and then advances it. A travelling emitter spawns an animation on arrival and
 * lives on until its last particle is out. A stationary one, whose line has length 0, uses step as
 * its clock and ends when its lifetime is over.
 */
#include <algorithm>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/explosion.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/particle_emitters.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kKindEmitter = 17;
constexpr int kColourParticles = 25;
constexpr int kSackLifetime = 800;
constexpr int kPause = -50;

// Step 1: the particles fly, fall and pause where they touch the ground; the live ones counted.
int move_particles(Particle* ps, int count, int t) {
  const int a = t / 3;
  int live = 0;
  for (int i = 0; i < count; ++i) {
    Particle& p = ps[i];
    // Life 0 is out, above 0 is flying and below 0 is pausing on the ground; the last two count as
    // live.
    if (p.life == 0) continue;
    ++live;
    if (p.life < 0) {
      // The pause climbs to exactly 0: from -50, passes of 10 ticks take five.
      p.life = i16(std::min(p.life + t, 0));
      continue;
    }
    p.life = i16(std::max(p.life - a, 0));
    p.x = i16(p.x + t * p.vx / 100);
    p.y = i16(p.y + t * p.vy / 100);
    p.z = i16(p.z + t * p.vz / 100);
    // Positive vy rises here; 3 ticks take 4 off it, and the floor of -120 keeps it within a
    // signed byte.
    p.vy = i8(std::max(p.vy - t * 120 / 90, -120));
    if (p.vy < 1 && p.y < 1) p.life = kPause;
  }
  return live;
}

// Step 2: rounds of up to three restarts of particles whose life is below 1.
void emit(const EffectSlot& s, Particle* ps, int count, int rounds) {
  // The index carries over between rounds, so each round goes on where the last stopped and no
  // particle is looked at twice in a pass.
  int i = 0;
  for (int round = 0; round < rounds; ++round) {
    for (int started = 0; started < 3 && i < count; ++i) {
      Particle& p = ps[i];
      // This includes pausing particles, which may restart before their pause is over.
      if (p.life >= 1) continue;
      p.life = 250;
      p.vx = i8(effect_rand_between(-50, 50));
      p.vy = i8(100 + effect_rand_between(0, 20));
      p.vz = i8(effect_rand_between(-50, 50));
      p.x = i16(s.x + effect_rand_between(-5, 5));
      p.y = 0;
      p.z = i16(s.y + effect_rand_between(-5, 5));
      ++started;
    }
  }
}

bool lifetime_over(const EffectSlot& s) {
  // An arcB of 0 or more is the lifetime itself; below -1 there is no end.
  return s.arcB == -1 ? s.step >= kSackLifetime : (s.arcB >= 0 && s.step >= s.arcB);
}

}  // namespace

int create_emitter(int troop, int col, int row, int n) {
  int c = col, r = row;
  // With a troop the line starts at the cell of its first figure and col, row is the target;
  // otherwise both ends use the given cell.
  if (troop >= 0) {
    const Troop* t = troop_at(troop);
    const Figure* f = t ? member_figure(*t, 0) : nullptr;
    if (!f) return -1;
    c = f->col;
    r = f->row;
  }
  // Below -1, troop carries the lifetime negated (-300 lasts 300 steps) and n is the colour;
  // otherwise n is the particle count.
  const int count = troop < -1 ? kColourParticles : n;
  if (count <= 0) return -1;
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  const int x0 = effect_centre_x(c, r), y0 = effect_centre_y(r);
  const int x1 = effect_centre_x(col, row), y1 = effect_anchor_y(row);
  start_line_walk(s, x0, y0, x1, y1 + 21);
  s.arcB = i16(troop < -1 ? -troop : -1);
  s.owner = i16(troop);
  s.launchHeight = i16(count);
  Particle* ps = take_slot_particles(slot, count);
  if (!ps) return -1;
  for (int i = 0; i < count; ++i) {
    ps[i].colour = troop < -1 ? static_cast<uint32_t>(n) : random_light_colour();
    ps[i].age = 1;
    ps[i].frame = 10;
  }
  set_effect_slot_kind(slot, kKindEmitter);
  return slot;
}

void tick_emitter(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  Particle* ps = slot_particles(s);
  if (!ps) return free_effect_slot(slot);
  const int t = ticks, a = t / 3;
  const int count = s.launchHeight;
  int live = move_particles(ps, count, t);
  const bool stationary = s.length == 0;
  if (s.step < s.length || (stationary && s.step >= 0)) {
    emit(s, ps, count, std::max(a, 1));
    live = std::max(live, 1);
  }
  if (stationary) {
    // Three ticks make one step, but a shorter pass still counts as one.
    s.step = i16(s.step + (t >= 3 ? a : 1));
    if (!lifetime_over(s)) return;
    // The lit powder sack goes off where it lies.
    if (s.arcB == -1) {
      // Turns pixels back into a cell: y 293 gives row 1, which is odd, so x 357 loses 21 and
      // gives column 1.
      const int row = s.y / 34 - 7;
      explode_at_hex((s.x - ((row & 1) ? 21 : 0)) / 42 - 7, row);
    }
    return end_particle_effect(slot);
  }
  if (s.step < s.length) {
    for (int i = 0; i < std::max(t, 1) && s.step < s.length; ++i) {
      walkLine(s);
      s.step = i16(s.step + 1);
    }
    // Reached once only, as later passes find step already at length.
    if (s.step >= s.length) spawn_animation_effect(s.owner, s.x, s.y, 0, 8, 256, 0);
    return;
  }
  if (live == 0) end_particle_effect(slot);
}
