/*
 * Creates and runs a beam that strikes a target troop at intervals. create_beam picks a start
 * point near the caster, claims an effect slot and fills it; tick_beam then moves the end after
 * the target, strikes, counts the time down and lays the particles out anew. The two share the
 * slot's fields: arcB holds the target, length the ticks left, step the ticks since the last
 * strike and launchHeight the particle count. The beam ends when the time is up or the target has
 * no figures left.
 */
#include <algorithm>
#include <climits>
#include <cmath>

#include "base/int_math.h"
#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/spell_flying.h"
#include "battle/troops/cell_marks.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kKindBeam = 29;
constexpr int kStrikePeriod = 150;
constexpr int kStrikeDamage = 80;
constexpr int kSourceSteps = 3;

// Which side the next beam starts from: 0, 1 or 2. Shared by all beams, unlocked.
int beamRotation = 0;

int odd(int v) { return v & 1; }

struct Point {
  int x, y;
};

int beam_angle(Point from, Point to) {
  const int dx = to.x - from.x, dy = to.y - from.y;
  int angle;
  // A vertical beam is settled first, since the slope would divide by zero.
  if (dx == 0)
    angle = dy < 1 ? 270 : 90;
  else
    angle = static_cast<int>(std::atan(static_cast<double>(dy) / dx) * 57.3);
  // The arctangent covers half a circle, so beams running left are turned by 180 degrees: dx -10
  // and dy 10 give -45, then 135.
  return dx < 0 ? angle + 180 : angle;
}

// The side to start from, turned from the direction toward the target by 2, 5 and 3 sextants in
// turn.
int next_side(int toward) {
  static constexpr int kTurns[] = {2, 5, 3};
  const int turn = kTurns[beamRotation >= 0 && beamRotation <= 2 ? beamRotation : 2];
  beamRotation = beamRotation == 0 ? 1 : beamRotation == 1 ? 2 : 0;
  // With toward 4 and a rotation of 1 the turn is 5, giving side 3; the next beam then uses the
  // turn of 3.
  return (toward + turn) % 6;
}

// The point on a figure the beam ends at.
Point figure_point(const Figure& f) {
  return {42 * f.col + 21 * odd(f.row + 5) + 315 - f.pixelX, 34 * (f.row + 5) + 21 - f.pixelY};
}

void colour_particles(Particle* ps, int n, Point src, Point end) {
  for (int j = 0; j < n; ++j) {
    Particle& p = ps[j];
    // Roughly one particle in eight is bright. The two groups get states from 24 and from 2
    // upward, and spread_particles tells them apart by the limit of 9 to give the bright ones the
    // wider jitter.
    if (effect_rand_between(0, 7) != 0) {
      const uint32_t a = 8 + effect_rand_between(0, 4), r = 16 + effect_rand_between(0, 4);
      const uint32_t g = 16 + effect_rand_between(0, 4), b = 16 + effect_rand_between(0, 4);
      p.colour = a << 24 | r << 16 | g << 8 | b;
      p.state = static_cast<uint8_t>(24 + effect_rand_between(0, 24));
    } else {
      const uint32_t a = 50 + effect_rand_between(0, 200), r = 200 + effect_rand_between(0, 55);
      const uint32_t g = 200 + effect_rand_between(0, 55), b = 20 + effect_rand_between(0, 5);
      p.colour = a << 24 | r << 16 | g << 8 | b;
      p.state = static_cast<uint8_t>(2 + effect_rand_between(0, 2));
    }
    p.age = 1;
    p.frame = 10;
    p.life = 100;
    p.x = i16(src.x + (end.x - src.x) * j / n);
    p.y = 40;
    p.z = i16(src.y + (end.y - src.y) * j / n);
  }
}

// The end point follows the target; a strike every 150 ticks. False when the target has no
// figures left (the beam is over).
bool follow_and_strike(EffectSlot& s, int ticks) {
  const int target = s.arcB;
  // If the target's record is gone, the beam stays at its last end point and runs out its time
  // without striking.
  if (target < 0 || target >= kRegimentSlots || !troops[target]) return true;
  const Troop& t = *troops[target];
  const Figure* first = member_figure(t, 0);
  if (!first) return false;
  Point end = figure_point(*first);
  if (t.figureCount >= 2)
    if (const Figure* last = member_figure(t, t.figureCount - 1)) {
      // The beam aims at the midpoint between the first and the last figure, so it stays near the
      // middle of the troop.
      const Point p = figure_point(*last);
      end = {end.x + (p.x - end.x) / 2, end.y + (p.y - end.y) / 2};
    }
  s.distX = i16(end.x);
  s.distY = i16(end.y);
  s.step = i16(s.step + ticks);
  // Ticks gather until 150 are reached: 140 plus 20 makes 160, one strike, and 10 carried over. A
  // long tick such as 320 also gives a single strike and keeps 20.
  if (s.step < kStrikePeriod) return true;
  const int figure = randomMember(target);
  if (damage_figure(s.owner, figure, kStrikeDamage) <= 0) kill_figure(s.owner, figure, -1);
  // The count is read again after the strike, because the kill may have removed the last figure.
  if (t.figureCount == 0) return false;
  s.step = i16(s.step % kStrikePeriod);
  return true;
}

