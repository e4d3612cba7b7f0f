// The per-troop decisions of the computer players. Between AI steps the control thread hands the
// troops of a computer player one by one to `decide_troop_action` with the module of the troop's
// owner. The troop's own AI mode decides (the module's when its own is 0):
//   1 arc attack: troops take places on an arc around the enemy centre, by kind of troop;
//   2 spread attack: the nearest enemies, spread over distinct targets;
//   4 flight toward a random map edge;
//   5 hold the own structures, 6 besiege the others' (troop_ai_structures.cpp);
//   8 attack the nearest enemy, else hunt one nobody hunts yet;
//   9 wait until a troop of the module fights, then become 8;
//   3, 7, 10..14 nothing of their own; 150..152 the reactions below; any other the default:
//   attack the nearest enemy within reach.
// Flying monsters, hunters of block troops and troops that cannot fight have rules of their
// own; a caster then may support a friendly troop in melee with an ability (twice at most).
#pragma once

class CAiModule;

constexpr int kAiModeArc = 1;
constexpr int kAiModeSpread = 2;
constexpr int kAiModeFlee = 4;
constexpr int kAiModeHold = 5;
constexpr int kAiModeSiege = 6;
constexpr int kAiModeHunt = 8;
constexpr int kAiModeWait = 9;
constexpr int kAiModeGuard = 150;
constexpr int kAiModeDefend = 151;
constexpr int kAiModeAmbush = 152;
constexpr int kAiModeStand = 153;

// One decision for a troop of the module; the troop's state afterwards (0 for a troop that is not
// alive or without a module).
int decide_troop_action(CAiModule* module, int troop);

// The reaction modes 150..153 (the troop's own, else its owner's module's): attack the nearest
// enemy within a reach of the mode; 152 hides the troop while nobody sees it. Other modes do
// nothing. The troop's state afterwards.
int ai_react_to_enemy(int troop);

// Filters of find_friendly_near.
constexpr int kFriendAny = 0;
constexpr int kFriendInMelee = 1;    // in melee with a living target, more than one figure
constexpr int kFriendWounded = 2;    // in melee with a living target, half its figures hurt
constexpr int kWoundedPercent = 65;  // a figure below this share of its hit points is hurt

// The nearest troop (by troop distance from `troop`) not hostile to it that has figures and no
// effect in its first effect slot, with a figure in the square col - radius .. col + radius - 1
// by row - radius .. row + radius - 1 and passing the filter; -1 when none.
int find_friendly_near(int troop, int col, int row, int radius, int filter);
