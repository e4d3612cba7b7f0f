/*
 * Ties the numeric effect kinds to the functions that run and start them. One switch maps a kind
 * to its step, and both the query and the step call go through it, so they agree on which kinds
 * exist. A second switch starts effects by kind after checking that enough arguments came, and a
 * third entry point starts the effects of map objects. Nothing is stored here: a running effect is
 * known by its kind and slot, which the caller passes back for each step.
 */
#include "battle/control/particle_effects.h"

#include "battle/control/area_spell_kinds.h"
#include "battle/control/burning_ground.h"
#include "battle/control/casting_animations.h"
#include "battle/control/debris.h"
#include "battle/control/decoration_effect.h"
#include "battle/control/effect_geometry.h"
#include "battle/control/flock.h"
#include "battle/control/gate_animation.h"
#include "battle/control/melee_drain.h"
#include "battle/control/orb_spells.h"
#include "battle/control/particle_emitters.h"
#include "battle/control/spell_flying.h"
#include "battle/control/spell_ground.h"
#include "battle/control/spell_handback.h"
#include "battle/control/spell_volley.h"
#include "battle/control/structure_burst.h"
#include "battle/control/summon_circle.h"
#include "battle/control/summon_creature.h"
#include "battle/control/swimmer.h"
#include "battle/troops/hooks.h"

