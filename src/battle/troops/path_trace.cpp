#include "battle/troops/path_trace.h"

#include <algorithm>

#include "battle/troops/battle_dice.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/path_work_maps.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr uint32_t kNoAnimTable = 10000;  // anims values below this hold no table

int terrain_at(int cell) { return mapCells[cell].terrain; }

// The figure search's trace follows walls: on the upper level only wall, ramp and gate cells lead
// on, on the ground anything but a wall; a ramp switches the level.
bool level_allows(bool upper, int kind) {
  if (upper) return kind == TERRAIN_WALL || kind == TERRAIN_RAMP || kind == TERRAIN_GATE;
  return kind != TERRAIN_WALL;
}

// Merging two steps into one second-ring step needs animations that can show it: no second
// animation table, or one whose first byte is 13 or 14.
bool merging_allowed(int figure) {
  const uint32_t table = figures[figure]->anims[1].value();
  if (table < kNoAnimTable) return true;
  const uint8_t kind = *plat::from_addr32<const uint8_t>(table);
  return kind == 13 || kind == 14;
}

// Writes the directions with neighbouring pairs merged: {d, d + 1} (either order) becomes 6 + d.
// The figure search keeps a pair apart when either step reaches a ramp (a ground figure must take
// the ramp cell itself). The number of entries written, at most `limit`.
int merge_steps(const PathSearch& s, const uint8_t* dirs, int count, uint8_t* out, int limit) {
  const bool merge = merging_allowed(s.figure);
  const bool rampRule = !s.troopSearch && !(s.ownFlags & FF_AIRBORNE);
  int col = s.fromCol, row = s.fromRow;
  int written = 0;
  for (int i = 0; i < count && written < limit;) {
    const int a = dirs[i];
    const int colA = col + hexNeighbours[row & 1][a].dx, rowA = row + hexNeighbours[row & 1][a].dy;
    if (merge && i + 1 < count) {
      const int b = dirs[i + 1];
      const int colB = colA + hexNeighbours[rowA & 1][b].dx, rowB = rowA + hexNeighbours[rowA & 1][b].dy;
      const bool pair = (a + 1) % 6 == b || (b + 1) % 6 == a;
      const bool ramp = rampRule && (terrain_at(rowA * mapWidth + colA) == TERRAIN_RAMP ||
                                     terrain_at(rowB * mapWidth + colB) == TERRAIN_RAMP);
      if (pair && !ramp) {
        out[written++] = static_cast<uint8_t>(6 + ((a + 1) % 6 == b ? a : b));
        col = colB;
        row = rowB;
        i += 2;
        continue;
      }
    }
    out[written++] = static_cast<uint8_t>(a);
    col = colA;
    row = rowA;
    ++i;
  }
  return written;
}

}  // namespace

int trace_route(const PathSearch& s, uint8_t* dirs, int capacity) {
  const bool levels = !s.troopSearch && !(s.ownFlags & FF_AIRBORNE);
  const bool mark = (s.flags & PATH_MARK_ROUTE) != 0;
  bool upper = terrain_at(s.target) == TERRAIN_WALL;
  int cell = s.target;
  int count = 0;
  while (cell != s.start) {
    const int col = cell % mapWidth, row = cell / mapWidth;
    const int first = hex_direction(col, row, s.fromCol, s.fromRow);
    int best = pathDistanceMap[cell];
    int bestCell = -1, bestDir = 0;
    for (int j = 0; j < 6; ++j) {
      const int k = (first + j) % 6;
      const int nCol = col + hexNeighbours[row & 1][k].dx, nRow = row + hexNeighbours[row & 1][k].dy;
      if (nCol < 0 || nCol >= mapWidth || nRow < 0 || nRow >= mapHeight) continue;
      const int n = nRow * mapWidth + nCol;
      if (s.stamps[n] != s.stamp || pathDistanceMap[n] <= best || !(pathBackDirs[cell] & (1u << k))) continue;
      if (levels && !level_allows(upper, terrain_at(n))) continue;
      best = pathDistanceMap[n];
      bestCell = n;
      bestDir = k;
    }
    if (bestCell < 0 || count == capacity) return -1;
    if (mark) {
      pathBackDirs[cell] = pathBackDirs[bestCell] = kRouteMark;
      if (pathMarks != nullptr) pathMarks[cell] = pathMarks[bestCell] = kRouteMark;
    }
    dirs[count++] = static_cast<uint8_t>((bestDir + 3) % 6);
    if (levels && terrain_at(bestCell) == TERRAIN_RAMP) upper = !upper;
    cell = bestCell;
  }
  std::reverse(dirs, dirs + count);
  return count;
}

void write_troop_path(const PathSearch& s, const uint8_t* dirs, int count) {
  TroopPath& path = *troopPaths[s.troop];
  const int written = merge_steps(s, dirs, count, path.dirs, kTroopPathLimit);
  path.last = static_cast<uint8_t>(written - 1);
  path.step = 0;
  path.waitCount = 0;
  path.turnCounter = 0;
  figureMotions[s.figure]->pathStep = 0;
  troops[s.troop]->moveTarget = s.toCol << 16 | s.toRow;
}

// A figure's path keeps 30 to 40 steps. In a network game every copy cuts it alike, by the figure and
// its goal, as each copy throws its dice for other decisions too.
int figure_path_limit(const PathSearch& s) {
  const int spread = troopsHooks.multiplayerOn() ? (s.figure + s.toCol + s.toRow) % 11 : battle_die() % 11;
  return spread + 30;
}

void write_figure_path(const PathSearch& s, const uint8_t* dirs, int count) {
  FigureMotion& m = *figureMotions[s.figure];
  const int limit = figure_path_limit(s);
  const int written = merge_steps(s, dirs, count, m.pathDirs, limit);
  m.pathStatus = static_cast<uint8_t>(written - 1);
  m.pathStep = 0;
  m.blockedTicks = 0;
  m.animTicks = 0;
  m.targetCol = static_cast<int16_t>(s.toCol);
  m.targetRow = static_cast<int16_t>(s.toRow);
}
