#include "battle/control/particle_effects.h"

#include "battle/control/area_spell_kinds.h"
#include "battle/control/burning_ground.h"
#include "battle/control/casting_animations.h"
#include "battle/control/debris.h"
#include "battle/control/melee_drain.h"
#include "battle/control/orb_spells.h"
#include "battle/control/particle_emitters.h"
#include "battle/control/summon_circle.h"
#include "battle/control/summon_creature.h"

namespace {

using Step = void (*)(int ticks, int passCount, int slot);

Step step_of(int kind) {
  switch (kind) {
    case 7: return tick_fountain;
    case 13: return tick_troop_sparkle;
    case 16: return tick_smoke;
    case 17: return tick_emitter;
    case 20: return tick_cast_cloud;
    case 23: return tick_cast_aura;
    case 24: return tick_cast_star;
    case 27: return tick_wisps;
    case 32: return tick_cast_sigil;
    case 34: return tick_summon_circle;
    case 37: return tick_debris;
    case 39: return tick_summon_fall;
    case 40: return tick_ground_fire;
    case 41: return tick_eruptor;
    case 43: return tick_strike_orb;
    case 44: return tick_splash;
    case 46: return tick_summon_portal;
    case 49: return tick_swarm;
    case 50: return tick_fire_trail;
    case 52: return tick_drain;
    case 53: return tick_returning_orb;
    case 54: return tick_fear_spirit;
    case 55: return tick_curse_spirit;
    case 57: return tick_blight;
    default: return nullptr;
  }
}

}  // namespace

bool step_particle_effect(int kind, int ticks, int passCount, int slot) {
  const Step step = step_of(kind);
  if (!step) return false;
  step(ticks, passCount, slot);
  return true;
}

int create_effect_by_kind(int kind, const int* args, int count) {
  int a[4] = {0, 0, 0, 0};
  for (int i = 0; i < count && i < 4 && args; ++i) a[i] = args[i];
  switch (kind) {
    case 13: return count >= 1 ? create_troop_sparkle(a[0]) : -1;
    case 20: return count >= 4 ? create_cast_cloud(a[0], a[1], a[2], a[3]) : -1;
    case 23: return count >= 4 ? create_cast_aura(a[0], a[1], a[2], a[3]) : -1;
    case 24: return count >= 4 ? create_cast_star(a[0], a[1], a[2], a[3]) : -1;
    case 32: return count >= 4 ? create_cast_sigil(a[0], a[1], a[2], a[3]) : -1;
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
    default: return -1;
  }
}

void create_object_effect(int creator, int a, int b, int c, int d) {
  if (creator == 16) create_smoke(a, b);
  if (creator == 41) start_eruptor(a, b, c, d);
}
