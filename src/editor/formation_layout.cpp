/*
 * Gives a troop's figures their cell offsets and facings, either from a formation or by turning
 * the offsets they already have. The layout takes fixed tables for some formations and computes
 * rows for others; the turn converts offsets to plane coordinates on the hexagon grid, rotates
 * them and rounds back to cells. Both reach the figures through the troop's list and write into
 * the caller's figure records, and the turn builds on whatever offsets it finds there.
 */
#include "editor/formation_layout.h"

#include <cmath>
#include <iterator>

namespace {

// Offset from the anchor cell plus a facing; columns can be negative, hence the signed type.
struct Place {
  int8_t col, row, facing;
};

constexpr Place kHordeTable[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0},  {2, 0, 0}, {2, 1, 0}, {3, 1, 0},  {1, 2, 0},
                                 {0, 2, 0}, {2, 2, 0}, {-1, 0, 0}, {3, 0, 0}, {1, 0, 0}, {0, -1, 0}, {3, -1, 0}};
constexpr Place kKeilTable[] = {{0, 0, 0}, {0, 1, 0},  {1, 1, 0}, {0, 2, 0},  {-1, 2, 0},
                                {1, 2, 0}, {0, 3, 0},  {1, 3, 0}, {-1, 3, 0}, {2, 3, 0},
                                {0, 4, 0}, {-1, 4, 0}, {1, 4, 0}, {-2, 4, 0}, {2, 4, 0}};

// The rows run around the ring, so facings climb with the index. The row for 7 adds a figure in
// the middle, at column 1, row 1, with facing 0.
constexpr Place kKarree6[] = {{0, 0, 5}, {1, 0, 0}, {2, 1, 1}, {1, 2, 2}, {0, 2, 3}, {0, 1, 4}};
constexpr Place kKarree7[] = {{0, 0, 5}, {1, 0, 0}, {2, 1, 1}, {1, 2, 2}, {0, 2, 3}, {0, 1, 4}, {1, 1, 0}};
constexpr Place kKarree8[] = {{0, 0, 5}, {1, 0, 0}, {2, 0, 1}, {3, 1, 2}, {2, 2, 2}, {1, 2, 3}, {0, 2, 4}, {0, 1, 5}};
constexpr Place kKarree9[] = {{0, 0, 5}, {1, 0, 0}, {2, 0, 0}, {3, 1, 1}, {2, 2, 2},
                              {2, 3, 3}, {1, 3, 4}, {0, 2, 4}, {0, 1, 5}};
constexpr Place kKarree10[] = {{0, 0, 5}, {1, 0, 0}, {2, 0, 1}, {3, 1, 1},  {2, 2, 2},
                               {2, 3, 3}, {1, 3, 3}, {0, 3, 4}, {-1, 2, 4}, {0, 1, 5}};
constexpr Place kKarree12[] = {{0, 0, 5}, {1, 0, 0}, {2, 0, 0}, {3, 1, 1}, {3, 2, 1},  {3, 3, 2},
                               {2, 4, 2}, {1, 4, 3}, {0, 4, 3}, {0, 3, 4}, {-1, 2, 4}, {0, 1, 5}};

// The KARREE row of a troop size, null when the size has none.
const Place* karree_row(int size) {
  switch (size) {
    case 6: return kKarree6;
    case 7: return kKarree7;
    case 8: return kKarree8;
    case 9: return kKarree9;
    case 10: return kKarree10;
    case 12: return kKarree12;
    default: return nullptr;
  }
}

template <size_t N>
Place table_place(const Place (&table)[N], int i) {
  return i < static_cast<int>(N) ? table[i] : Place{0, 0, 0};
}

// The place of figure i of `count` in the formation; false when the formation keeps the offsets.
bool formation_place(int32_t formation, int i, int count, Place& place) {
  switch (formation) {
    case kHorde: place = table_place(kHordeTable, i); return true;
    case kKeil: place = table_place(kKeilTable, i); return true;
    // karree_row gives null for sizes without a ring; layout_formation turns those away before it
    // asks for a place.
    case kKarree: place = karree_row(count)[i]; return true;
    case kReihe1:
    case kReihe2:
    case kReihe3: {
      const int rows = formation == kReihe1 ? 1 : formation == kReihe2 ? 2 : 3;
      // The division drops the remainder, so leftover figures start a further row: 7 figures in
      // REIHE3 have width 2, and figure 6 lands in row 3, the fourth. The minimum of 1 prevents a
      // division by zero when there are fewer figures than rows.
      const int w = count / rows > 0 ? count / rows : 1;
      place = Place{static_cast<int8_t>(i % w), static_cast<int8_t>(i / w), 0};
      return true;
    }
    case kPlaenkel: {
      const int w = count / 2 > 0 ? count / 2 : 1;
      const int line = i / w;
      place = Place{static_cast<int8_t>(2 * (i % w) + (line % 2)), static_cast<int8_t>(2 * line), 0};
      return true;
    }
    default: return false;
  }
}

