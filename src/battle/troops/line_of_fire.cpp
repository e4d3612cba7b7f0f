/*
 * Tests whether a straight line between two cells is open, for seeing and for shooting. Both
 * questions share one walk, which moves cell by cell, keeps the line's height up to date and hands
 * each entered cell to a rule that ends the walk or lets it go on. Nothing on the map is changed;
 * the count of figures in the way is the one thing a rule carries from cell to cell.
 */
#include "battle/troops/line_of_fire.h"

#include <algorithm>
#include <cstdlib>

#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kHeightUnit = 34;
constexpr int kMaxFiguresInTheWay = 4;
constexpr int kTallFigure = 3;
constexpr int kComplexDestroyed = 4;

int troop_size(int troop) {
  const Troop* t = troop >= 0 && troop < kTroopSlots ? troops[troop] : nullptr;
  return t ? t->size : 0;
}

// Reads the cell unchecked, so both ends must be known to lie on the map; walk_line tests that
// first.
int end_height(int col, int row, int troop) {
  const int cell = row * mapWidth + col;
  return (mapCells[cell].elevation + troop_size(troop)) * kHeightUnit + sight_cover(cell);
}

// What a figure slot holds: 0 none, else its figure and troop.

enum class Verdict { Go, Reached, Blocked };

// The blocking rule of one cell: `h` is the line's height above it.
Verdict sight_cell(int cell, int h, int troop1, int troop2, int& inTheWay) {
  const MapCell& m = mapCells[cell];
  for (uint16_t id : m.figureSlots) {
    const Figure* f = figure_at(id);
    if (!f || f->troop == troop1) continue;
    // Figures come before the ground test, so the end troop is reached even where the ground
    // touches the line. Slot order counts: a tall figure in an earlier slot blocks first.
    if (f->troop == troop2) return Verdict::Reached;
    if (f->height > kTallFigure) return Verdict::Blocked;
    ++inTheWay;
  }
  if (h <= m.elevation * kHeightUnit + sight_cover(cell)) return Verdict::Blocked;
  return inTheWay > kMaxFiguresInTheWay ? Verdict::Blocked : Verdict::Go;
}

Verdict fire_cell(int cell, int h, int troop1, int troop2, int&) {
  const MapCell& m = mapCells[cell];
  int figureHeight = 0;
  for (uint16_t id : m.figureSlots) {
    const Figure* f = figure_at(id);
    if (!f || f->troop == troop1) continue;
    if (f->troop == troop2) return Verdict::Reached;
    figureHeight = f->height * kHeightUnit;
  }
  // With elevation 2, cover 10 and a figure of height 3 the sum is 68 + 10 + 102 = 180, so the
  // line passes from 181 up.
  if (h <= m.elevation * kHeightUnit + sight_cover(cell) + figureHeight) return Verdict::Blocked;
  return Verdict::Go;
}

template <typename CellRule>
bool walk_line(int c1, int r1, int t1, int c2, int r2, int t2, CellRule rule) {
  if (!map_cell_at(c1, r1) || !map_cell_at(c2, r2)) return false;
  const int dx = c2 - c1;
  const int dy = r2 - r1;
  const int n = std::max(std::abs(dx), std::abs(dy));
  // Also keeps the slope below from dividing by zero.
  if (n == 0) return true;
  int err = n / 2;
  int h = end_height(c1, r1, t1);
  // Height gained per step in 1/1024 units. Rising 68 over 3 steps gives 23210, and the rounding
  // lets h end at 67, one short.
  const int slope = (end_height(c2, r2, t2) - h) * 1024 / n;
  int fraction = 0;
  int col = c1;
  int row = r1;
  int inTheWay = 0;
  for (int step = 0; step < n; ++step) {
    // For dx 3, dy 1 err starts at 1 and the steps go sideways, diagonally, sideways. The start
    // cell itself is never tested.
    if (err < std::abs(dx)) {
      err += std::abs(dy);
      col += dx > 0 ? 1 : -1;
    }
    if (err >= std::abs(dx)) {
      err -= std::abs(dx);
      row += dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    }
    const MapCell* m = map_cell_at(col, row);
    if (!m) return false;
    fraction += slope;
    while (fraction > 1023) {
      fraction -= 1024;
      ++h;
    }
    while (fraction < -1023) {
      fraction += 1024;
      --h;
    }
    if (m->terrain == kBlockingTerrain) return false;
    switch (rule(static_cast<int>(m - mapCells), h, t1, t2, inTheWay)) {
      case Verdict::Reached: return true;
      case Verdict::Blocked: return false;
      case Verdict::Go: break;
    }
  }
  return true;
}

}  // namespace

int sight_cover(int cell) {
  if (!cellAreas || !complexes || cell < 0 || cell >= mapCellCount) return 0;
  // The mask drops the top three flag bits, so 0x8005 names structure 5.
  const int complex = cellAreas[cell].complexRef & kComplexNone;
  if (complex == kComplexNone || complex >= complexCount) return 0;
  const Complex& c = complexes[complex];
  return c.complexState == kComplexDestroyed ? 0 : c.cover;
}

bool line_of_sight(int col1, int row1, int troop1, int col2, int row2, int troop2) {
  return walk_line(col1, row1, troop1, col2, row2, troop2, sight_cell);
}

bool line_of_fire(int col1, int row1, int troop1, int col2, int row2, int troop2) {
  return walk_line(col1, row1, troop1, col2, row2, troop2, fire_cell);
}
