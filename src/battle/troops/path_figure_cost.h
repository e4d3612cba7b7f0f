// The rules behind the step costs of path_costs.h, inline so that the figure search, which asks a
// cost for nearly every neighbour it tests, runs them without a call. path_costs.cpp builds its
// entry points on them.
#pragma once

#include <cstdlib>

#include "battle/troops/map_tables.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_tables.h"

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

// figure_step_cost without the statistics; `from` -1 or a cell of the map, `to` a cell of the map.
inline int figure_cost(int to, int from, const Troop& t, int troop, int flags) {
  const MapCell& cell = mapCells[to];
  if (from >= 0 && from < mapCellCount && height_step(to, from) > 2 && !is_ramp(to) && !is_ramp(from) &&
      !(flags & FF_FLYING_HIGH))
    return kImpassable;
  if (cell.terrain == TERRAIN_RAMP && t.groupClass == kRampClosedGroup) return kImpassable;

  if (flags & FF_AIRBORNE)
    return slot_stack_cost(cell, troop, [](const Figure& f) { return (f.figureFlags & FF_FLYING_HIGH) != 0; });

  int cost;
  if (flags & FF_UPPER_LEVEL) {
    const int kind = cell.terrain;
    if (kind != TERRAIN_WALL && kind != TERRAIN_RAMP && kind != TERRAIN_GATE) return kImpassable;
    cost = slot_stack_cost(cell, troop, [](const Figure&) { return true; });
  } else {
    cost = terrain_cost(t.owner == 0 ? 0 : 2, cell.terrain);
    if (cost >= kImpassable) return kImpassable;
    int taken = 0;
    while (taken < kCellFigureSlots) {
      const Figure* f = foreign_figure(cell.figureSlots[taken], troop);
      if (!f) break;
      cost += 6;
      const bool large = f->classLetter >= kLargeFigureClass && !(f->figureFlags & (FF_UPPER_LEVEL | FF_FLYING_HIGH));
      if (large && f->troop != t.targetTroop && troop_not_moving(f->troop)) cost += 3;
      ++taken;
    }
    if (taken == kCellFigureSlots) return kImpassable;
  }
  return with_fire(cost, to);
}

}  // namespace cost_rules
