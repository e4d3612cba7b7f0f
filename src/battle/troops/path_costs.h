// Step costs of the path searches: may a figure, or a troop moving as one block, enter a cell, and
// at what cost. A cost above 24 keeps figures off the cell; 99 is impassable. Costs read troops,
// figures and cells without a lock, so a cost may see a figure in mid-move.
#pragma once

#include <cstdlib>

#include "battle/troops/map_tables.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_tables.h"

// Figure flags that the costs read.
enum : int {
  FF_UPPER_LEVEL = 0x04,  // on walls and the cells joined to them
  FF_FLYING_HIGH = 0x08,
  FF_FLYING_LOW = 0x40,
  FF_AIRBORNE = FF_FLYING_HIGH | FF_FLYING_LOW,
};
constexpr int kFireBits = 0x8000;       // CellArea: burns or burnt
constexpr int kFireBlockBits = 0x4000;  // with kFireBits: a fire that closes the cell
constexpr int kFireExtraCost = 9;
constexpr int kLargeFigureClass = 200;  // class letters from here on are large figures
constexpr int kRampClosedGroup = 162;   // groupClass that may not use ramps

// Cost for the block-moving `troop` whose figure `figure` steps from cell `from` (-1: no height
// test) to cell `to`; uses the troop rows of terrainCost.
int path_step_cost(int to, int from, int troop, int figure);

// Cost for figure `figure` of `troop` stepping from `from` (-1: no height test) to `to`; uses the
// figure rows of terrainCost. Also asked by formation movement, melee and wheeling.
int step_cost(int to, int from, int troop, int figure);
// step_cost for a mover whose troop record `t` (slot `troop`) and figure flags are at hand; `to`
// must lie on the map. The figure search asks it for every neighbour it tests.
int figure_step_cost(int to, int from, const Troop& t, int troop, int flags);

// May a block-moving troop whose leader stands on `cell` = (col, row) step in `direction` 0..5:
// every member around the leader must be able to enter its next cell.
bool troop_footprint_can_step(int troop, int cell, int col, int row, int direction);

// The rules behind figure_step_cost, inline so that the figure search, which asks a cost for
// nearly every neighbour it tests, runs them without a call.
namespace cost_rules {

inline bool is_ramp(int cell) { return mapCells[cell].terrain == TERRAIN_RAMP; }

// A figure in a cell slot that belongs to a troop other than `troop` (null when the slot is free
// or holds one of the troop's own figures).
inline const Figure* foreign_figure(int slotValue, int troop) {
  const Figure* f = figure_at(slotValue);
  return f && f->troop != troop ? f : nullptr;
}

// A figure whose troop stands (state 0) or is busy with something other than moving (above 11).
// A figure whose troop record is gone counts as standing.
inline bool troop_not_moving(int troop) {
  const Troop* t = troop_at(troop);
  return !t || t->state == B_NIX || t->state > B_LAUFEN;
}

// Cost of a cell for an airborne mover: 3, raised by each slot in order that holds a foreign
// figure passing the test, to 9, 12 and 99.
template <class Blocks>
int slot_stack_cost(const MapCell& cell, int troop, Blocks blocks) {
  static constexpr int kBySlots[4] = {3, 9, 12, kImpassable};
  int n = 0;
  while (n < kCellFigureSlots) {
    const Figure* f = foreign_figure(cell.figureSlots[n], troop);
    if (!f || !blocks(*f)) break;
    ++n;
  }
  return kBySlots[n];
}

inline int with_fire(int cost, int cell) {
  if (cost >= kImpassable || !cellAreas) return cost;
  const int bits = cellAreas[cell].areaBits;
  if (!(bits & kFireBits)) return cost;
  return (bits & kFireBlockBits) ? kImpassable : cost + kFireExtraCost;
}

inline int height_step(int to, int from) { return std::abs(mapCells[to].elevation - mapCells[from].elevation); }

// What figure costs read of the mover's troop and of the map's tables, taken once: a search asks
// many costs for one mover.
struct FigureCostContext {
  const MapCell* cells;
  const CellArea* areas;
  int cellCount;
  const int32_t* terrainRow;  // the troop's figure row of terrainCost
  int troop;
  int groupClass;
  int targetTroop;
};

inline FigureCostContext figure_cost_context(const Troop& t, int troop) {
  return {mapCells, cellAreas, mapCellCount, terrainCost[t.owner == 0 ? 0 : 2], troop, t.groupClass, t.targetTroop};
}

// figure_step_cost without the statistics; `from` -1 or a cell of the map, `to` a cell of the map.
inline int figure_cost(const FigureCostContext& x, int to, int from, int flags) {
  const MapCell& cell = x.cells[to];
  if (from >= 0 && from < x.cellCount && std::abs(cell.elevation - x.cells[from].elevation) > 2 &&
      cell.terrain != TERRAIN_RAMP && x.cells[from].terrain != TERRAIN_RAMP && !(flags & FF_FLYING_HIGH))
    return kImpassable;
  if (cell.terrain == TERRAIN_RAMP && x.groupClass == kRampClosedGroup) return kImpassable;

  if (flags & FF_AIRBORNE)
    return slot_stack_cost(cell, x.troop, [](const Figure& f) { return (f.figureFlags & FF_FLYING_HIGH) != 0; });

  int cost;
  if (flags & FF_UPPER_LEVEL) {
    const int kind = cell.terrain;
    if (kind != TERRAIN_WALL && kind != TERRAIN_RAMP && kind != TERRAIN_GATE) return kImpassable;
    cost = slot_stack_cost(cell, x.troop, [](const Figure&) { return true; });
  } else {
    const int kind = cell.terrain;
    cost = kind < 0 || kind >= kTerrainKinds ? kImpassable : x.terrainRow[kind];
    if (cost >= kImpassable) return kImpassable;
    int taken = 0;
    while (taken < kCellFigureSlots) {
      const Figure* f = foreign_figure(cell.figureSlots[taken], x.troop);
      if (!f) break;
      cost += 6;
      const bool large = f->classLetter >= kLargeFigureClass && !(f->figureFlags & (FF_UPPER_LEVEL | FF_FLYING_HIGH));
      if (large && f->troop != x.targetTroop && troop_not_moving(f->troop)) cost += 3;
      ++taken;
    }
    if (taken == kCellFigureSlots) return kImpassable;
  }
  if (cost >= kImpassable || !x.areas) return cost;
  const int bits = x.areas[to].areaBits;
  if (!(bits & kFireBits)) return cost;
  return (bits & kFireBlockBits) ? kImpassable : cost + kFireExtraCost;
}

}  // namespace cost_rules
