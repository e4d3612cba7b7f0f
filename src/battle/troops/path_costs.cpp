/*
 * Prices one step of a mover from terrain, height, the figures on the cell and fire. Block movers
 * go through path_step_cost, and troop_footprint_can_step applies it to the ring around the
 * leader; single figures go through step_cost or figure_step_cost, which share the inline
 * figure_cost.
 */
#include "battle/troops/path_costs.h"

#include <cstdlib>

#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_work_maps.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_tables.h"

namespace {

int flags_of(int figure) {
  const Figure* f = figure_at(figure);
  return f ? f->figureFlags : 0;
}
bool cell_ok(int cell) { return cell >= 0 && cell < mapCellCount; }

using namespace cost_rules;

}  // namespace

int path_step_cost(int to, int from, int troop, int figure) {
  count_stat(pathStatStepCosts);
  const Troop* t = troop_at(troop);
  if (!t || !mapCells || !cell_ok(to)) return kImpassable;
  const MapCell& cell = mapCells[to];
  // A block mover may change height by at most 1 per step, where a single figure may change by 2;
  // a ramp at either end lifts the limit.
  if (cell_ok(from) && height_step(to, from) > 1 && !is_ramp(to) && !is_ramp(from)) return kImpassable;

  int cost;
  if (flags_of(figure) & FF_AIRBORNE) {
    cost = slot_stack_cost(cell, troop, [](const Figure& f) { return (f.figureFlags & FF_FLYING_HIGH) != 0; });
  } else {
    cost = terrain_cost(t->owner == 0 ? 1 : 3, cell.terrain);
    // Impassable terrain must return before the slots are read, or a standing troop on it could
    // lower the cost to 6.
    if (cost > kImpassable - 1) return kImpassable;
    for (int s = 0; s < kCellFigureSlots; ++s) {
      const Figure* f = foreign_figure(cell.figureSlots[s], troop);
      // Moving troops and the attack target do not block. The first figure that does settles the
      // cost: 6 in place of the terrain's cost, or impassable.
      if (!f || f->troop == t->targetTroop || !troop_not_moving(f->troop)) continue;
      const Troop* other = troop_at(f->troop);
      // A troop that overruns is stopped only by figures of its own controller.
      if (t->overrun && (!other || other->controller != t->controller)) continue;
      const TroopPath* path = f->troop >= 0 && f->troop < kTroopSlots ? troopPaths[f->troop] : nullptr;
      return path && path->last < 51 ? 6 : kImpassable;
    }
  }
  return with_fire(cost, to);
}

int step_cost(int to, int from, int troop, int figure) {
  count_stat(pathStatStepCosts);
  const Troop* t = troop_at(troop);
  if (!t || !mapCells || !cell_ok(to)) return kImpassable;
  return figure_cost(figure_cost_context(*t, troop), to, from, flags_of(figure));
}

int figure_step_cost(int to, int from, const Troop& t, int troop, int flags) {
  count_stat(pathStatStepCosts);
  return figure_cost(figure_cost_context(t, troop), to, from, flags);
}

// The leader's own next cell is not among those tested; the troop search prices it separately.
bool troop_footprint_can_step(int troop, int cell, int col, int row, int direction) {
  const Troop* t = troop_at(troop);
  if (!t || !mapCells || !cell_ok(cell) || direction < 0 || direction > 5) return false;
  const bool onBridge = mapCells[cell].terrain == TERRAIN_BRIDGE;
  for (int i = 0; i < 6; ++i) {
    const HexStep a = hexNeighbours[row & 1][i];
    const int nCol = col + a.dx, nRow = row + a.dy;
    // Neighbour offsets depend on row parity, so the second step goes by the member's own row:
    // with the leader on row 4, a member on row 5 takes the odd offsets.
    const HexStep b = hexNeighbours[nRow & 1][direction];
    const int mCol = nCol + b.dx, mRow = nRow + b.dy;
    const bool nOn = nCol >= 0 && nCol < mapWidth && nRow >= 0 && nRow < mapHeight;
    const bool mOn = mCol >= 0 && mCol < mapWidth && mRow >= 0 && mRow < mapHeight;
    if (!mOn) {
      if (nOn) continue;  // this side walks off the edge: ignored
      return false;
    }
    const int m = mRow * mapWidth + mCol;
    const int from = nOn ? nRow * mapWidth + nCol : -1;
    // A troop with fewer than seven figures still occupies the whole footprint; the missing
    // members step as the leader does.
    int member = troop_member(*t, i + 1);
    if (!figure_at(member)) member = troop_member(*t, 0);
    if (path_step_cost(m, from, troop, member) < kImpassable) continue;
    // While the leader is on a bridge, members may step into water that owner 0's figure row
    // allows; otherwise a bridge narrower than the footprint would stop the troop.
    const int kind = mapCells[m].terrain;
    const bool fordable =
        kind >= TERRAIN_WATER_FORD && kind <= TERRAIN_WATER_DEEP && terrain_cost(0, kind) <= kFigureCostLimit;
    if (!(onBridge && fordable)) return false;
  }
  return true;
}
