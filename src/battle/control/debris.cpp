/*
 * Throws a chunk of debris with a trail and moves it until the trail is gone. launch_debris fills
 * an effect slot, its particles and a map object, undoing the earlier claims if a later one fails,
 * and sets the kind last. tick_debris then moves the particles, and frees the object, the array
 * and the slot once no particle has life left.
 */
#include "battle/control/debris.h"

#include <cmath>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/explosion.h"
#include "battle/control/narrow_fields.h"
#include "battle/troops/figure_damage.h"

namespace {

constexpr int kKindDebris = 37;
constexpr int kLandingSackChance = 2;

void follow(Particle& p, const Particle& ahead, int n, int count, int t) {
  p.x = ahead.x;
  p.y = ahead.y;
  p.z = ahead.z;
  p.rate = static_cast<uint8_t>(ahead.rate + 1);
  // The share of 255 grows along the trail: particle 4 of 10 gets 102. A particle that copies a
  // position below ground dies, so after the landing the trail vanishes from the front.
  int life = ahead.life < 1 ? p.life + t : n * 255 / count;
  if (life > 255 || p.z < 0) life = 0;
  p.life = i16(life);
}

void fly_head(EffectSlot& s, Particle& head, int t) {
  const int drag = t < 6 ? 1 : t / 5;
  head.x = i16(head.x + head.vx * t / 25);
  head.y = i16(head.y + head.vy * t / 25);
  head.z = i16(head.z + head.vz * t / 25);
  // At 10 ticks the drag is 2, so a step of 5120 becomes 5120 * 126 / 128 = 5040.
  s.step = i16((s.step * (128 - drag)) >> 7);
  head.vx = i8(s.step * s.arcB / 65536);
  head.vy = i8(s.step * s.arcA / 65536);
  // Gravity stops before the speed passes -119, which keeps it within a signed byte.
  if (head.vz - t > -120) head.vz = i8(head.vz - t);
  if (head.z >= 0) return;
  head.life = 0;
  const HexCell cell = debrisCell(head.x, head.y);
  hit_cell_figures(s.owner, kKindDebris, cell.col, cell.row, 5 + effect_rand() % 6);
  detonate_powder_sacks(cell.col, cell.row, kLandingSackChance);
}

}  // namespace

int launch_debris(int owner, int col, int row, int d) {
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.owner = i16(owner);
  s.launchHeight = i16(d % 256);
  s.distX = i16(col);
  s.distY = i16(row);
  Particle* ps = take_slot_particles(slot, s.launchHeight);
  if (!ps) return -1;
  // With d = 5905940 the count is 20, v is 30 and the angle 90 degrees; the speed is then drawn
  // from 20..45.
  const int v = (d / 256) % 256;
  const int speed = 2 * v / 3 + effect_rand() % (3 * v / 2 - 2 * v / 3 + 1);
  s.step = i16(256 * speed);
  const double angle = (d / 65536) * 3.1415 / 180.0;
  s.arcB = i16(static_cast<int>(std::cos(angle) * 256));
  s.arcA = i16(static_cast<int>(std::sin(angle) * 256));
  Particle& head = ps[0];
  head.life = 1;
  head.x = i16(effect_anchor_x(col, row));
  head.y = i16(effect_anchor_y(row));
  head.vx = i8(s.step * s.arcB / 65536);
  head.vy = i8(s.step * s.arcA / 65536);
  head.vz = i8(speed);
  head.rate = 50;
  // Not 0, which marks a finished particle that tick_debris would skip.
  for (int i = 1; i < s.launchHeight; ++i) ps[i].life = -1;
  if (!claimEffectObject(slot, col, row)) {
    free_particles(nullptr, 0, ps);
    s.picture = 0;
    release_effect_slot(slot);
    return -1;
  }
  set_effect_slot_kind(slot, kKindDebris);
  return slot;
}

// From the last particle to the first, so that each follower takes its predecessor's place of the
// previous tick.
void tick_debris(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  Particle* ps = slot_particles(s);
  if (!ps) return free_effect_slot(slot);
  const int count = s.launchHeight;
  for (int n = count - 1; n >= 0; --n) {
    Particle& p = ps[n];
    if (p.life == 0) continue;
    if (n >= 1) {
      follow(p, ps[n - 1], n, count, ticks);
    } else {
      fly_head(s, p, ticks);
    }
  }
  for (int n = 0; n < count; ++n)
    if (ps[n].life != 0) return;
  // The object goes first, because its index and cell are read from the slot.
  release_effect_object(slot);
  end_particle_effect(slot);
}
