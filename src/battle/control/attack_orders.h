// The attack orders that the troop AI, the event code, the player's commands and battle groups
// share: `order_attack` turns an attack of troop a on troop b into a state, a target and, for a
// spellcaster, an ability cast at b; `get_hero_magic_level` is the spell strength of a
// single-figure caster.
//
// Attack types: 1 fights as the troop can (shoots while it has ammunition, else casts, else
// closes in); 2, 0 and 5 and above make an attack move (shooters with more than 8 shots or a
// target farther than 14 cells shoot); 3 and 4 charge. War engines and class-36 casters never
// close in. The result is 1, the ability's result when a spell was cast, or 0 when either troop
// slot is empty.
#pragma once

#include <span>

constexpr int kAttackByKind = 1;
constexpr int kAttackMove = 2;
constexpr int kAttackCharge = 3;
constexpr int kAttackChargeQuiet = 4;
constexpr int kShotsForRangedMove = 8;   // more shots than this: an attack move shoots
constexpr int kRangedMoveDistance = 14;  // a target farther than this is shot at
constexpr int kMaxHeroMagicLevel = 3;

int order_attack(int a, int b, int type);

// Casts ability `ability` of troop a at troop b: b becomes the ability target with its leader's
// cell, the ability number goes into the ability byte, and `use_ability` runs; its result.
int cast_at_troop(int a, int b, int ability);

// Resets every figure's motion for a new attack: the leader flag on the first figure only, no
// route yet (path status 0, step 1), speed 128, every other counter 0.
void start_attack_motion(int troop);

// 1..3 for an alive caster of class 36 or unit kind 34 with exactly one figure at full strength
// and a magic level: the level plus its items' magic modifiers; 0 for any other troop.
int get_hero_magic_level(int troop);
// The strength of a caster of level `magic` carrying items with these magic modifiers: modifiers
// of 3 and more count for nothing, negative ones lower it; the sum is kept within 1..3.
int hero_magic_sum(int magic, std::span<const int> modifiers);
