/*
 * Runs a sparkle of 250 particles over the figures of a troop, or at the mouse when the troop
 * number is out of range. Its length is measured in clock seconds, with the start time split over
 * arcA and arcB and the duration in signY. Each pass moves the particles in flight and restarts a
 * limited number of spent ones through restart. While the troop has effect 117 a restart also
 * resets the start time, which prolongs the sparkle and turns it red.
 */
#include <algorithm>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/hooks.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/particle_emitters.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_tables.h"
#include "core/game_clock.h"

namespace {

constexpr int kKindSparkle = 13;
constexpr int kSparkleParticles = 250;
constexpr int kLitParticles = 16;
constexpr int kRedEffect = 117;
constexpr int kRedSeconds = 3;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;

bool over_troop(int troop) { return troop >= 0 && troop < kRegimentSlots; }

uint32_t side_colour(int troop) {
  const Troop* t = troop_at(troop);
  switch (t ? t->side : 0) {
    case 1: return 0xFF8080FFu;
    case 4: return 0xFF80FF80u;
    case 3: return 0xFFFFFF80u;
    default: return kWhite;
  }
}

int start_seconds(const EffectSlot& s) {
  // The unsigned casts stop a negative low half from spreading into the high half: 100000 seconds
  // is stored as arcB 1 and arcA -31072, and comes back whole.
  return static_cast<int>((static_cast<uint32_t>(static_cast<uint16_t>(s.arcB)) << 16) | static_cast<uint16_t>(s.arcA));
}
void set_start_seconds(EffectSlot& s, int seconds) {
  s.arcA = i16(seconds & 0xffff);
  s.arcB = i16(seconds >> 16);
}

void at_mouse(Particle& p) {
  int32_t mx = 0, my = 0;
  controlHooks.gameMouse(&mx, &my);
  p.x = i16(mx + effect_rand_between(-5, 5));
  p.y = i16(my + effect_rand_between(-65, -55));
}

void new_flight(Particle& p) {
  p.z = i16(20 + effect_rand_between(0, 10));
  p.vx = i8(effect_rand_between(-80, 80));
  p.vy = i8(effect_rand_between(-80, 80));
}

// A dead particle starts again over a figure of the troop (or at the mouse); false when the troop
// has no figure to follow.
bool restart(EffectSlot& s, Particle& p, int now) {
  const int troop = s.owner;
  if (!over_troop(troop)) {
    at_mouse(p);
    return true;
  }
  if (!troop_alive(troop)) return false;
  if (find_troop_effect(troop, kRedEffect) >= 0) {
    set_start_seconds(s, now);
    // Other sparkles last at least 5 seconds, so a signY of 3 also serves as the sign for red. It
    // is not set back, so new particles stay red until the sparkle ends.
    s.signY = kRedSeconds;
  }
  const Figure* f = figure_at(randomMember(troop));
  if (!f) return false;
  p.x = i16(42 * (f->col + 8) - (((f->row + 6) & 1) ? 21 : 0) - f->pixelX - 10);
  p.y = i16(34 * (f->row + 6) - f->pixelY - 40);
  p.colour = s.signY == kRedSeconds ? kRed : side_colour(troop);
  return true;
}

}  // namespace

int create_troop_sparkle(int troop) {
  // While a sparkle with owner -1 runs, a further request without a valid troop is refused.
  if (!over_troop(troop)) {
    for (int i = 0; i < kEffectSlots; ++i)
      if (effect_slot_kind(i) == kKindSparkle && effectSlots[i].owner == -1) return -1;
  }
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.step = 1;
  s.launchHeight = kSparkleParticles;
  Particle* ps = take_level_particles(kSparkleParticles);
  if (!ps) {
    release_effect_slot(slot);
    return -1;
  }
  set_slot_particles(s, ps);
  s.owner = i16(troop);
  set_start_seconds(s, gameClock.GetSeconds());
  s.signY = i16(5 + effect_rand_between(0, 5));
  for (int i = 0; i < kSparkleParticles; ++i) {
    Particle& p = ps[i];
    at_mouse(p);
    new_flight(p);
    p.colour = kWhite;
    if (find_troop_effect(troop, kRedEffect) >= 0) {
      p.colour = kRed;
      s.signY = kRedSeconds;
    } else {
      p.colour = side_colour(troop);
    }
    // The other 234 begin with life 0 and join later through the restarts of tick_troop_sparkle.
    p.life = i16(i < kLitParticles ? 60 + effect_rand_between(0, 4) : 0);
    p.frame = 0;
    p.age = 9;
  }
  set_effect_slot_kind(slot, kKindSparkle);
  return slot;
}

void tick_troop_sparkle(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  Particle* ps = slot_particles(s);
  const int now = gameClock.GetSeconds();
  if (!ps || now - start_seconds(s) > s.signY) return end_particle_effect(slot);
  const int t = ticks;
  // The pull on vy is at least 1 even in a pass of fewer than 4 ticks.
  const int u = std::max(1, t / 4);
  int restarts = 0;
  for (int i = 0; i < s.launchHeight; ++i) {
    Particle& p = ps[i];
    if (p.life >= t / 2) {
      p.life = i16(p.life - t / 2);
      p.x = i16(p.x + t * p.vx / 96);
      p.y = i16(p.y - t * p.vy / 96);
      // The speed stops falling near -119, which keeps it within a signed byte.
      if (p.vy - u >= -119) p.vy = i8(p.vy - u);
      continue;
    }
    // At most one try per tick. A try that fails counts too, so a troop without figures does not
    // cause a search for each spent particle.
    if (restarts >= t) continue;
    ++restarts;
    // Nothing restarts in the closing seconds, so particles can run out: with signY 5 the last
    // restarts come while less than 4 seconds have passed.
    if (now - start_seconds(s) >= s.signY - 1 || !restart(s, p, now)) continue;
    // The shift uses the speed left from the previous flight, spreading the particles around the
    // figure, so it must come before new_flight.
    p.x = i16(p.x + t * p.vx / 40);
    p.y = i16(p.y - t * p.vy / 40);
    new_flight(p);
    p.life = i16(60 + effect_rand_between(0, 4));
    p.frame = 0;
    p.age = 9;
  }
}
