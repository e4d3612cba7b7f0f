// One blow of hand-to-hand fighting: its damage, the pause before a figure may strike again, the
// strike animation and the facing a fighting figure turns to. The dice are the troop hooks' random
// source, so the machine that owns the striking troop throws them.
#pragma once

#include <cstdint>

constexpr uint8_t kFlagKillingBlows = 0x08;  // troopFlags: killing blows armed
constexpr uint8_t kFlagHovering = 0x40;      // figureFlags: struck only one time in four
constexpr int kKillingBlowDamage = 1000;
constexpr int kEffectVulnerable = 116;  // adds up to 5 to every blow taken, used up on the way
constexpr int kEffectStrength = 117;    // adds 16 to every blow struck
constexpr int kEffectShaken = 130;      // one initiative less
constexpr int kDeadTroopPause = 20;
constexpr int kAnimStrike = 3;
constexpr int kAnimSecondStrike = 4;
constexpr int kMaxMeleeFigure = 4010;

// The facing after one turn step from facing 0..5 toward direction 0..5: [facing][direction].
extern const uint8_t meleeTurnTable[6][6];
// One turn step; both values are taken modulo 6.
int melee_turn(int facing, int direction);

// Damage points of a blow of figure `a` at figure `b`, in the troops' hit points: a draw between
// half and all of the striker's melee value, less a draw between half and all of the struck
// troop's armour, at least 1 (in eighths), then the effects and the striker's damage multiplier,
// rounded to the nearer whole point (halves up). 1000 for an armed killing blow against a troop
// that is not a block; 0 for a figure or troop that does not exist.
int melee_damage(int a, int b);

// Ticks until the figure may strike again: 3..6 for a rested figure of initiative 5 up to 17..20
// for an exhausted one of initiative 1; 20 for a troop that is gone. Never negative.
int strike_cooldown(int troop, int figure);

// The figure's stamina in percent of full (five times the troop's `staminaValue`, 0 taken as 1),
// at most 100; 0 for a troop that is gone.
int stamina_percent(int troop, int figure);

// The figure swings: the second strike animation once the troop has struck in this melee, else
// the first, each from a random frame; a block troop's standing and walking figures join in. An
// airborne figure only has its facing brought into 0..5.
void start_strike_animation(int troop, int figure);