// The particles evenly along the beam, the pattern moving on as the time runs down.
void spread_particles(const EffectSlot& s, Particle* ps) {
  const int n = s.launchHeight;
  if (n <= 0 || !ps) return;
  const int dx = s.distX - s.x, dy = s.distY - s.y;
  // Steps are kept in 1024ths of a pixel so that fractions add up: 100 pixels over 30 particles
  // give 3413, about 3.33 each, where whole pixels would stop short of the end.
  const long long stepX = static_cast<long long>(dx) * 1024 / n, stepY = static_cast<long long>(dy) * 1024 / n;
  long long px = static_cast<long long>(s.x) * 1024, py = static_cast<long long>(s.y) * 1024;
  // The time left chooses which particle lies at the source. With 50 particles, length 400 starts
  // at particle 0 and length 390 at particle 40, so particle 0 has moved 10 places toward the
  // target.
  int j = ((s.length % n) + n) % n;
  for (int i = 0; i < n; ++i) {
    Particle& p = ps[j];
    p.x = i16(static_cast<int>(px / 1024));
    p.z = i16(static_cast<int>(py / 1024));
    const int speed = p.state > 9 ? 5 : 10;
    p.vx = static_cast<int8_t>(effect_rand_between(-speed, speed));
    p.vy = static_cast<int8_t>(effect_rand_between(-speed, speed));
    p.vz = static_cast<int8_t>(effect_rand_between(-speed, speed));
    px += stepX;
    py += stepY;
    j = j + 1 == n ? 0 : j + 1;
  }
}

}  // namespace

void reset_beam_rotation() { beamRotation = 0; }

int create_beam(int caster, int target, int duration, int) {
  const Troop* c = troop_at(caster);
  const Troop* t = troop_at(target);
  const Figure* from = c ? member_figure(*c, 0) : nullptr;
  const Figure* to = t ? member_figure(*t, 0) : nullptr;
  if (!from || !to) return -1;
  int toward = hex_direction(from->col, from->row, to->col, to->row);
  // When no usable direction comes back, a random one keeps the side calculation in range.
  if (toward < 0 || toward > 5) toward = effect_rand_between(0, 5);
  const int side = next_side(toward);
  int sc = from->col, sr = from->row;
  for (int i = 0; i < kSourceSteps; ++i) hex_step(&sc, &sr, side);
  const Point src{42 * (sc + 7) + (odd(sr + 6) ? 0 : 21), 34 * (sr + 6) + 21};
  // This end serves the length, the angle and the first particle positions; follow_and_strike
  // works it out afresh from the figures.
  const Point end{42 * to->col - 21 * odd(to->row) + 315, 34 * to->row + 225};
  const long long dx = src.x - end.x, dy = src.y - end.y;
  // The squares are summed in 64 bits and capped, so a very long beam cannot overflow the integer
  // root.
  const int length = integer_sqrt(static_cast<int>(std::min<long long>(dx * dx + dy * dy, INT_MAX)));
  // One particle for every 4 pixels: a length of 200 gives 50.
  const int count = 10 * length / 40;
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.arcB = i16(target);
  s.owner = i16(caster);
  s.x = i16(src.x);
  s.y = i16(src.y);
  s.distX = i16(end.x);
  s.distY = i16(end.y);
  // The duration is turned into ticks at 20 a unit, so 10 lasts 200 ticks.
  s.length = i16(duration * 20);
  s.step = 0;
  s.arcA = i16(beam_angle(src, end));
  s.launchHeight = i16(count);
  // A beam whose ends meet has no particles and asks for no memory.
  if (count > 0) {
    Particle* ps = take_slot_particles(slot, count);
    if (!ps) return -1;
    colour_particles(ps, count, src, end);
  }
  // The kind is set last, so the slot becomes a beam only after its fields and particles are in
  // place.
  set_effect_slot_kind(slot, kKindBeam);
  return slot;
}

void tick_beam(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  // The strike comes before the countdown, so a beam can still hit on the tick that ends it. The
  // angle is taken after the end point has moved.
  if (!follow_and_strike(s, ticks)) return end_particle_effect(slot);
  s.arcA = i16(beam_angle({s.x, s.y}, {s.distX, s.distY}));
  s.length = i16(s.length - ticks);
  if (s.length <= 0) return end_particle_effect(slot);
  spread_particles(s, slot_particles(s));
}
