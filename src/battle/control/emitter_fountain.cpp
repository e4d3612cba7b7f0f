/*
 * Runs a fountain of particles thrown up from one map cell. create_fountain claims a slot, fills a
 * particle array and ties both to a map object; if a step fails it gives back what it took and
 * returns -1. tick_fountain moves the particles and throws spent ones up again while the slot's
 * step is not zero. With step zero it cuts them out of the array instead, and the effect ends when
 * one is left.
 */
#include <algorithm>
#include <cstring>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/particle_emitters.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kKindFountain = 7;

void throw_up(Particle& p) {
  p.vx = i8(effect_rand_between(-50, 50));
  // Negative vy rises, since y grows downward here.
  p.vy = i8(-(50 + effect_rand_between(0, 50)));
  p.vz = i8(effect_rand_between(-50, 50));
}

// Moves v toward 0 by m (to 0 when nearer).
int8_t toward_zero(int v, int m) {
  if (v > m) return i8(v - m);
  if (v < -m) return i8(v + m);
  return 0;
}

void fly(Particle& p, const EffectSlot& s, int t, int passCount) {
  p.life = i16(p.life - t / 2);
  p.x = i16(p.x + p.vx * t / 20);
  p.y = i16(p.y + p.vy * t / 25);
  p.z = i16(p.z + p.vz * t / 20);
  // Passes of fewer than 3 ticks would give no drag or gravity, so they use 1 on every odd pass.
  const int m = t / 3 != 0 ? t / 3 : (passCount & 1);
  p.vx = toward_zero(p.vx, m);
  p.vz = toward_zero(p.vz, m);
  // The cap keeps the speed within a signed byte.
  p.vy = i8(std::min(p.vy + 6 * m, 120));
  const MapCell* under = map_cell_at(p.x / 42 - 7, p.z / 34 - 7);
  const MapCell* home = map_cell_at(s.distX, s.distY);
  // A falling particle bounces at half speed (41 becomes -20) on reaching the ground of the cell
  // below it. If that cell is one elevation above the home cell, this happens from y = -34 on.
  if (under && home && p.vy > 0 && -34 * under->elevation <= -34 * home->elevation + p.y) p.vy = i8(-(p.vy / 2));
}

}  // namespace

int create_fountain(int respawn, int count, int col, int row) {
  if (!map_cell_at(col, row) || count <= 0) return -1;
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.x = i16(col);
  s.y = i16(row);
  s.distX = i16(col);
  s.distY = i16(row);
  s.step = i16(respawn);
  s.launchHeight = i16(count);
  Particle* ps = take_level_particles(count);
  if (!ps) {
    release_effect_slot(slot);
    return -1;
  }
  set_slot_particles(s, ps);
  const int e = effect_rand();
  for (int i = 0; i < count; ++i) {
    Particle& p = ps[i];
    p.x = i16(42 * col + ((row & 1) ? 21 : 0) + 294);
    p.y = 0;
    p.z = i16(34 * row + 259);
    throw_up(p);
    p.life = i16(50 + effect_rand_between(0, 50));
    // The single draw e decides for the whole fountain: sizes 3 to 7, or 0 to 2 when e divides by
    // 3.
    const int size = e % 3 != 0 ? 3 + effect_rand_between(0, 4) : effect_rand_between(0, 2);
    p.age = i16(size == 6 ? 8 : 9);
    p.frame = i16(116 + 9 * size);
  }
  const int object = create_map_object(kParticleObjectType, 0, 0, 0, slot, kCreateAlways, col, row, 0);
  if (object <= 0) {
    free_particles(nullptr, 0, ps);
    // Cleared so that the slot does not keep the address of the freed array.
    s.picture = 0;
    release_effect_slot(slot);
    return -1;
  }
  s.accumulator = i16(object);
  set_effect_slot_kind(slot, kKindFountain);
  return slot;
}

void tick_fountain(int ticks, int passCount, int slot) {
  EffectSlot& s = effectSlots[slot];
  Particle* ps = slot_particles(s);
  if (!ps) return free_effect_slot(slot);
  const int t = ticks;
  // The index moves on only in the branches that keep the particle; after a removal the next one
  // has slid into place i.
  for (int i = 0; i < s.launchHeight;) {
    Particle& p = ps[i];
    // A particle without sideways speed counts as spent even with life left.
    if (p.life > t && (p.vx != 0 || p.vz != 0)) {
      fly(p, s, t, passCount);
      ++i;
    } else if (s.step != 0) {
      p.x = i16(effect_centre_x(s.distX, s.distY));
      p.y = 0;
      p.z = i16(effect_centre_y(s.distY));
      throw_up(p);
      p.life = 100;
      ++i;
    } else {
      // With 5 particles and i = 2, the last two move down one place.
      std::memmove(ps + i, ps + i + 1, static_cast<size_t>(s.launchHeight - i - 1) * sizeof(Particle));
      s.launchHeight = i16(s.launchHeight - 1);
      if (s.launchHeight <= 1) {
        release_effect_object(slot);
        return end_particle_effect(slot);
      }
    }
  }
}
