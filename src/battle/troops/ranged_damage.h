// What a shot costs and does: reload times by weapon kind, the misfire of weapons that can burst,
// the scatter of block troops' shots and the damage of a missile hit.
#pragma once

constexpr int kMisfireSound = 54064;
constexpr int kClassShieldWall = 132;  // figures of this troop class steady shots of side 3
constexpr int kSideSteadied = 3;
constexpr int kEffectMissileShield = 37;  // absorbs missile damage up to its value
constexpr int kDistanceUnitsPerCell = 40;

// Ticks until the troop's figure may shoot again, by the troop's `rangedKind`; 60 for a dead troop.
int reload_time(int troop, int figure);

// 0 when the shot goes off, 1 when it fails. Of a roll 1..100, those above 2a go off; those in
// a+1..2a fail; those up to a blow the weapon up, hurting (and maybe killing) the troop's first
// figure.
int misfire_test(int troop, int a);

// Scatter in cells of a shot over `distance` cells: random up to (distance share of the long range
// in percent + weather) / 25, where the weather (precipitation / 16 + wind + shade) is looked up on
// the first call and every tenth after. A troop without a long range scatters as at its long
// range. Side 3 scatters at most 2 cells while figures of class 132 stand near it.
int shot_scatter(int troop, int distance);

// Figures of class-132 troops standing in the first slot of the cells around the troop's first
// figure: columns and rows from max(0, c - n) up to, not including, min(size - 1, c + n).
int count_class_figures_near(int troop, int radius);

// Damage points of a missile that flew `distance` units (40 a cell) from `shooter` into `figure`:
// falling linearly from 8 x the short value at the short range to 8 x the long value at the long
// range (a troop whose two ranges are equal deals the short value up to that range and the long
// value beyond), raised by a flying shooter, multiplied by the ranged bonus, eaten by the target's
// missile shield, lowered by missile armour and for a flying target; at least 1, times the item
// damage multiplier, in eighths with halves rounded up.
int ranged_damage(int distance, int shooter, int figure);

int ranged_bonus(int troop);
// Missile armour plus the armour of the troop's items.
int missile_armour(int troop);

// Forgets the weather term of the scatter (looked up again on the next call).
void reset_shot_scatter();
