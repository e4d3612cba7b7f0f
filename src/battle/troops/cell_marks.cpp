#include "battle/troops/cell_marks.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "battle/troops/cell_slots.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/troop_tables.h"

void hex_step(int* col, int* row, int dir) {
  const HexStep& s = hexNeighbours[*row & 1][dir];
  *col += s.dx;
  *row += s.dy;
}

namespace {

constexpr int kImpassable = 25;

// No ring around (col, row) beyond this radius touches the map; larger radii are cut to it.
int radius_on_map(int count, int col, int row) {
  const long long reach = static_cast<long long>(mapWidth) + mapHeight + std::llabs(col) + std::llabs(row);
  return count < reach ? count : static_cast<int>(std::min<long long>(reach, INT_MAX));
}

// Calls visit(col, row) for the centre and every cell within `count` steps, as six sectors: for
// each direction d and j = 1..count, the cell j steps in d and the count - 1 cells beyond it in
// direction d + 2.
template <class Visit>
void for_disc(int col, int row, int count, Visit visit) {
  visit(col, row);
  count = radius_on_map(count, col, row);
  for (int d = 0; d < 6; ++d) {
    int c = col, r = row;
    for (int j = 1; j <= count; ++j) {
      hex_step(&c, &r, d);
      visit(c, r);
      int cc = c, rr = r;
      for (int k = 1; k < count; ++k) {
        hex_step(&cc, &rr, (d + 2) % 6);
        visit(cc, rr);
      }
    }
  }
}

// Calls visit(col, row) for the 6 * radius cells of a ring, starting at the corner in direction
// `corner` and walking its sides in the directions corner + 2, corner + 3, ...
template <class Visit>
void for_ring(int col, int row, int radius, int corner, Visit visit) {
  for (int i = 0; i < radius; ++i) hex_step(&col, &row, corner);
  for (int side = 0; side < 6; ++side)
    for (int k = 0; k < radius; ++k) {
      visit(col, row);
      hex_step(&col, &row, (corner + 2 + side) % 6);
    }
}

void reveal_blob(int col, int row, int count) {
  uint8_t* view = troopsHooks.localViewMap();
  if (!view) return;
  const auto mark = [&](int c, int r, int value) {
    const MapCell* cell = map_cell_at(c, r);
    if (cell && view[cell - mapCells] == 0) view[cell - mapCells] = static_cast<uint8_t>(value);
  };
  mark(col, row, count + 3);
  for (int i = 1; i < radius_on_map(count, col, row); ++i)
    for_ring(col, row, i, troopsHooks.random() % 6, [&](int c, int r) { mark(c, r, count - i + 2); });
}

// Puts the figure into the first free slot of the cell when the cell is passable; true when placed.
bool place_figure(int figure, int col, int row) {
  const MapCell* cell = map_cell_at(col, row);
  if (!cell || troopsHooks.terrainStepCost(cell->terrain) >= kImpassable) return false;
  const int index = static_cast<int>(cell - mapCells);
  if (figure_slot_in_cell(index, 0) < 0) return false;
  leave_cell(figure);
  Figure* f = figures[figure];
  f->col = static_cast<int16_t>(col);
  f->row = static_cast<int16_t>(row);
  f->cell = index;
  enter_cell(figure);
  return true;
}

void scatter_troop(int troop, int col, int row, int count) {
  if (troop < 0 || troop >= kTroopSlots || !troops[troop]) return;
  const Troop& t = *troops[troop];
  int members[kMaxTroopFigures];
  int total = 0;
  for (int i = 0; i < troop_figure_count(t); ++i) {
    const int f = troop_member(t, i);
    if (f > 0 && f < kFigureSlots && figures[f]) members[total++] = f;
  }
  int placed = 0;
  const auto try_place = [&](int c, int r) {
    if (placed < total && place_figure(members[placed], c, r)) ++placed;
  };
  try_place(col, row);
  for (int j = 0; j < radius_on_map(count, col, row) && placed < total; ++j) {
    if (j == 0)
      try_place(col, row);
    else
      for_ring(col, row, j, troopsHooks.random() % 6, try_place);
  }
  if (total > 0 && placed == total) set_troop_state(troop, B_NIX, troop);
}

}  // namespace

void mark_cells(int value, int col, int row, int mode, int count) {
  switch (mode) {
    case MARK_COMPLEX_BITS: for_disc(col, row, count, [&](int c, int r) { set_complex_bits(value, c, r); }); break;
    case MARK_AREA_BITS: for_disc(col, row, count, [&](int c, int r) { set_area_bits(value, c, r); }); break;
    case MARK_REVEAL: reveal_blob(col, row, count); break;
    case MARK_SCATTER: scatter_troop(value, col, row, count); break;
    default: break;
  }
}
