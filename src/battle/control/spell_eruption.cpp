/*
 * Runs an area strike with a shower of particles around it. Creation fills the slot and throws all
 * the particles at once, but they stay still until the tick's rising counter, `step`, reaches 700.
 * At 800 the strike hits the cells around the centre, once, and from then on the slot lives only
 * as long as its particles. `launchHeight` holds the particle count, which bounds the particle
 * loop.
 */
#include <algorithm>
#include <cmath>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/spell_ground.h"
#include "battle/troops/cell_marks.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kKindEruption = 31;
constexpr int kStrikeAt = 800;
constexpr int kMoveFrom = 700;
constexpr int kRadius = 3;

struct Vector {
  int x, y, z;
};

// A particle's start velocity (along the throw, spread over the run) and offset, pushed sideways
// from the throw axis. A zero vector or an offset on the axis gets no push.
void throw_particle(Particle& p, Vector v, int j, int n, Vector base, int throwHeight) {
  // The speed grows with the particle's index, which draws the shower out along the throw: for f =
  // 30 and n = 10, particle 0 gets 10 and particle 9 gets 10 + 40 = 50, each give or take 3.
  const auto along = [&](int f) { return f / 3 + ((f * j / 2) * 3) / n + effect_rand_between(-3, 3); };
  int vx = along(v.x), vy = along(v.y), vz = along(v.z);
  const int px = vx / 3 + effect_rand_between(-2, 2);
  const int py = vy / 3 + effect_rand_between(-2, 2);
  const int pz = vz / 3 + effect_rand_between(-2, 2);
  const double norm = static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y + static_cast<double>(v.z) * v.z;
  // e is the share of the offset that lies along the throw. Taking it away leaves the sideways
  // part, and dividing that by a quarter of its own length gives a push of length 4 before
  // truncation, however small the offset was.
  const double e = norm > 0 ? (v.x * px + v.y * py + v.z * pz) / norm : 0;
  const double f = px - v.x * e, g = py - v.y * e, h = pz - v.z * e;
  const double side = std::sqrt(f * f + g * g + h * h) / 4;
  if (side > 0) {
    vx += static_cast<int>(f / side);
    vy += static_cast<int>(g / side);
    vz += static_cast<int>(h / side);
  }
  p.vx = sat_i8(vx);
  p.vy = sat_i8(vy);
  p.vz = sat_i8(vz);
  p.x = i16(px + base.x);
  p.y = i16(py + throwHeight);
  // The ground's y goes into the particle's z, because a particle's y is its height.
  p.z = i16(pz + base.y);
}

void strike(const EffectSlot& s) {
  const Troop* owner = troop_at(s.owner);
  const int magic = owner ? owner->magic : 0;
  const int col = s.distX, row = s.distY, reach = s.length;
  hit_cell_figures(s.owner, kKindEruption, col, row, 5 + effect_rand_between(0, 10));
  for (int i = 0; i < 6; ++i) {
    int c = col, r = row;
    // Each of the six arms walks outward, and from each of its cells a side walk of reach - 1
    // steps turns two directions on. Reach 3 gives 1 + 6 * 3 * 3 = 55 calls, and where walks
    // overlap a cell gets a fresh roll each time. Magic 2 rolls 5 to 11 here; the centre's 5 to 15
    // ignores magic.
    for (int k = 1; k <= reach; ++k) {
      hex_step(&c, &r, i);
      hit_cell_figures(s.owner, kKindEruption, c, r, 5 + effect_rand_between(0, 3 * magic));
      int cc = c, rr = r;
      for (int m = 1; m < reach; ++m) {
        hex_step(&cc, &rr, (i + 2) % 6);
        hit_cell_figures(s.owner, kKindEruption, cc, rr, 5 + effect_rand_between(0, 3 * magic));
      }
    }
  }
}

// Moves the live particles; the number still live.
int move_particles(const EffectSlot& s, Particle* ps, int ticks) {
  const int b = std::max(1, ticks / 5);
  int live = 0;
  for (int i = 0; i < s.launchHeight; ++i) {
    Particle& p = ps[i];
    if (p.life <= 0) continue;
    p.life = i16(p.life - ticks);
    if (p.life <= 0) {
      p.life = 0;
      continue;
    }
    ++live;
    p.x = i16(p.x + b * p.vx);
    p.y = i16(p.y + b * p.vy);
    p.z = i16(p.z + b * p.vz);
    // The vy test keeps a particle still below ground from being turned back down. A fall of -50
    // becomes a rise of 30 while a sideways 10 becomes 13, and as nothing here lowers vy again,
    // this happens at most once per particle.
    if (p.y < 1 && p.vy < 0) {
      p.vy = sat_i8(p.vy * -6 / 10);
      p.vx = sat_i8(p.vx * 13 / 10);
      p.vz = sat_i8(p.vz * 13 / 10);
    }
    if (p.rate == 0) p.state = static_cast<uint8_t>(p.life / 5);
  }
  return live;
}

}  // namespace

int create_eruption(int troop, int col, int row, int throwHeight, int n, int vx, int vy, int vz) {
  const int slot = n > 0 ? claim_effect_slot(0) : -1;
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.step = 0;
  s.owner = i16(troop);
  s.launchHeight = i16(n);
  s.length = kRadius;
  s.distX = i16(col);
  s.distY = i16(row);
  s.accumulator = i16(vz);
  s.x = i16(42 * col - 21 * (row & 1) + 294);
  s.y = i16(34 * row + 204);
  Particle* ps = take_slot_particles(slot, n);
  if (!ps) return -1;
  for (int j = 0; j < n; ++j) {
    Particle& p = ps[j];
    throw_particle(p, {vx, vy, vz}, j, n, {s.x, s.y, 0}, throwHeight);
    p.life = i16(200 + effect_rand_between(0, 50));
    if (effect_rand_between(0, 7) != 0) {
      p.rate = 0;
      p.state = static_cast<uint8_t>(p.life / 5);
      p.frame = 26;
      p.colour = 0x0870FF70u;
    } else {
      p.rate = 1;
      p.state = static_cast<uint8_t>(2 + effect_rand_between(0, 2));
      p.frame = 52;
      p.colour = 0xFF007700u;
    }
    p.age = 1;
  }
  set_effect_slot_kind(slot, kKindEruption);
  return slot;
}

void tick_eruption(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  Particle* ps = slot_particles(s);
  // Taken before the step, so the slot outlives the striking pass even when no particle is live.
  const bool rising = s.step < kStrikeAt;
  if (s.step < kStrikeAt) {
    s.step = i16(s.step + (ticks < 1 ? 5 : 4 * ticks));
    if (s.step >= kStrikeAt) {
      // Holding the counter at exactly 800 closes the outer test for later passes, so the strike
      // cannot repeat.
      s.step = kStrikeAt;
      strike(s);
    }
  }
  const int live = ps && s.step >= kMoveFrom ? move_particles(s, ps, ticks) : 0;
  if (!rising && live == 0) end_particle_effect(slot);
}
