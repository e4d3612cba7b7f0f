/*
 * Draws a circle with a pentagram in it as trails of particles around the caster. The strands run
 * in slots of their own, and each moves a point along its arc or line while emit starts particles
 * there. tick_cast_star runs step_round, which moves the particles, emits new ones and then
 * advances the point. A strand asks for the spell only while the caster is still casting, so the
 * strands do not repeat each other's request. It ends once its drawing is done and no particle is
 * live.
 */
#include <algorithm>
#include <cmath>

#include "battle/control/casting_animations.h"
#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"

namespace {

constexpr int kKindStar = 24;
constexpr int kStrands = 7;
constexpr int kRadius = 200;
constexpr int kLine = -1;
constexpr double kPi = 3.1415;

struct Strand {
  bool arc;
  int x0, y0, x1, y1;  // a line's ends; an arc's start and end angle in x0, x1
};
// Two half circles, then the pentagram inscribed in them (y grows downward).
constexpr Strand kStrandTable[kStrands] = {
    {true, 90, 0, 270, 0},        {true, 270, 0, 450, 0},     {false, 0, 200, -118, -162}, {false, -190, 62, 118, -162},
    {false, -118, -162, 190, 62}, {false, 118, -162, 0, 200}, {false, 190, 62, -190, 62},
};

// Angle 0 is at y 200 and angle 90 at x 200, so 90 to 270 runs through y -200, and 270 to 450
// through y 200.
void arc_point(EffectSlot& s, int degrees) {
  const double rad = degrees * kPi / 180.0;
  s.y = i16(static_cast<int>(std::cos(rad) * kRadius));
  s.x = i16(static_cast<int>(std::sin(rad) * kRadius));
}

int colour_channel(uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xff); }
// A value above 255 would spill into the next channel; one below 0 counts as 0.
uint32_t with_channel(uint32_t colour, int shift, int value) {
  return (colour & ~(0xffu << shift)) | (static_cast<uint32_t>(std::max(value, 0)) << shift);
}

// The particles fly, bounce and fade; the live ones counted.
int move_particles(Particle* ps, int count, int a) {
  int live = 0;
  for (int i = 0; i < count; ++i) {
    Particle& p = ps[i];
    // A negative life is a wait: it rises by the ticks to 0 and counts as live meanwhile, so the
    // strand does not end during it.
    if (p.life < 0) {
      p.life = i16(std::min(p.life + a, 0));
      ++live;
      continue;
    }
    if (p.life == 0) continue;
    // At least one a step, so that particles die in passes of fewer than 3 ticks too.
    p.life = i16(std::max(p.life - std::max(1, a / 3), 0));
    p.x = i16(p.x + a * p.vx / 100);
    p.y = i16(p.y + a * p.vy / 100);
    p.z = i16(p.z + a * p.vz / 100);
    // The floor of -120 keeps the speed within eight signed bits when the bounce turns its sign.
    p.vy = i8(std::max(p.vy - std::max(1, a * 20 / 90), -120));
    // The bounce loses no speed: -30 at the ground becomes 30.
    if (p.vy < 1 && p.y < 1) p.vy = i8(-p.vy);
    uint32_t colour = p.colour;
    const int green = colour_channel(colour, 8);
    if (p.state == 0 && green > a / 2) colour = with_channel(colour, 8, green - a / 2);
    if (p.state == 1) {
      colour = with_channel(colour, 16, colour_channel(colour, 16) - a / 4);
      colour = with_channel(colour, 8, green - a / 4);
    }
    p.colour = colour;
    ++live;
  }
  return live;
}

