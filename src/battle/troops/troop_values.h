// A troop's fighting values as items and timed effects change them, and the weather's cut of the
// long shooting range.
#pragma once

constexpr int kEffectMeleePotion = 8;
constexpr int kEffectMeleeSpell = 68;
constexpr int kRainThreshold = 251;  // precipitation from which long ranges shrink

// Melee item value plus size when the troop has a melee item, else its own melee (5 when 0); plus
// the values of effects 8 and 68; doubled by troop flag 0x40.
int effective_melee(int troop);
// Own melee bonus plus the positive bonuses of all valid items, allowed to the troop or not.
int melee_bonus(int troop);
// Armour plus item armour, halved by troop flag 0x40.
int effective_armour(int troop);
// Long range, cut by heavy precipitation: range * 100 / (precipitation / 70 + 100).
int effective_long_range(int troop);
// The troop's ranged kind; fills the ranges and values that are asked for. A ranged item's value
// replaces both values; a flying first figure shoots 13/10 as far.
int get_shot_ranges(int troop, int* shortRange, int* shortValue, int* longRange, int* longValue);
