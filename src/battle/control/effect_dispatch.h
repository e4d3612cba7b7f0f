// The effect dispatcher: once per pass of the battle loop, at the end of the troop update on the
// timer thread, `tick_effect_slots` walks the 300 effect slots in order and runs the step of each
// live slot's kind with the pass's ticks, the 16-bit pass counter and the slot index. A step ends
// its effect by freeing the slot. Slots that a step claims at a higher index are stepped in the
// same pass; free slots (0), slots being built (250) and kinds without a step are passed over, so
// a slot of such a kind stays until the table is cleared. No lock is taken: creators publish a
// slot's kind only once it is filled.
#pragma once

#include "battle/control/effect_types.h"

// Who steps a kind.
enum class EffectStepper {
  None,            // skipped: free, being built, drawn once by the view (6), or unknown
  Missile,         // 1, 3, 4, 5, 8, 18, 19
  Animation,       // 2
  Shrapnel,        // 10
  TimedObject,     // 9
  DelayedAbility,  // 11
  ShockWave,       // 12
  AnimatedObject,  // 251
  AnimatedCell,    // 252
  Idle,            // 35: a step that does nothing
  Subsystem,       // the particle, spell and creature kinds (particle_effects.h) and the vessel 100
};
EffectStepper effect_stepper(int kind);

void tick_effect_slots(int ticks, int passCount);
