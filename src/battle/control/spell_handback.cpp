/*
 * Shows two effects around a casting figure and gives the pending ability back when they finish.
 * Each start function claims slots and particles, and hands the ability back itself when its
 * effect cannot be set up. The aura lets sparks go one at a time and ends when none is waiting or
 * rising. The rings split a circle into three slots that sweep side by side, so their ending
 * checks whether the ability still waits for its second phase. Owners are read from the slot
 * before it is ended.
 */
#include <algorithm>
#include <cmath>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/spell_handback.h"
#include "battle/troops/ability_use.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kKindAura = 38;
constexpr int kKindRings = 42;
constexpr int kReleaseEvery = 7;
constexpr int kSpentHeight = 400;
constexpr int kRingRadius = 80;
constexpr int kPuffLife = 150;
constexpr double kPi = 3.1415;
constexpr int kWaiting = -1;
constexpr int kReleased = 1;

// The speeds of this effect stay within -127..127.
int8_t sym_i8(int v) { return static_cast<int8_t>(std::clamp(v, -127, 127)); }

uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

uint32_t spark_colour() {
  const auto faint = [] { return static_cast<uint32_t>(50 + effect_rand() % 31); };
  switch (effect_rand() % 4) {
    case 3: return argb(127, 255, 255, 255);
    case 2: {
      // The first draw has its own statement because C++ does not fix the order in which arguments
      // are evaluated; two draws in one call could land in either component.
      const uint32_t g = faint();
      return argb(127, 255, g, faint());
    }
    // Rolls 0 and 1 both come here, so half the sparks are green, a quarter red and a quarter
    // white.
    default: {
      const uint32_t r = faint();
      return argb(127, r, 255, faint());
    }
  }
}

uint32_t grey_puff() {
  const auto g = static_cast<uint32_t>(210 + effect_rand() % 46);
  return argb(255, g, g, g);
}

// The caster's first figure as the aura and the rings follow it; odd rows lie 21 pixels right.
// `lift` is taken off the figure's offsets. False when it has no first figure.
bool follow_point(int troop, int lift, int* x, int* y) {
  const Troop* t = troop_at(troop);
  const Figure* f = t ? member_figure(*t, 0) : nullptr;
  if (!f) return false;
  *x = 42 * (f->col + 7) + 21 + ((f->row + 7) & 1 ? 21 : 0) - (f->pixelX - lift);
  *y = 34 * (f->row + 7) + 21 - (f->pixelY - lift) - f->altitude;
  return true;
}

// Moves a value toward 0 by v: a positive one now, a negative one when `negative` is asked.
int toward_zero(int value, int v, bool negative) {
  // The result may pass 0. With v = 5, a 3 becomes -2 here and the aura's later negative call
  // makes it 3 again, so a coordinate that has come closer than v stays near the axis.
  if (!negative && value > 0) return value - v;
  if (negative && value < 0) return value + v;
  return value;
}

void end_aura(int slot) {
  // The hand-back comes first because it reads the owner from the slot that the next call ends.
  handBackAbility(effectSlots[slot].owner);
  end_particle_effect(slot);
}

// The first phase of the caster's ability runs and its second has not begun.
bool first_phase_runs(int troop) {
  const Troop* t = troop_at(troop);
  const Figure* f = t ? member_figure(*t, 0) : nullptr;
  return f && (f->figureMarks & kCastingStarted) && !(f->figureMarks & kCastingSecondPhase);
}

void set_ring_point(EffectSlot& s) {
  if (s.arcB == -1) return walkLine(s);
  // Degrees to radians with pi taken as 3.14. Angle 0 lies on the positive y axis: step 0 gives
  // (0, 80) for a radius of 80, and step 90 gives (79, 0) after truncation.
  const double angle = s.step * 314.0 / 18000.0;
  s.x = i16(static_cast<int>(std::sin(angle) * s.arcB));
  s.y = i16(static_cast<int>(std::cos(angle) * s.arcB));
}

