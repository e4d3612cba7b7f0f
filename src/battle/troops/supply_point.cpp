/*
 * Answers two separate questions from the troop and map tables without changing them: where a
 * worker fetches material, and whether a member may stand where it is. The supply search asks for
 * the nearest supply troop first and scans the forest only if there is none or it is too far off.
 * One running best distance links both stages, so a forest cell has to beat the troop already
 * found.
 */
#include "battle/troops/supply_point.h"

#include <algorithm>

#include "battle/troops/building_messages.h"
#include "battle/troops/hex_cell.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kImpassableCost = 25;

bool on_map(int col, int row) { return mapCells && col >= 0 && row >= 0 && col < mapWidth && row < mapHeight; }

// The nearest supply troop of the owner from (col, row): its slot and distance, -1 for none.
int nearest_supply_troop(int owner, int col, int row, int* distance) {
  int best = -1;
  for (int i = 0; i < kRegimentSlots; ++i) {
    const Troop* t = troops[i];
    if (!t || t->figureCount == 0 || !(t->moveFlags & 1) || t->owner != owner || t->troopClass != kSupplyTroopClass)
      continue;
    const Figure* f = member_figure(*t, 0);
    if (!f) continue;
    const int d = cell_distance(col, row, f->col, f->row);
    // The first match is taken whatever `distance` held before; on a tie the lower slot stays.
    // With no match `distance` is left alone.
    if (best < 0 || d < *distance) {
      best = i;
      *distance = d;
    }
  }
  return best;
}

}  // namespace

bool find_supply_point(int troop, int* col, int* row) {
  const Troop* t = troop_at(troop);
  const Figure* worker = t ? member_figure(*t, 0) : nullptr;
  if (!worker || !mapCells) return false;
  const int wc = worker->col, wr = worker->row;

  // Starts beyond kSupplyFarthest, so finding nothing fails the final check.
  int best = kSupplyFarthest + 1000;
  HexCell found{-1, -1};
  const int supply = nearest_supply_troop(t->owner, wc, wr, &best);
  if (supply >= 0) {
    const Troop& s = *troops[supply];
    const Figure& lead = *member_figure(s, 0);
    const int dir = (s.facing + 2) % 6;
    found = hex_neighbour(hex_neighbour({lead.col, lead.row}, dir), dir);
  }
  // A supply troop at distance 25 still counts if no forest cell is nearer, while a forest cell at
  // 22 replaces it.
  if (supply < 0 || best > kSupplyTroopReach) {
    const int r0 = std::max(0, wr - kForestSearchBack), r1 = std::min(mapHeight - 1, wr + kForestSearchBack);
    const int c0 = std::max(0, wc - kForestSearchBack), c1 = std::min(mapWidth - 1, wc + kForestSearchBack);
    for (int r = r0; r < r1; ++r)
      for (int c = c0; c < c1; ++c) {
        if (mapCells[r * mapWidth + c].terrain != kTerrainForest) continue;
        const int d = cell_distance(wc, wr, c, r);
        if (d < best) {
          best = d;
          found = {c, r};
        }
      }
  }
  // For a supply troop `best` is the distance to its leader, not to the cell beside it.
  if (best > kSupplyFarthest || found.col < 0) return false;
  *col = found.col;
  *row = found.row;
  return true;
}

bool member_position_valid(int troop, int member, int figure) {
  if (troop < 0 || troop >= kTroopSlots) return false;
  const Troop* t = troops[troop];
  if (!t || member < 0 || member >= t->figureCount || member >= kMaxTroopFigures) return false;
  if (figure <= 0 || figure >= kLastAccessibleFigure || troop_member(*t, member) != figure) return false;
  const Figure* f = figure_at(figure);
  if (!f || !on_map(f->col, f->row)) return false;
  const MapCell& cell = mapCells[f->row * mapWidth + f->col];
  // A full cell is refused even if the figure itself holds one of the three slots.
  if (cell.figureSlots[0] != 0 && cell.figureSlots[1] != 0 && cell.figureSlots[2] != 0) return false;
  if (cell.terrain != kTerrainWall && troopsHooks.terrainStepCost(cell.terrain) >= kImpassableCost) return false;
  // Only earlier members are compared, so of two members sharing a cell the lower one passes and
  // the later one fails.
  for (int i = 0; i < member; ++i) {
    const Figure* e = list_figure(*t, i);
    if (e && e->col == f->col && e->row == f->row) return false;
  }
  return true;
}
