/*
 * Sends out homing missiles that start at the caster's first figure and curve towards a scattered
 * target point. create_seekers gives each a slot and a trail from the level heap; tick_seeker
 * moves the head along `direction` and calls steer at intervals to turn it, test for a hit and
 * update the trail. `x` and `y` are the target, `distX` and `distY` the moving head. `signX`
 * becomes 1 at the hit, after which the trail runs out and the slot ends.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "base/int_math.h"
#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/explosion.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/spell_flying.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kKindSeeker = 15;
constexpr int kTrailPoints = 16;
constexpr int kHitDistance = 30;
constexpr int kHitSound = 54002;
constexpr double kDegree = 0.0175;

// One point of a seeker's trail (12 bytes, saved raw).
struct TrailPoint {
  les16 x;
  les16 y;
  les16 age;  // -1 unused
  uint8_t unused[6];
};
static_assert(sizeof(TrailPoint) == 12 && alignof(TrailPoint) == 1);

int wrap360(int d) { return ((d % 360) + 360) % 360; }

TrailPoint* trail_of(const EffectSlot& s) {
  return plat::from_addr32<TrailPoint>(static_cast<uint32_t>(static_cast<int32_t>(s.picture)));
}

int bearing(int dx, int dy) {
  // A vertical line has no finite slope, so 0.01 stands in for dx. atan covers only -90 to 90
  // degrees and the additions unfold it: dx -10, dy 10 gives -45 + 180 = 135, and dx 10, dy -10
  // gives 315.
  const double slope = dx == 0 ? dy / 0.01 : static_cast<double>(dy) / dx;
  double beta = std::atan(slope) * 180.0 / M_PI;
  if (dx < 0)
    beta += 180;
  else if (dy < 0)
    beta += 360;
  return static_cast<int>(beta);
}

// Far off the turn is a fixed 6 degrees; nearer it is a share of the angle: 90 gives 13 at
// distance 150 and 27 at 80. Zero becomes 1, so a round never leaves the heading unchanged.
int turn_for(int distance, int n) {
  int t;
  if (distance >= 201)
    t = n < 1 ? -6 : 6;
  else if (distance >= 101)
    t = n * 15 / 100;
  else if (distance >= 51)
    t = n * 30 / 100;
  else
    t = n;
  return t == 0 ? 1 : t;
}

// Every point ages by one; those reaching the trail length drop out and the later ones move down.
void age_trail(EffectSlot& s, TrailPoint* trail) {
  int kept = 0;
  const int used = std::min<int>(s.step, s.launchHeight);
  for (int i = 0; i < used; ++i) {
    TrailPoint p = trail[i];
    p.age = i16(p.age + 1);
    if (p.age >= s.launchHeight) continue;
    trail[kept++] = p;
  }
  for (int i = kept; i < used; ++i) trail[i].age = -1;
  s.step = i16(kept);
}

// One round of steering, hit test and trail; false when the seeker has ended.
bool steer(int slot, EffectSlot& s, TrailPoint* trail) {
  const int dx = s.x - s.distX, dy = s.y - s.distY;
  const int n = wrap360(bearing(dx, dy) - s.direction);
  // Taken in 64 bits, since two 16-bit coordinates can lie far enough apart for the square to
  // overflow an int.
  const long long squared = static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy;
  const int d = integer_sqrt(static_cast<int>(std::min<long long>(squared, INT_MAX)));
  const int t = turn_for(d, n);
  s.direction = i16(wrap360(s.direction + (n > 179 ? -t : t)));
  s.signY = 3;
  if (s.signX == 0 && d < kHitDistance) {
    spawn_animation_effect(s.owner, s.distX, s.distY, 0, 8, 256, kHitSound);
    s.signX = 1;
  }
  age_trail(s, trail);
  // A point enters with age 1 and drops out at 16, so the trail clears within 15 rounds once
  // nothing is added.
  if (s.signX == 1 && s.step < 2) {
    end_particle_effect(slot);
    return false;
  }
  if (s.signX == 0 && s.step + 1 < s.launchHeight) {
    TrailPoint& p = trail[s.step];
    p.x = s.distX;
    p.y = s.distY;
    p.age = 1;
    s.step = i16(s.step + 1);
  }
  return true;
}

}  // namespace

int create_seekers(int troop, int col, int row, int n) {
  const Troop* t = troop_at(troop);
  const Figure* f = t ? member_figure(*t, 0) : nullptr;
  if (!f || !levelHeap) return 0;
  for (int i = 0; i < n; ++i) {
    const int slot = claim_effect_slot(0);
    if (slot < 0) continue;
    EffectSlot& s = effectSlots[slot];
    s.launchHeight = kTrailPoints;
    auto* trail = static_cast<TrailPoint*>(plat::heap_alloc(levelHeap, kTrailPoints * sizeof(TrailPoint), true));
    if (!trail) {
      release_effect_slot(slot);
      continue;
    }
    for (int k = 0; k < kTrailPoints; ++k) trail[k].age = -1;
    s.picture = static_cast<int32_t>(plat::to_addr32(trail));
    // The offset 5..9 scatters the target up to two cells around the +7 that the head's start
    // uses.
    const int c = col + 5 + effect_rand_between(0, 4), r = row + 5 + effect_rand_between(0, 4);
    s.x = i16(42 * c + ((r & 1) ? 0 : 21));
    s.y = i16(34 * r + 21);
    s.distX = i16(42 * (f->col + 7) + ((f->row & 1) ? 21 : 0));
    s.distY = i16(34 * (f->row + 7) + 21);
    s.direction = i16(effect_rand_between(0, 359));
    s.step = 0;
    s.accumulator = 0;
    s.signY = 2;
    s.signX = 0;
    s.owner = i16(troop);
    set_effect_slot_kind(slot, kKindSeeker);
  }
  return n;
}

void tick_seeker(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  TrailPoint* trail = trail_of(s);
  if (!trail) return free_effect_slot(slot);
  const double heading = s.direction * kDegree;
  s.distX = i16(s.distX + static_cast<int>(std::cos(heading) * ticks * s.signY));
  s.distY = i16(s.distY + static_cast<int>(std::sin(heading) * ticks * s.signY));
  s.accumulator = i16(s.accumulator + ticks);
  // A round uses up 8 ticks but needs at least 9 waiting: 20 leaves 12, then 4, which makes two
  // rounds.
  while (s.accumulator >= 9) {
    // steer has ended the slot, so it must not be touched again.
    if (!steer(slot, s, trail)) return;
    s.accumulator = i16(s.accumulator - 8);
  }
}
