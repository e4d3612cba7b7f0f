// Looking around for battle groups and the event code: waking hidden troops that the local player
// can see, listing the hostile troops near a cell, and the small cell setter of the builders.
#pragma once

#include <cstdint>

constexpr int kNearEnemiesMax = 10;
constexpr int kWakeLimit = 11;  // a call ends after the eleventh visible waiting troop
constexpr int kStanceAttackNearest = 8;

// The last list_enemies_near: troops by rising distance, their distances and their count.
extern int32_t nearEnemies[kNearEnemiesMax];
extern int32_t nearEnemyDistances[kNearEnemiesMax];
extern int32_t nearEnemyCount;

// Troops of t's player waiting in ambush (B_WARTEN) of which the local player sees at least half
// the figures wake up when their event code has a timed test pending: they attack the nearest
// enemy within 10.
void wake_waiting_troops(int t);

// Lists the first ten troops hostile to t with figures in the square of cells col - r .. col + r - 1
// by row - r .. row + r - 1 (cut to the map), sorted by distance to t. The nearest, or -1.
int list_enemies_near(int t, int col, int row, int r);

// Sets a cell's terrain and adds `delta` to its elevation; nothing outside the map.
void set_cell_type_and_height(int col, int row, int terrain, int delta);

// Empties the list.
void reset_near_enemies();
