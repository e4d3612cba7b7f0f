/*
 * Answers the hex map questions of the order previews from the current map tables, keeping no
 * state of its own. The searches step with neighbour, which does no range check, and judge each
 * cell through placing_cost, which makes cells off the map impassable; that is why they can step
 * over an edge without reading outside mapCells.
 */
#include "view/order_preview_search.h"

#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/terrain_costs.h"

namespace {

constexpr int kPlayerCostRow = 0;
// Above the 6 steps that two walkers can make in three rounds, so the first valid axis is always
// taken.
constexpr int kInitialBest = 10;
constexpr int kWalkRounds = 3;
constexpr int kMinimumSteps = 2;
constexpr int kDefinedTerrains = 30;

}  // namespace

int local_terrain_cost(int terrain) {
  return terrain >= 0 && terrain < kDefinedTerrains ? terrain_cost(kPlayerCostRow, terrain) : kImpassable;
}

bool on_map(Cell c) {
  return mapCells != nullptr && c.col >= 0 && c.row >= 0 && c.col < mapWidth && c.row < mapHeight &&
         c.row * mapWidth + c.col < mapCellCount;
}

int32_t cell_index(Cell c) { return c.row * mapWidth + c.col; }

int cell_terrain(Cell c) { return on_map(c) ? mapCells[cell_index(c)].terrain : -1; }

int placing_cost(Cell c) { return on_map(c) ? local_terrain_cost(cell_terrain(c)) : kImpassable; }

Cell neighbour(Cell c, int direction) {
  const HexStep& s = hexNeighbours[c.row & 1][direction];
  return {c.col + s.dx, c.row + s.dy};
}

bool first_landing_neighbour(Cell c, Cell* found) {
  for (int d = 0; d < 6; ++d) {
    const Cell n = neighbour(c, d);
    if (on_map(n) && placing_cost(n) < kFigureCostLimit) {
      if (found != nullptr) *found = n;
      return true;
    }
  }
  return false;
}

bool find_bridge_axis(Cell c, BridgeAxis* out) {
  int best = kInitialBest;
  bool found = false;
  for (int a = 6; a <= 8; ++a) {
    const int b = a + 3;
    Cell e1 = c, e2 = c;
    int count = 0;
    for (int round = 0; round < kWalkRounds; ++round) {
      // A walker stops for good once its cell is not impassable or is off the map. With one
      // impassable cell between two passable ones, both walkers step in round one and the axis
      // counts with 2 steps.
      if (on_map(e2) && placing_cost(e2) == kImpassable) e2 = neighbour(e2, a), ++count;
      if (on_map(e1) && placing_cost(e1) == kImpassable) e1 = neighbour(e1, b), ++count;
      if (on_map(e1) && on_map(e2) && placing_cost(e1) <= kFigureCostLimit && placing_cost(e2) <= kFigureCostLimit &&
          count < best && count >= kMinimumSteps) {
        best = count;
        *out = {e1, e2, a, b};
        found = true;
        break;
      }
    }
  }
  return found;
}

Cell bridge_anchor(Cell end, int d) {
  Cell a = end;
  if (placing_cost(a) > kFigureCostLimit) return a;
  a = neighbour(a, d);
  // The modulo wraps direction 5 to 0.
  if (placing_cost(a) <= kFigureCostLimit) a = neighbour(a, (d + 1) % 6);
  return a;
}
