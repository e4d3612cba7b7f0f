// One shot of one figure. The weapon kind decides what leaves it: a caster's bolt, a missile, a
// volley, a burst, a heavy ball on a steep arc, a flame fan or a hit from a wall. Missiles are
// launched into effect slots; the effect handlers fly them and apply the hits.
//
// A shot at a troop aims at one of its figures (led when it moves) and needs a line of sight
// (kinds 1, 2, 28, 29) or a line of fire, and short range <= distance <= long range (bolts aside).
// A shot at the troop's `targetCell` (target -1) spreads with the troop's size and needs no line
// and no range. Weapons that can burst may misfire (see misfire_test).
#pragma once

constexpr int kCellShotFigure = 4000;  // fire_shot's answer for a shot at a cell
constexpr int kCaveTerrain = 20;
constexpr int kDeepCaveTerrain = 18;

// The struck figure (kCellShotFigure for a cell shot) when a shot was made, else 0: dead troops, a
// remote shooter in a network game, no line, out of range, no free effect slot, a cave, a blocked
// engine or a misfire. `troop` below 0 is the complement of the shooter: a peer's shot replayed
// here (no controller test, nothing sent). A local shot in a network game goes to the peers.
int fire_shot(int troop, int member, int target, int kind);

// The shot's last test before it takes an effect slot; always true.
bool may_fire_at(int col1, int row1, int height1, int troop, int col2, int row2, int height2, int target);
