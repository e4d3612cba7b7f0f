// Timed troop effects (spells, potions, abilities). An effect lives in an entry of `troopEffects`
// (id 0 = free); a troop refers to at most five entries through `effectRefs`, each reference being
// kind << 28 | sub << 24 | entry index (0 empty). The id is kind << 4 | sub, a byte 0..255. Times
// are game seconds. Every operation holds the world lock, so two threads never take one free entry.
#pragma once

#include <cstdint>

constexpr int kTroopEffectRefs = 5;
constexpr int kEffectFlying = 21;  // the troop flies (figure flag 0x40)
constexpr int kEffectFireProtection = 101;
constexpr int kEffectSpeed = 131;  // its end lowers speed by 5 and speed2 by 8
constexpr uint8_t kFigureFlagEffectFlying = 0x40;
constexpr int kEffectEndSound = 54016;  // played when the flying effect ends

inline int effect_id(int kind, int sub) { return (kind << 4 | sub) & 0xff; }

// Entry index into troopEffects of the troop's first effect with this id, or -1.
int find_troop_effect(int troop, int id);
// Value of the troop's effect with this id, 0 when it has none.
int troop_effect_value(int troop, int id);
// Adds an effect, or refreshes the one of the same id (troop, value, duration and start now).
// Dropped silently when the troop's five references or the 300 entries are all taken. The caller
// troop is not used.
void add_troop_effect(int caller, int troop, int kind, int sub, int duration, int value);
// Ends the troop's timed effects whose time has run out; effects of ids without a time (68, 116)
// stay until removed.
void expire_troop_effects(int troop);
// Removes every effect of this id from the troop. Ending the flying effect kills the figures that
// then stand on cells impassable to figures.
void remove_troop_effect(int troop, int id);