// The figure of list entry i, null when the entry lies outside `figures`.
Figure* member(const Troop& troop, std::span<Figure> figures, int i) {
  const int index = troop_member(troop, i);
  return index >= 0 && static_cast<size_t>(index) < figures.size() ? &figures[index] : nullptr;
}

// Truncates toward zero, then moves one toward the value when the rest is 0.8 or more.
int32_t round_offset(double value) {
  auto v = static_cast<int32_t>(value);
  // 1.85 becomes 2, 1.5 stays 1 and -0.9 becomes -1. The step also catches results that floating
  // point leaves just under a whole number.
  if (std::fabs(value - v) >= 0.8) v += value > v ? 1 : -1;
  return v;
}

// Reducing the steps first keeps the sum small, and adding 6 lifts a negative remainder: facing 1
// turned by -8 gives 1 - 2 = -1, then 5.
int turn_facing(int facing, int32_t steps) { return static_cast<int>(((facing + steps % 6) % 6 + 6) % 6); }

}  // namespace

void layout_formation(Troop& troop, std::span<Figure> figures, int32_t formation) {
  const int count = troop_figure_count(troop);
  if (count <= 1) {
    if (Figure* f = member(troop, figures, 0)) f->facing = 0;
    return;
  }
  // This test comes before the loop, so an unfitting size leaves figures and recorded formation
  // untouched.
  if (formation == kKarree && karree_row(count) == nullptr) return;
  for (int i = 0; i < count; ++i) {
    Figure* f = member(troop, figures, i);
    Place place;
    // A skipped figure still uses up its number, so the figures after it keep their places and a
    // gap remains.
    if (f == nullptr || f->classLetter == kUnusedFigure || !formation_place(formation, i, count, place)) continue;
    f->col = place.col;
    f->row = place.row;
    f->facing = static_cast<uint8_t>(place.facing);
  }
  troop.formation = static_cast<uint8_t>(formation);
}

void rotate_formation(Troop& troop, std::span<Figure> figures, int32_t steps) {
  constexpr double kRowPitch = 48.0;
  // The width of a hexagon of circumradius 32, about 55.43; the row pitch of 48 is one and a half
  // times the radius.
  const double columnPitch = 2.0 * 32.0 * std::sin(1.04719755);
  const double angle = steps * 60 * 3.14159265 / 180;
  const double c = std::cos(angle), s = std::sin(angle);
  const int count = troop_figure_count(troop);
  int32_t cols[kMaxTroopFigures], rows[kMaxTroopFigures];
  for (int i = 0; i < count; ++i) {
    const Figure* f = member(troop, figures, i);
    if (f == nullptr) continue;
    const double y = f->row * kRowPitch;
    // Odd rows lie half a column to the left. Testing for != 0 also covers negative odd rows,
    // whose remainder is -1.
    const double x = f->col * columnPitch - (f->row % 2 != 0 ? columnPitch / 2 : 0.0);
    const double x2 = x * c - y * s, y2 = y * c + x * s;
    rows[i] = round_offset(y2 / kRowPitch);
    // The row must be rounded first, because its parity decides whether the half column is added
    // back. Column 1, row 0 turned by one step gives x2 = 27.71 and y2 = 48, thus row 1, and
    // (27.71 + 27.71) / 55.43 gives column 1.
    cols[i] = round_offset((x2 + (rows[i] % 2 != 0 ? columnPitch / 2 : 0.0)) / columnPitch);
  }
  for (int i = 0; i < count; ++i) {
    Figure* f = member(troop, figures, i);
    // The same entries are skipped as in the first loop, so their unset cols and rows are not
    // read.
    if (f == nullptr) continue;
    f->col = static_cast<int16_t>(cols[i]);
    f->row = static_cast<int16_t>(rows[i]);
    f->facing = static_cast<uint8_t>(turn_facing(f->facing, steps));
  }
  troop.facing = static_cast<uint8_t>(turn_facing(troop.facing, steps));
}
