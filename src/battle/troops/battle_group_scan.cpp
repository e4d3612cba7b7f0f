/*
 * Wakes waiting troops that the local player can see, lists hostile troops around a cell and edits
 * single map cells. list_enemies_near empties the shared list, scans the figure slots of a square
 * of cells and hands each new troop to insert_sorted, which keeps the nearest first. The result
 * stays in the arrays until the next call of it or of reset_near_enemies, so callers must read it
 * before then.
 */
#include "battle/troops/battle_group_scan.h"

#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_tables.h"

int32_t nearEnemies[kNearEnemiesMax];
int32_t nearEnemyDistances[kNearEnemiesMax];
int32_t nearEnemyCount;

namespace {

int clamp(int v, int high) { return v < 0 ? 0 : v > high ? high : v; }

bool listed(int troop) {
  for (int i = 0; i < nearEnemyCount; ++i)
    if (nearEnemies[i] == troop) return true;
  return false;
}

// Needs a free place, which the caller checks. Equal distances keep the order of arrival: 5 put
// into 3, 5, 8 lands at index 2.
void insert_sorted(int troop, int distance) {
  int at = nearEnemyCount;
  for (int i = 0; i < nearEnemyCount; ++i)
    if (nearEnemyDistances[i] > distance) {
      at = i;
      break;
    }
  for (int i = nearEnemyCount; i > at; --i) {
    nearEnemies[i] = nearEnemies[i - 1];
    nearEnemyDistances[i] = nearEnemyDistances[i - 1];
  }
  nearEnemies[at] = troop;
  nearEnemyDistances[at] = distance;
  ++nearEnemyCount;
}

}  // namespace

void wake_waiting_troops(int t) {
  if (t < 0 || t >= kRegimentSlots || !troops[t]) return;
  const uint8_t owner = troops[t]->owner;
  const uint8_t* seen = visibilityMaps[0];
  int passed = 0;
  for (int i = 0; i < kRegimentSlots && passed < kWakeLimit; ++i) {
    Troop* w = troops[i];
    if (!w || w->state != B_WARTEN || w->owner != owner) continue;
    int visible = 0;
    for (int m = 0; m < troop_figure_count(*w); ++m) {
      const int f = troop_member(*w, m);
      if (f <= 0 || f >= kFigureSlots || !figures[f]) continue;
      const int cell = figures[f]->cell;
      visible += seen && cell >= 0 && cell < mapCellCount && seen[cell] != 0 ? 1 : 0;
    }
    if (visible < w->figureCount / 2) continue;
    // Counts before the event code is looked at, so a visible troop that stays asleep uses up one
    // of the kWakeLimit places too.
    ++passed;
    if (w->hasEventCode && w->timeTestPending && w->timeTestStart != 0) {
      w->aiStance = kStanceAttackNearest;
      w->state = B_NIX;
    }
  }
}

int list_enemies_near(int t, int col, int row, int r) {
  nearEnemyCount = 0;
  nearEnemies[0] = -1;
  if (!mapCells) return -1;
  // The upper bounds are exclusive: col 2 and r 5 on a wide map give c0 = 0 and c1 = 7, columns 0
  // to 6.
  const int c0 = clamp(col - r, mapWidth), c1 = clamp(col + r, mapWidth);
  const int r0 = clamp(row - r, mapHeight), r1 = clamp(row + r, mapHeight);
  for (int y = r0; y < r1; ++y)
    for (int x = c0; x < c1; ++x)
      for (const le16& slot : mapCells[y * mapWidth + x].figureSlots) {
        const int f = slot.get();
        if (f <= 0 || f >= kFigureSlots || !figures[f]) continue;
        const int e = figures[f]->troop;
        if (e < 0 || e >= kTroopSlots || !troops[e] || troops[e]->figureCount == 0) continue;
        // A troop can have figures in several slots, so listed keeps it from being entered twice.
        if (!troopsHooks.isHostile(t, e) || listed(e) || nearEnemyCount >= kNearEnemiesMax) continue;
        insert_sorted(e, troop_distance(e, t));
      }
  return nearEnemies[0];
}

void set_cell_type_and_height(int col, int row, int terrain, int delta) {
  if (!mapCells || col < 0 || row < 0 || col >= mapWidth || row >= mapHeight) return;
  MapCell& c = mapCells[row * mapWidth + col];
  c.terrain = static_cast<int8_t>(terrain);
  c.elevation = static_cast<int8_t>(c.elevation + delta);
}

void reset_near_enemies() {
  nearEnemyCount = 0;
  for (int i = 0; i < kNearEnemiesMax; ++i) nearEnemies[i] = nearEnemyDistances[i] = -1;
}