void emit(const EffectSlot& s, Particle* ps, int count, int rounds, int cx, int cy) {
  int i = 0;
  for (int round = 0; round < rounds; ++round) {
    // i runs on from round to round, so no particle is looked at twice in one call.
    for (int started = 0; started < 3 && i < count; ++i) {
      Particle& p = ps[i];
      if (p.life >= 1) continue;
      p.life = 150;
      const bool spark = i % 4 != 0;
      const int spread = spark ? 35 : 5;
      p.vx = i8(effect_rand_between(-spread, spread));
      p.vz = i8(effect_rand_between(-spread, spread));
      p.vy = i8((spark ? 60 : 70) + effect_rand_between(0, 10));
      p.state = spark ? 1 : 0;
      const uint32_t red = static_cast<uint32_t>(200 + effect_rand_between(0, 55));
      const uint32_t green = static_cast<uint32_t>(200 + effect_rand_between(0, 55));
      const uint32_t blue = static_cast<uint32_t>(20 + effect_rand_between(0, 5));
      p.colour = 0xFF000000u + red * 65536u + green * 256u + blue;
      // The drawing lies flat: its y goes into the particle's z, while the particle's own y is the
      // height that bounces at the ground.
      p.x = i16(s.x + cx);
      p.y = 0;
      p.z = i16(s.y + cy);
      ++started;
    }
  }
}

// One round of the step; false when the slot was freed or the spell was asked for.
bool step_round(int slot, int a) {
  EffectSlot& s = effectSlots[slot];
  Particle* ps = slot_particles(s);
  int cx = 0, cy = 0;
  const bool caster = caster_point(s.owner, false, &cx, &cy);
  const int live = move_particles(ps, s.launchHeight, a);
  if (s.step < s.length) {
    // Without a caster point nothing is emitted, but the drawing still runs on to its end.
    if (caster) emit(s, ps, s.launchHeight, std::max(1, a / 3), cx, cy);
    for (int i = 0; i < std::max(1, a) && s.step < s.length; ++i) {
      // Together with the test below this finds the one step that reaches the half: the arc from
      // 90 to 270 has length 270 and asks at 135, after 45 steps.
      const bool before = s.step < s.length / 2;
      s.step = i16(s.step + 1);
      if (s.arcB == kLine) {
        walkLine(s);
      } else {
        arc_point(s, s.step);
      }
      if (before && s.step >= s.length / 2 && caster_casting(s.owner)) {
        handBackAbility(s.owner);
        return false;
      }
    }
    return true;
  }
  if (live == 0) {
    end_particle_effect(slot);
    return false;
  }
  return true;
}

}  // namespace

int create_cast_star(int troop, int, int, int n) {
  int last = -1;
  for (int k = 0; k < kStrands; ++k) {
    const Strand& strand = kStrandTable[k];
    const int slot = n > 0 ? claim_effect_slot(0) : -1;
    Particle* ps = slot >= 0 ? take_particles(n) : nullptr;
    if (!ps) {
      if (slot >= 0) release_effect_slot(slot);
      // An earlier strand that fails is just left out, so this function hands the casting back at
      // most once.
      if (k == kStrands - 1) handBackAbility(troop);
      continue;
    }
    EffectSlot& s = effectSlots[slot];
    s.owner = i16(troop);
    s.launchHeight = i16(n);
    if (strand.arc) {
      s.arcB = kRadius;
      s.step = i16(strand.x0);
      s.length = i16(strand.x1);
      // emit runs before the point is first advanced, so the starting point has to be set here.
      arc_point(s, strand.x0);
    } else {
      s.arcB = kLine;
      start_line_walk(s, strand.x0, strand.y0, strand.x1, strand.y1);
    }
    set_slot_particles(s, ps);
    light_particles(ps, n);
    set_effect_slot_kind(slot, kKindStar);
    last = slot;
  }
  return last;
}

void tick_cast_star(int ticks, int, int slot) {
  if (!slot_particles(effectSlots[slot])) return free_effect_slot(slot);
  // Each round gets the full ticks: at 5 ticks the point moves 15 steps a pass, and an arc's 180
  // steps take 12 passes. A false result must end the loop, as the slot may be gone.
  for (int round = 0; round < 3; ++round)
    if (!step_round(slot, ticks)) return;
}
