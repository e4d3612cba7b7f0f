/*
 * Moves a figure from a side place into a main place, the first slot of a cell. Its own cell is
 * tried first and needs no slide; otherwise the neighbours of the struck figure are priced and one
 * step is taken toward the cheapest. The cell slots, the figure's position and its slide line have
 * to change together, so every check comes before the first write.
 */
#include "battle/troops/melee_front.h"

#include "battle/troops/cell_slots.h"
#include "battle/troops/close_up.h"
#include "battle/troops/hex_cell.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/move_cells.h"

namespace {

constexpr int kMaxFrontCost = 24;

int cell_of(HexCell c) { return c.row * mapWidth + c.col; }

MapCell* free_front(HexCell c) {
  MapCell* m = map_cell_at(c.col, c.row);
  return m && m->figureSlots[0] == 0 ? m : nullptr;
}

int cost(HexCell to, HexCell from, int troop, int figure) {
  return troopsHooks.stepCost(cell_of(to), cell_of(from), troop, figure);
}

// The neighbour of the struck figure's cell with a free main place that is cheapest to reach.
bool cheapest_front(HexCell around, HexCell from, int troop, int figure, HexCell* out) {
  // Starting one above the limit lets a cost of exactly 24 win. On equal costs the lower direction
  // stays, and out is written only when a neighbour qualifies.
  int best = kMaxFrontCost + 1;
  for (int d = 0; d < 6; ++d) {
    const HexCell n = hex_neighbour(around, d);
    if (!free_front(n)) continue;
    const int c = cost(n, from, troop, figure);
    if (c < best) {
      best = c;
      *out = n;
    }
  }
  return best <= kMaxFrontCost;
}

}  // namespace

void step_to_front(int figure, int struck) {
  Figure* f = figure_at(figure);
  const Figure* g = figure_at(struck);
  const Troop* t = f ? troop_at(f->troop) : nullptr;
  if (!g || !t || t->moveFlags != 0) return;
  const HexCell from{f->col, f->row};
  if (MapCell* own = free_front(from)) {
    leave_cell(figure);
    own->figureSlots[0] = static_cast<uint16_t>(figure);
    return;
  }
  if (g->hp <= 0) return;
  HexCell goal{};
  if (!cheapest_front({g->col, g->row}, from, f->troop, figure, &goal) || goal == from) return;
  const int d = hex_direction12(from.col, from.row, goal.col, goal.row);
  // The goal may be more than one cell away, so the cell actually entered is checked again for a
  // free main place and its cost.
  const HexCell to = hex_neighbour(from, d);
  MapCell* m = free_front(to);
  if (!m || cost(to, from, f->troop, figure) > kMaxFrontCost) return;
  // leave_cell gets only the figure number, so it runs while the record still names the old cell.
  leave_cell(figure);
  m->figureSlots[0] = static_cast<uint16_t>(figure);
  f->col = static_cast<int16_t>(to.col);
  f->row = static_cast<int16_t>(to.row);
  f->cell = cell_of(to);
  f->pixelX = hexPixelSteps[d].dx;
  f->pixelY = static_cast<int16_t>(-hexPixelSteps[d].dy);
  f->figureFlags |= kFlagSliding;
  start_slide_line(figure);
}
