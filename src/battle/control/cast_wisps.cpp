// Wisps: groups of five particles; particle 4 of a group leads, particles 0..3 follow it as a trail
// (each takes the place and life of the one after it every pass). A leader keeps its heading in
// `life` as 1000 + degrees, its speed in `state`, its steps in `z` and whether it has flown in
// `rate`; it starts about 100 pixels out from the caster's point, two groups a pass, flies at
// state x table value x ticks / 400 pixels a step, turns toward the caster's point by 2 x ticks
// degrees a step and dies within 14 pixels of the point or after 70 steps.
#include <algorithm>
#include <cmath>

#include "base/int_math.h"
#include "battle/control/casting_animations.h"
#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/particle_emitters.h"
#include "battle/troops/ability_use.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kKindWisps = 27;
constexpr int kGroup = 5;
constexpr int kLeader = kGroup - 1;
constexpr int kHeadingBase = 1000;
constexpr int kMaxSteps = 70;
constexpr int kNear = 14;
constexpr int kLaunchesPerPass = 2;

int heading_to(int x, int y, int tx, int ty) {
  const int degrees = static_cast<int>(std::atan2(ty - y, tx - x) * 180.0 / 3.1415);
  return (degrees % 360 + 360) % 360;
}

// Turns `heading` toward `target` by at most `by` degrees the short way round.
int turn_toward(int heading, int target, int by) {
  int diff = ((target - heading) % 360 + 540) % 360 - 180;
  diff = std::clamp(diff, -by, by);
  return ((heading + diff) % 360 + 360) % 360;
}

void launch(Particle* group, int cx, int cy) {
  Particle& lead = group[kLeader];
  const int out = effect_rand_between(0, 359);
  lead.x = i16(cx + 2 * cos51(out));
  lead.y = i16(cy + 2 * sin51(out));
  lead.life = i16(kHeadingBase + (out + 180 + effect_rand_between(-60, 60)) % 360);
  lead.state = static_cast<uint8_t>(30 + effect_rand_between(0, 20));
  lead.z = 0;
  lead.rate = 1;
}

void fly(Particle& lead, int cx, int cy, int ticks) {
  int heading = lead.life - kHeadingBase;
  lead.x = i16(lead.x + lead.state * cos51(heading) * ticks / 400);
  lead.y = i16(lead.y + lead.state * sin51(heading) * ticks / 400);
  heading = turn_toward(heading, heading_to(lead.x, lead.y, cx, cy), 2 * ticks);
  lead.life = i16(kHeadingBase + heading);
  lead.z = i16(lead.z + 1);
  const int dx = cx - lead.x, dy = cy - lead.y;
  if (lead.z >= kMaxSteps || integer_sqrt(dx * dx + dy * dy) < kNear) lead.life = 0;
}

}  // namespace

int create_wisps(int troop, int, int, int n) {
  int cx = 0, cy = 0;
  if (n <= 0 || !caster_point(troop, false, &cx, &cy)) return -1;
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.owner = i16(troop);
  s.launchHeight = i16(kGroup * n);
  Particle* ps = take_slot_particles(slot, kGroup * n);
  if (!ps) return -1;
  for (int i = 0; i < kGroup * n; ++i) {
    ps[i].x = i16(cx);
    ps[i].y = i16(cy);
    ps[i].colour = random_light_colour();
    ps[i].age = 1;
    ps[i].frame = 10;
  }
  set_effect_slot_kind(slot, kKindWisps);
  return slot;
}

void tick_wisps(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  Particle* ps = slot_particles(s);
  if (!ps) return free_effect_slot(slot);
  int cx = s.x, cy = s.y;
  if (caster_point(s.owner, false, &cx, &cy)) s.x = i16(cx), s.y = i16(cy);
  int launches = 0, live = 0, waiting = 0;
  for (int g = 0; g + kGroup <= s.launchHeight; g += kGroup) {
    Particle* group = ps + g;
    for (int k = 0; k < kLeader; ++k) {
      group[k].x = group[k + 1].x;
      group[k].y = group[k + 1].y;
      group[k].life = group[k + 1].life;
    }
    Particle& lead = group[kLeader];
    if (lead.rate == 0 && launches < kLaunchesPerPass) {
      launch(group, cx, cy);
      ++launches;
    } else if (lead.life != 0) {
      fly(lead, cx, cy, ticks);
    }
    waiting += lead.rate == 0;
    for (int k = 0; k < kGroup; ++k) live += group[k].life != 0;
  }
  if (live != 0 || waiting != 0) return;
  const int caster = s.owner;
  end_particle_effect(slot);
  const Troop* t = troop_at(caster);
  const Figure* first = t ? member_figure(*t, 0) : nullptr;
  constexpr uint8_t kBothBits = kCastingStarted | kCastingSecondPhase;
  if (first && (first->figureMarks & kBothBits) == kBothBits) handBackAbility(caster);
}