// Moves the puffs; the number live.
int move_puffs(const EffectSlot& s, Particle* ps, int t) {
  int live = 0;
  for (int i = 0; i < s.launchHeight; ++i) {
    Particle& p = ps[i];
    if (p.life < 0) {
      p.life = i16(std::min(0, p.life + t));
      ++live;
      continue;
    }
    if (p.life < 1) continue;
    ++live;
    p.life = i16(std::max(0, p.life - t / 3));
    // Speeds count per 100 ticks and the division drops the remainder: at t = 3 a speed of 33
    // gives 99 / 100 = 0, while 34 moves one unit.
    p.x = i16(p.x + p.vx * t / 100);
    p.y = i16(p.y + p.vy * t / 100);
    p.z = i16(p.z + p.vz * t / 100);
    const int g = std::max(1, t * 20 / 90);
    p.vy = sym_i8(p.vy + g < 120 ? p.vy - g : 120);
    // A puff at the ground and no longer rising gets its fall speed back as a rise, without loss.
    if (p.vy < 1 && p.y < 1) p.vy = sym_i8(-p.vy);
  }
  return live;
}

void emit_puffs(const EffectSlot& s, Particle* ps, int ax, int ay) {
  int given = 0;
  // Only spent particles are taken, three at most per call, so a full pool simply emits nothing.
  // Every fourth index gives a steeper puff with little sideways drift.
  for (int i = 0; i < s.launchHeight && given < 3; ++i) {
    Particle& p = ps[i];
    if (p.life >= 1) continue;
    p.life = kPuffLife;
    if (i % 4 == 0) {
      p.vx = sym_i8(effect_rand() % 11 - 5);
      p.vy = sym_i8(70 + effect_rand() % 11);
      p.vz = sym_i8(effect_rand() % 11 - 5);
      p.state = 0;
    } else {
      p.vx = sym_i8(effect_rand() % 71 - 35);
      p.vy = sym_i8(60 + effect_rand() % 11);
      p.vz = sym_i8(effect_rand() % 71 - 35);
      p.state = 1;
    }
    p.colour = grey_puff();
    p.x = i16(ax + s.x);
    p.y = 0;
    p.z = i16(ay + s.y);
    ++given;
  }
}

// One of the two passes of a ring tick; false when the arc has ended.
bool ring_pass(int slot, int t) {
  EffectSlot& s = effectSlots[slot];
  Particle* ps = slot_particles(s);
  if (!ps) {
    free_effect_slot(slot);
    return false;
  }
  int ax = 0, ay = 0;
  follow_point(s.owner, 5, &ax, &ay);
  const int live = move_puffs(s, ps, t);
  if (s.step < s.length) {
    for (int i = 0; i < std::max(1, t / 3); ++i) emit_puffs(s, ps, ax, ay);
    // The puffs leave from the current point before it moves on. At t = 3 that is one emission and
    // then 3 degrees, so a 120 degree arc needs 40 passes, or 20 ticks of the effect.
    for (int i = 0; i < std::max(1, t) && s.step < s.length; ++i) {
      s.step = i16(s.step + 1);
      set_ring_point(s);
    }
  }
  if (s.step < s.length || live > 0) return true;
  const int caster = s.owner;
  end_particle_effect(slot);
  // The other arcs of the same cast end through here as well; once the second phase has begun,
  // they finish without handing anything back.
  if (first_phase_runs(caster)) handBackAbility(caster);
  return false;
}

}  // namespace

int start_casting_aura(int caster, int col, int row, int n) {
  const int slot = n > 0 ? claim_effect_slot(0) : -1;
  Particle* ps = slot >= 0 ? take_particles(n) : nullptr;
  if (!ps) {
    // Either claim can fail. A slot already taken is returned before the ability goes back.
    if (slot >= 0) release_effect_slot(slot);
    handBackAbility(caster);
    return -1;
  }
  EffectSlot& s = effectSlots[slot];
  s.owner = i16(caster);
  s.launchHeight = i16(n);
  s.distX = i16(col);
  s.distY = i16(row);
  set_slot_particles(s, ps);
  s.x = i16(effect_anchor_x(col, row));
  s.y = i16(effect_anchor_y(row));
  s.step = 1;
  s.length = 0;
  for (int i = 0; i < n; ++i) {
    Particle& p = ps[i];
    const double angle = (effect_rand() % 360) * kPi / 180;
    const int radius = 80 + effect_rand() % 31;
    p.x = i16(static_cast<int>(std::cos(angle) * radius));
    p.y = i16(static_cast<int>(std::sin(angle) * radius));
    p.z = 0;
    p.life = i16(i == 0 ? kReleased : kWaiting);
    p.colour = spark_colour();
  }
  set_effect_slot_kind(slot, kKindAura);
  return slot;
}

