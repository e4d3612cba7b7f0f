#include "battle/control/particle_effects.h"

#include "battle/control/casting_animations.h"
#include "battle/control/debris.h"
#include "battle/control/decoration_effect.h"
#include "battle/control/flock.h"
#include "battle/control/gate_animation.h"
#include "battle/control/particle_emitters.h"
#include "battle/control/structure_burst.h"
#include "battle/control/swimmer.h"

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
    case 37: return tick_debris;
    case 41: return tick_eruptor;
    case 44: return tick_splash;
    case kEffectGateAnimation: return tick_gate_animation;
    case kEffectVulture: return tick_vulture;
    case kEffectStructureBurst: return tick_structure_burst;
    case kEffectBird: return tick_flock_bird;
    case kEffectBat: return tick_flock_bat;
    case kEffectSwimmer: return tick_swimmer;
    case kEffectDecoration: return tick_decoration_loop;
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
    default: return -1;
  }
}

void create_object_effect(int creator, int a, int b, int c, int d) {
  if (creator == 16) create_smoke(a, b);
  if (creator == 41) start_eruptor(a, b, c, d);
  if (creator == kEffectSwimmer) start_swimmer(a, b, c);
  if (creator == kEffectDecoration) start_decoration_loop(a, b, c, d);
}