namespace {

using Step = void (*)(int ticks, int passCount, int slot);

// The order of the cases has no meaning, but a kind without a case gets null and is then neither
// reported nor run. A new kind needs a case here to be stepped and, if it is to be started by
// number, another in create_effect_by_kind.
Step step_of(int kind) {
  switch (kind) {
    case 7: return tick_fountain;
    case 13: return tick_troop_sparkle;
    case 14: return tick_meteor;
    case 15: return tick_seeker;
    case 16: return tick_smoke;
    case 17: return tick_emitter;
    case 20: return tick_cast_cloud;
    case 22: return tick_fire_wall;
    case 23: return tick_cast_aura;
    case 24: return tick_cast_star;
    case 25: return tick_heal_burst;
    case 26: return tick_fire_bomb;
    case 27: return tick_wisps;
    case 28: return tick_drain;
    case 29: return tick_beam;
    case 30: return tick_troop_heal;
    case 31: return tick_eruption;
    case 32: return tick_cast_sigil;
    case 33: return tick_slow_zone;
    case 37: return tick_debris;
    case 38: return tick_casting_aura;
    case 41: return tick_eruptor;
    case 42: return tick_casting_rings;
    case 44: return tick_splash;
    case kEffectGateAnimation: return tick_gate_animation;
    case kEffectVulture: return tick_vulture;
    case kEffectStructureBurst: return tick_structure_burst;
    case kEffectBird: return tick_flock_bird;
    case kEffectBat: return tick_flock_bat;
    case kEffectSwimmer: return tick_swimmer;
    case kEffectDecoration: return tick_decoration_loop;
    case 51: return tick_missile_volley;
    case 34: return tick_summon_circle;
    case 39: return tick_summon_fall;
    case 40: return tick_ground_fire;
    case 43: return tick_strike_orb;
    case 46: return tick_summon_portal;
    case 49: return tick_swarm;
    case 50: return tick_fire_trail;
    case 52: return tick_melee_drain;
    case 53: return tick_returning_orb;
    case 54: return tick_fear_spirit;
    case 55: return tick_curse_spirit;
    case 57: return tick_blight;
    default: return nullptr;
  }
}

// The eruption's throw vector when the caller gives none: sideways -3..3, up 13..15.
int create_eruption_from(const int* a, int count) {
  // Only a full set of eight arguments carries a throw vector. With five, six or seven the values
  // after the fifth are ignored and all three components are drawn at random.
  if (count >= 8) return create_eruption(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  // Negative is up, so the draw 0..2 gives -13, -14 or -15. The draws come in a fixed order,
  // sideways, up, then the third component; moving the first two into the call's argument list
  // would leave their order to the compiler.
  const int vx = effect_rand_between(-3, 3), vy = -(13 + effect_rand_between(0, 2));
  return create_eruption(a[0], a[1], a[2], a[3], a[4], vx, vy, effect_rand_between(-3, 3));
}

}  // namespace

bool has_particle_step(int kind) { return step_of(kind) != nullptr; }

// The result tells whether the kind has a step, not whether the effect is still running
// afterwards.
bool step_particle_effect(int kind, int ticks, int passCount, int slot) {
  const Step step = step_of(kind);
  if (!step) return false;
  step(ticks, passCount, slot);
  return true;
}

int create_effect_by_kind(int kind, const int* args, int count) {
  // Arguments the caller leaves out stay 0. Kind 34 with the three values 5, 10, 12 therefore
  // calls create_summon_circle(5, 10, 12, 0).
  int a[4] = {0, 0, 0, 0};
  // Copies at most four values and reads nothing through a null pointer. Kinds that take more than
  // four read `args` themselves.
  for (int i = 0; i < count && i < 4 && args; ++i) a[i] = args[i];
  switch (kind) {
    case 13: return count >= 1 ? create_troop_sparkle(a[0]) : -1;
    // Six values do not fit the copy, so this case reads the caller's array and has to test the
    // pointer itself.
    case 14: return count >= 6 && args ? create_meteors(args[0], args[1], args[2], args[3], args[4], args[5]) : -1;
    case 15: return count >= 4 ? create_seekers(a[0], a[1], a[2], a[3]) : -1;
    case 20: return count >= 4 ? create_cast_cloud(a[0], a[1], a[2], a[3]) : -1;
    case 22: return count >= 4 ? create_fire_wall(a[0], a[1], a[2], a[3]) : -1;
    case 23: return count >= 4 ? create_cast_aura(a[0], a[1], a[2], a[3]) : -1;
    case 24: return count >= 4 ? create_cast_star(a[0], a[1], a[2], a[3]) : -1;
    case 25: return count >= 4 ? create_heal_burst(a[0], a[1], a[2], a[3]) : -1;
    case 26: return count >= 4 ? create_fire_bomb(a[0], a[1], a[2], a[3]) : -1;
    case 28: return count >= 4 ? create_drain(a[0], a[1], a[2], a[3]) : -1;
    case 29: return count >= 4 ? create_beam(a[0], a[1], a[2], a[3]) : -1;
    case 30: return count >= 4 ? create_troop_heal(a[0], a[1], a[2], a[3]) : -1;
    // Passes the real count on, since create_eruption_from decides by it whether a throw vector is
    // present.
    case 31: return count >= 5 && args ? create_eruption_from(args, count) : -1;
    case 32: return count >= 4 ? create_cast_sigil(a[0], a[1], a[2], a[3]) : -1;
    case 33: return count >= 4 ? create_slow_zone(a[0], a[1], a[2], a[3]) : -1;
    case 38: return count >= 4 ? start_casting_aura(a[0], a[1], a[2], a[3]) : -1;
    case 42: return count >= 4 ? start_casting_rings(a[0], a[1], a[2], a[3]) : -1;
    // The volley has two ways in: this one needs just the troop, while kEffectCreator51b takes
    // four values.
    case 51: return count >= 1 ? start_volley_at_mouse(a[0]) : -1;
    case kEffectCreator51b: return count >= 4 ? launch_missile_volley(a[0], a[1], a[2], a[3]) : -1;
    // Three arguments are enough here and for kinds 39 and 46; the fourth is optional and reaches
    // the creator as 0.
    case 34: return count >= 3 ? create_summon_circle(a[0], a[1], a[2], a[3]) : -1;
    case 39: return count >= 3 ? start_summon_fall(a[0], a[1], a[2], a[3]) : -1;
    case 40: return count >= 3 ? start_ground_fire(a[0], a[1], a[2]) : -1;
    case 43: return count >= 2 ? launch_strike_orb(a[0], a[1]) : -1;
    case 46: return count >= 3 ? start_summon_portal(a[0], a[1], a[2], a[3]) : -1;
    case 49: return count >= 4 ? launch_swarm(a[0], a[1], a[2], a[3]) : -1;
    case 50: return count >= 4 ? launch_fire_trail(a[0], a[1], a[2], a[3]) : -1;
    case 52: return count >= 4 ? start_drain(a[0], a[1], a[2], a[3]) : -1;
    case 53: return count >= 2 ? launch_returning_orb(a[0], a[1]) : -1;
    case 54: return count >= 2 ? launch_fear_spirit(a[0], a[1]) : -1;
    case 55: return count >= 2 ? launch_curse_spirit(a[0], a[1]) : -1;
    case 57: return count >= 4 ? start_blight(a[0], a[1], a[2], a[3]) : -1;
    // Having a step does not mean a kind can be started here: 7, 17 and 27, for example, are run
    // by step_of but end up at this -1.
    default: return -1;
  }
}

// The four creators exclude each other, so one test at most succeeds. Arguments a creator has no
// use for are dropped: the smoke takes two, the swimmer three. Nothing is returned, so a caller
// cannot tell from this call whether an effect was made.
void create_object_effect(int creator, int a, int b, int c, int d) {
  if (creator == 16) create_smoke(a, b);
  if (creator == 41) start_eruptor(a, b, c, d);
  if (creator == kEffectSwimmer) start_swimmer(a, b, c);
  if (creator == kEffectDecoration) start_decoration_loop(a, b, c, d);
}
