/*
 * Maps each effect kind to a family of step functions and runs the matching one for each slot.
 * effect_stepper is a pure lookup, and tick_effect_slots switches on its result, so a new family
 * needs an entry in both. The kind is read when the walk reaches the slot, so changes made by
 * earlier steps in the same pass count.
 */
#include "battle/control/effect_dispatch.h"

#include "battle/control/effect_map_kinds.h"
#include "battle/control/explosion.h"
#include "battle/control/hooks.h"
#include "battle/control/missile.h"
#include "battle/control/particle_effects.h"
#include "battle/control/vessel.h"

EffectStepper effect_stepper(int kind) {
  switch (kind) {
    case 1:
    case 3:
    case 4:
    case 5:
    case 8:
    case 18:
    case 19: return EffectStepper::Missile;
    case kEffectAnimation: return EffectStepper::Animation;
    case kEffectFragment: return EffectStepper::Shrapnel;
    case kEffectTimedObject: return EffectStepper::TimedObject;
    case kEffectDelayedAbility: return EffectStepper::DelayedAbility;
    case kEffectShockWave: return EffectStepper::ShockWave;
    case kEffectAnimatedObject: return EffectStepper::AnimatedObject;
    case kEffectAnimatedCell: return EffectStepper::AnimatedCell;
    case kEffectIdle: return EffectStepper::Idle;
    case 7:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 100: return EffectStepper::Subsystem;
    default: break;
  }
  // Kinds named in the switch have already returned, so this range takes what is left of 20..59,
  // such as debris (37) and decorations (59). Kind 21 is the exception and is not stepped.
  if ((kind >= 20 && kind <= 34) || (kind >= 36 && kind <= 59)) {
    return kind == 21 ? EffectStepper::None : EffectStepper::Subsystem;
  }
  return EffectStepper::None;
}

void tick_effect_slots(int ticks, int passCount) {
  for (int slot = 0; slot < kEffectSlots; ++slot) {
    const int kind = effect_slot_kind(slot);
    switch (effect_stepper(kind)) {
      case EffectStepper::None:
      case EffectStepper::Idle: break;
      case EffectStepper::Missile: tick_missile(ticks, passCount, slot); break;
      case EffectStepper::Animation: tick_animation_effect(ticks, passCount, slot); break;
      case EffectStepper::Shrapnel: tick_shrapnel(ticks, passCount, slot); break;
      case EffectStepper::TimedObject: tick_timed_object(ticks, slot); break;
      case EffectStepper::DelayedAbility: tick_delayed_ability(ticks, slot); break;
      case EffectStepper::ShockWave: tick_shock_wave(ticks, slot); break;
      case EffectStepper::AnimatedObject: tick_animated_object(ticks, slot); break;
      case EffectStepper::AnimatedCell: tick_animated_cell(ticks, slot); break;
      case EffectStepper::Subsystem:
        // The vessel shares the Subsystem family but has its own step, which takes the slot before
        // the ticks, the reverse of the others.
        if (kind == kEffectVesselVoyage) {
          tick_vessel_voyage(slot, ticks);
          break;
        }
        step_particle_effect(kind, ticks, passCount, slot);
        break;
    }
  }
}
