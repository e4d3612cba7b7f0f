/*
 * Particles fly in toward the caster, and the spell happens as they run out. create_cast_cloud
 * leaves them waiting with life -1; tick_cast_cloud starts some each pass, moves the flying ones
 * and removes the finished, so that launchHeight falls. Its fall to 200 hands the casting back,
 * and the effect ends when one particle is left.
 */
#include <algorithm>
#include <cmath>

#include "battle/control/casting_animations.h"
#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kKindCloud = 20;
constexpr int kSpellAt = 200;

void start_particle(Particle& p) {
  const double phi = effect_rand_between(0, 6283) / 1000.0;
  const int g = 80 + effect_rand_between(0, 10);
  p.x = p.y = p.z = 0;
  p.vx = i8(static_cast<int>(std::cos(phi) * g));
  // Starts on the far side of 0 from where it is heading, so it flies inward: at angle 0 and speed
  // 80 it begins at x -160. For y both signs are turned round, since fly subtracts vy.
  p.x = i16(p.x - 2 * p.vx);
  p.vy = i8(static_cast<int>(std::sin(phi) * g));
  p.y = i16(p.y + 2 * p.vy);
  p.vz = 0;
  p.life = i16(100 + effect_rand_between(0, 20));
}

// Shrinks a velocity toward 0 by m; one that would reach or cross 0 becomes 25 with its old sign.
int8_t slow(int v, int m) {
  if (v > 0) return i8(v - m > 0 ? v - m : 25);
  if (v < 0) return i8(v + m < 0 ? v + m : -25);
  return 0;
}

void fly(Particle& p, int a, int passTicks) {
  p.life = i16(p.life - std::max(1, passTicks / 3));
  p.x = i16(p.x + a * p.vx / 40);
  p.y = i16(p.y - a * p.vy / 40);
  p.z = i16(p.z - a * p.vz / 18);
  // The added sixth makes z run away from 0 ever faster: -60 becomes -70.
  p.z = i16(p.z + p.z / 6);
  if (p.z < -800) p.life = 0;
  const int m = std::max(1, a / 2);
  p.vy = slow(p.vy, m);
  p.vx = slow(p.vx, m);
  const int vz = p.vz + a / 2;
  p.vz = i8(vz >= 120 ? 125 : vz);
}

}  // namespace

int create_cast_cloud(int troop, int col, int row, int n) {
  const int slot = claim_effect_slot(0);
  if (slot < 0) {
    handBackAbility(troop);
    return -1;
  }
  EffectSlot& s = effectSlots[slot];
  int c = col, r = row;
  const Troop* t = troop_at(troop);
  if (const Figure* f = t ? member_figure(*t, 0) : nullptr) c = f->col, r = f->row;
  start_line_walk(s, effect_centre_x(c, r), effect_centre_y(r), effect_centre_x(col, row), effect_centre_y(row));
  // With step 0 a finished particle is removed; with another value tick_cast_cloud would restart
  // it and the count would not fall.
  s.step = 0;
  s.owner = i16(troop);
  s.launchHeight = i16(n);
  Particle* ps = take_slot_particles(slot, n);
  if (!ps) return -1;
  light_particles(ps, n);
  for (int i = 0; i < n; ++i) ps[i].life = -1;
  set_effect_slot_kind(slot, kKindCloud);
  return slot;
}

void tick_cast_cloud(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  Particle* ps = slot_particles(s);
  if (!ps) return free_effect_slot(slot);
  const int a = ticks, passTicks = ticks;
  int x = 0, y = 0;
  if (caster_point(s.owner, true, &x, &y)) s.x = i16(x), s.y = i16(y);
  // Life falls by at least 1 a pass and 0 counts as dead, also in passes of fewer than 3 ticks;
  // else such a cloud never ends and its caster never casts.
  const int dead = std::max(1, passTicks / 3);
  int starts = 0;
  for (int i = 0; i < s.launchHeight;) {
    Particle& p = ps[i];
    if (p.life >= dead) {
      fly(p, a, passTicks);
      ++i;
      continue;
    }
    if (s.step != 0 || p.life < 0) {
      if (starts < 4 * a) {
        start_particle(p);
        ++starts;
      }
      ++i;
      continue;
    }
    const int before = s.launchHeight;
    // The last particle fills the gap, and i stays where it is so that this one is still handled
    // in the same pass.
    p = ps[before - 1];
    s.launchHeight = i16(before - 1);
    // Holds only for the step from 201 to 200, so the casting is handed back once; the count has
    // to start above 200 for that.
    if (before > kSpellAt && s.launchHeight <= kSpellAt && caster_casting(s.owner)) handBackAbility(s.owner);
    if (s.launchHeight <= 1) return end_particle_effect(slot);
  }
}