void tick_casting_aura(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  Particle* ps = slot_particles(s);
  if (!ps || !troop_alive(s.owner)) return end_aura(slot);
  int x, y;
  if (follow_point(s.owner, 0, &x, &y)) s.x = i16(x), s.y = i16(y);
  s.length = i16(s.length + (ticks < 6 ? 1 : ticks / 5));
  bool releasedNow = false;
  int live = 0;
  for (int i = 0; i < s.launchHeight; ++i) {
    Particle& p = ps[i];
    if (p.life == kWaiting) {
      ++live;
      if (s.length <= kReleaseEvery || releasedNow) continue;
      p.life = kReleased;
      // At 1 a pass the clock first exceeds 7 at 8 and keeps 1, so the next spark follows 7 passes
      // later. `releasedNow` holds it to one spark a pass even when a long pass leaves a large
      // clock.
      s.length = i16(s.length % kReleaseEvery);
      releasedNow = true;
      continue;
    }
    if (p.life != kReleased) continue;
    ++live;
    const int v = ticks / 2;
    p.x = i16(toward_zero(p.x, v, false));
    p.y = i16(toward_zero(p.y, v, false));
    // Heights start at 0 and climb by 3 * ticks, so they are multiples of 3 and never stand at
    // exactly 400, where neither branch would act. At 10 ticks a spark reaches 420 in 14 passes
    // and is spent on the next one.
    if (p.z > kSpentHeight) {
      p.z = i16(p.z - ticks);
      p.life = 0;
      s.step = i16(s.step + 1);
    } else if (p.z < kSpentHeight) {
      p.z = i16(p.z + 3 * ticks);
    }
    p.x = i16(toward_zero(p.x, v, true));
    p.y = i16(toward_zero(p.y, v, true));
  }
  // Waiting sparks count as live, and so does one spent during this pass, so the end comes a pass
  // after the last spark goes out.
  if (live == 0) end_aura(slot);
}

int start_casting_rings(int caster, int, int, int n) {
  static constexpr int kArcs[3][2] = {{30, 150}, {150, 270}, {270, 390}};
  int last = -1;
  for (const auto& arc : kArcs) {
    last = n > 0 ? claim_effect_slot(0) : -1;
    if (last < 0) continue;
    EffectSlot& s = effectSlots[last];
    s.owner = i16(caster);
    s.launchHeight = i16(n);
    s.arcB = kRingRadius;
    s.distX = 0;
    s.distY = 0;
    s.step = i16(arc[0]);
    s.length = i16(arc[1]);
    set_ring_point(s);
    Particle* ps = take_particles(n);
    if (!ps) {
      release_effect_slot(last);
      last = -1;
      continue;
    }
    set_slot_particles(s, ps);
    for (int i = 0; i < n; ++i) {
      ps[i].colour = grey_puff();
      ps[i].age = 1;
      ps[i].frame = 10;
    }
    set_effect_slot_kind(last, kKindRings);
  }
  // `last` holds the outcome of the latest arc, so the third one decides both the return value and
  // this hand-back.
  if (last < 0) handBackAbility(caster);
  return last;
}

void tick_casting_rings(int ticks, int, int slot) {
  const int t = std::max(ticks, 3);
  // The second pass may only run while the first reports the arc alive, because otherwise the slot
  // has already been freed.
  if (ring_pass(slot, t)) ring_pass(slot, t);
}
