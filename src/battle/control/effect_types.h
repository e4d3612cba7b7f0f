// The effect kinds that battle control steps itself, beside the missile kinds of the slot table,
// and the end of a live effect.
#pragma once

#include "battle/troops/effect_slot.h"

// Kinds the dispatcher steps itself.
constexpr int kEffectAnimation = 2;
constexpr int kEffectTimedObject = 9;
constexpr int kEffectDelayedAbility = 11;
constexpr int kEffectShockWave = 12;
constexpr int kEffectIdle = 35;
constexpr int kEffectCrossbowBolt = 19;

// Frees a live slot: its kind becomes 0.
inline void free_effect_slot(int slot) { set_effect_slot_kind(slot, kEffectFree); }
