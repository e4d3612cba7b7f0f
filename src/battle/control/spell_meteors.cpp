/*
 * Drops meteors on the map and runs them until they have burnt out. create_meteors builds each one
 * in an effect slot with a particle tail, and tick_meteor drives it by `step`: 1 while fall brings
 * the head down a slanted path, 0 once land has taken over. `signY` holds the way still to go,
 * while `arcA` and `arcB` hold the sine and cosine of the path times 1024. `distX` and `distY` are
 * the cell it will hit.
 */
#include <cmath>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/explosion.h"
#include "battle/control/hooks.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/spell_flying.h"
#include "battle/troops/burn_marks.h"
#include "battle/troops/map_tables.h"

namespace {

constexpr int kKindMeteor = 14;
constexpr int kParticles = 50;
constexpr int kLandingSound = 54005;
constexpr int kInUse = 254;  // ages above this wrap to 0 (unused)

int odd(int v) { return v & 1; }

// A coordinate drawn from value + 0..spread - spread / 2 until it lies in 0..limit-1; false when
// no draw can (the range misses the map).
bool draw_on_map(int value, int spread, int limit, int* out) {
  const int lo = value - spread / 2, hi = lo + spread;
  // Without this test the loop would never end for a range off the map. With value 1 and spread 6
  // the draws run from -2 to 4, and those below 0 are drawn again.
  if (hi < 0 || lo >= limit) return false;
  do {
    *out = value + effect_rand_between(0, spread) - spread / 2;
  } while (*out < 0 || *out >= limit);
  return true;
}

// The head's ground pixel relative to which the particles lie.
int head_x(int col, int row) { return 42 * col - 21 * odd(row); }
int head_y(int row) { return 34 * row; }

void lay_particles(EffectSlot& s, Particle* ps, int col, int row) {
  for (int k = 0; k < kParticles; ++k) {
    Particle& p = ps[k];
    // The first 26 particles start with scattered ages, so there is a tail from the first pass;
    // the others wait at 0 until fall restarts them.
    p.life = i16(k <= 25 ? 1 + effect_rand_between(0, 254) : 0);
    const int j = effect_rand_between(-4, 4);
    p.x = i16(s.x + (s.arcB * j - s.arcA * p.life) / 1024 + head_x(col, row) + 315);
    p.y = i16(s.y / 2 + (s.arcA * j + s.arcB * p.life) / 1024 + head_y(row) + 259);
    p.z = i16(effect_rand_between(-4, 4));
    p.state = static_cast<uint8_t>(5 + effect_rand_between(0, 2));
    p.vx = static_cast<int8_t>(effect_rand_between(-4, 4));
    p.vy = static_cast<int8_t>(effect_rand_between(-4, 4));
    p.vz = static_cast<int8_t>(effect_rand_between(-4, 4));
    p.rate = 100;
  }
}

int make_meteor(int troop, int col, int row, int spread) {
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.step = 1;
  s.length = 0;
  s.owner = i16(troop);
  s.launchHeight = kParticles;
  Particle* ps = take_slot_particles(slot, kParticles);
  if (!ps) return -1;
  // fall takes a fifteenth of this off the remaining way each round: 120 gives 8, so a way of 1200
  // lasts 150 rounds.
  s.signX = i16(120 + effect_rand_between(0, 30));
  s.startHeight = 0;
  const double theta = (115 + effect_rand_between(0, 30)) * M_PI / 180.0;
  int c = col, r = row;
  if (spread > 0 && (!draw_on_map(col, spread, mapWidth, &c) || !draw_on_map(row, spread, mapHeight, &r))) {
    free_particles(nullptr, 0, ps);
    release_effect_slot(slot);
    return -1;
  }
  s.distX = i16(c);
  s.distY = i16(r);
  s.signY = i16(1200 + effect_rand_between(0, 300));
  s.arcB = i16(static_cast<int>(std::cos(theta) * 1024));
  s.arcA = i16(static_cast<int>(std::sin(theta) * 1024));
  // The angle lies between 115 and 145 degrees, so the sine is positive and the cosine negative:
  // both offsets start below 0 and shrink towards 0 with `signY`.
  s.x = i16(-s.arcA * s.signY / 1024);
  s.y = i16(s.arcB * s.signY / 1024);
  lay_particles(s, ps, c, r);
  if (!claimEffectObject(slot, c, r)) {
    free_particles(nullptr, 0, ps);
    s.picture = 0;
    release_effect_slot(slot);
    return -1;
  }
  set_effect_slot_kind(slot, kKindMeteor);
  return slot;
}

void fall(EffectSlot& s, Particle* ps, int ticks) {
  const int col = s.distX, row = s.distY;
  for (int round = 0; round < ticks / 2 + 1; ++round) {
    s.signY = i16(s.signY - s.signX / 15);
    if (s.signY <= 0) {
      // The next pass goes to land, and a `length` of 0 tells it that the impact is still to come.
      s.step = 0;
      s.length = 0;
      return;
    }
    s.x = i16(-s.arcA * s.signY / 1024);
    s.y = i16(s.arcB * s.signY / 1024);
    s.startHeight = 0;
    for (int k = 0; k < s.launchHeight; ++k) {
      Particle& p = ps[k];
      if (p.life <= 0) continue;
      p.life = i16(p.life + p.state > kInUse ? 0 : p.life + p.state);
    }
    int restarted = 0;
    // At most three idle particles restart at the head in each round, which spreads the tail along
    // the path.
    for (int k = 0; k < s.launchHeight && restarted < 3; ++k) {
      Particle& p = ps[k];
      if (p.life != 0) continue;
      p.life = 1;
      p.x = i16(s.x + effect_rand_between(0, 8) + head_x(col, row) + 311 + p.vx);
      p.y = i16(s.y / 2 + effect_rand_between(0, 8) + head_y(row) + 255 + p.vy);
      p.z = i16(p.vz + effect_rand_between(-4, 4));
      ++restarted;
    }
  }
}

void land(int slot, EffectSlot& s, Particle* ps, int ticks) {
  int inUse = 0;
  for (int k = 0; k < s.launchHeight; ++k) {
    Particle& p = ps[k];
    if (p.life <= 0) continue;
    const int age = p.life + ticks * p.state / 2;
    p.life = i16(age >= 255 ? 0 : age);
    inUse += p.life > 0;
  }
  // True on the first landing pass only, because `length` grows by at least 1 below.
  if (s.length == 0) {
    const int col = s.distX, row = s.distY;
    make_crater(s.owner, col, row);
    spawn_animation_effect(s.owner, 42 * col + 294, 34 * row + 204, 5, 10, 256, kLandingSound);
    const int pieces = 8 + effect_rand_between(0, 4);
    for (int i = 0; i < pieces; ++i) {
      const int speed = 50 + effect_rand_between(0, 20);
      const int angle = effect_rand_between(0, 359);
      // The speed starts at bit 8 and the angle at bit 16: speed 60 and angle 90 give 25 + 15360 +
      // 5898240 = 5913625.
      controlHooks.createDebris(s.owner, col, row, 25 | speed << 8 | angle << 16);
    }
  }
  s.length = i16(s.length + (ticks >= 4 ? ticks / 3 : 1));
  // Nothing is restarted after the impact, so the count falls to 0 and the slot can end.
  if (inUse > 0) return;
  release_effect_object(slot);
  end_particle_effect(slot);
}

}  // namespace

int create_meteors(int troop, int n, int, int col, int row, int spread) {
  // A meteor that cannot be made is skipped, and the result is still n.
  for (int i = 0; i < n; ++i) make_meteor(troop, col, row, spread);
  return n;
}

void tick_meteor(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  Particle* ps = slot_particles(s);
  if (!ps) {
    release_effect_object(slot);
    return free_effect_slot(slot);
  }
  if (s.step == 1)
    fall(s, ps, ticks);
  else
    land(slot, s, ps, ticks);
}
