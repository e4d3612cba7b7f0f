/*
 * Answers visibility questions from the fog maps and the building reference of each map cell,
 * without changing any of them. cell_content_visible joins the fog and roof tests, and
 * figure_visible_in_cell adds the exceptions for figures. ruin_part_visible walks the hex grid
 * outward and classifies each cell it meets through building_at_cell. shore_test stands apart and
 * looks only at terrain.
 */
#include "view/figure_visibility.h"

#include <algorithm>

#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace {

bool on_map(int32_t col, int32_t row) { return col >= 0 && row >= 0 && col < mapWidth && row < mapHeight; }
bool cell_exists(int32_t cell) { return mapCells != nullptr && cell >= 0 && cell < mapCellCount; }

int32_t complex_of(int32_t cell) {
  if (cellAreas == nullptr || !cell_exists(cell)) return kComplexNone;
  // kComplexNone is both the mask and the value for no building, so a reference with all masked
  // bits set means none.
  return cellAreas[cell].complexRef & kComplexNone;
}

// A closed building with an open form hides what stands inside it.
bool under_roof(int32_t cell) {
  const int32_t b = complex_of(cell);
  const Complex* c = b != kComplexNone ? complex_at(b) : nullptr;
  if (c == nullptr || c->complexState == 1 || c->complexState == 4) return false;
  const ObjectDefinition* d = object_definition(c->definition);
  if (d == nullptr || d->parts[1][0].code == kNoBuildingPart) return false;
  // The low 12 bits of the part code are the object graphic, which must lie in 1..levelObjectCount
  // to count as an open form.
  const int32_t graphic = d->parts[1][0].code & 0xFFF;
  return graphic >= 1 && graphic <= levelObjectCount;
}

bool cell_seen(int32_t cell) {
  if ((fogOfWar.load() & FOG_OFF) != 0) return true;
  const uint8_t* map = visibilityMaps[(fogOfWar.load() & FOG_OTHER_SIDES) != 0 ? 1 : 0];
  // With the fog on, a missing map or a cell off the map counts as unseen.
  return map != nullptr && cell_exists(cell) && map[cell] != 0;
}

struct Cell {
  int32_t col, row;
  void step(int dir) {
    // Neighbour offsets depend on the row's parity, so the step is looked up before the row
    // changes.
    const HexStep s = hexNeighbours[row & 1][dir];
    col += s.dx;
    row += s.dy;
  }
};

}  // namespace

bool cell_content_visible(int32_t cell) { return cell_seen(cell) && !under_roof(cell); }

bool figure_visible_in_cell(int32_t figure, int32_t cell) {
  if (figure < 1 || figure >= kFigureSlots || figures[figure] == nullptr) return true;
  const int troop = figures[figure]->troop;
  if (troop >= 0 && troop < kTroopSlots && troops[troop] != nullptr && troops[troop]->controller == 0) return true;
  return cell_content_visible(cell);
}

int32_t building_at_cell(int32_t col, int32_t row, int32_t building) {
  if (!on_map(col, row)) return 0;
  const int32_t b = complex_of(row * mapWidth + col);
  if (b == kComplexNone) return 0;
  if (b == building) return -1;
  const Complex* c = complex_at(b);
  if (c == nullptr) return 0;
  return c->complexState == 4 ? 4 : 1;
}

bool ruin_part_visible(int32_t building, int32_t direction, int32_t, int32_t col, int32_t row) {
  int main = direction, s[2], t[2];
  if (direction >= 0 && direction <= 5) {
    s[0] = (direction + 4) % 6, s[1] = (direction + 5) % 6;
    t[0] = (direction + 2) % 6, t[1] = (direction + 1) % 6;
  } else if (direction == 6) {
    s[0] = s[1] = 5, t[0] = t[1] = 2;
  } else if (direction == 7) {
    s[0] = s[1] = 2, t[0] = t[1] = 7, main = 9;
  } else {
    return false;
  }
  const Cell start{col, row};
  Cell p = start;
  // Walks up to seven cells outward and searches sideways at each distance, by 1 cell each way up
  // to distance 3, 2 at 4 and 5, and 3 at 6 and 7. The first foreign building met decides: a
  // standing one shows the part, a destroyed one hides it.
  for (int i = 0; i <= 7; ++i) {
    if (i > 0) p.step(main);
    // The start cell counts as the building's own without a lookup, so distance 0 cannot fail the
    // score test.
    int32_t r = p.col == start.col && p.row == start.row ? -1 : building_at_cell(p.col, p.row, building);
    if (r > 0) return r == 1;
    int32_t score = r;
    Cell a = p, b = p;
    for (int k = 0; k < std::max(i / 2, 1); ++k) {
      for (auto [walker, dir] : {std::pair<Cell*, int>{&a, s[k % 2]}, {&b, t[k % 2]}}) {
        walker->step(dir);
        r = building_at_cell(walker->col, walker->row, building);
        if (r > 0) return r == 1;
        score += r;
      }
    }
    // Each own cell adds -1, so a score of 0 means the building has ended at this distance and the
    // part stays hidden.
    if (score >= 0) return false;
  }
  return false;
}

bool shore_test(int32_t col, int32_t row, int32_t cell) {
  if (col < 2 || row < 2) return true;
  auto forest = [](int32_t c) { return cell_exists(c) && (mapCells[c].terrain == 6 || mapCells[c].terrain == 7); };
  const int32_t step = hexNeighbourDelta[row & 1][0];
  cell += 2 * step;
  row -= 2;
  if (!forest(cell)) return true;
  // The row is already reduced by 2 here. Starting from row 2 there is no third row to look at, so
  // the forest found above decides alone; otherwise the next cell must be forest too for a false
  // result.
  if (col < 3 || row < 1) return false;
  cell += hexNeighbourDelta[row & 1][0];
  return !forest(cell);
}
