/*
 * Computes where the figures of a troop stand and turns such places around a centre. A requested
 * code first goes through effective_formation, and formation_member_place then reads the offset
 * from a table or derives it from the member number. Turning is separate: rotate_troop applies the
 * fixed-point rotate_around_leader to the figures in the shared tables, while rotate_cell works in
 * floating point on a grid of its own and rounds differently, so the two are not interchangeable.
 */
#include "battle/troops/formation_layout.h"

#include <cmath>
#include <cstdint>

#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

namespace {

struct Entry {
  signed char x, y, f;
};

// All tables share this length, so the one bound check in `from` covers them. Entries not written
// out are zero, which means the leader's own cell.
constexpr int kTableEntries = 20;
constexpr Entry kHorde[kTableEntries] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0},  {2, 1, 0}, {2, 0, 0},
                                         {3, 1, 0}, {1, 2, 0}, {0, 2, 0},  {2, 2, 0}, {-1, 0, 0},
                                         {3, 0, 0}, {1, 0, 0}, {0, -1, 0}, {3, -1, 0}};
constexpr Entry kKeil[kTableEntries] = {{0, 0, 0}, {0, 1, 0},  {1, 1, 0}, {0, 2, 0},  {-1, 2, 0},
                                        {1, 2, 0}, {0, 3, 0},  {1, 3, 0}, {-1, 3, 0}, {2, 3, 0},
                                        {0, 4, 0}, {-1, 4, 0}, {1, 4, 0}, {-2, 4, 0}, {2, 4, 0}};
constexpr Entry kKarree7[kTableEntries] = {{0, 0, 5}, {1, 0, 0}, {2, 1, 1}, {1, 2, 2}, {0, 2, 3}, {0, 1, 4}, {1, 1, 0}};
constexpr Entry kKarree10[kTableEntries] = {{0, 0, 5}, {1, 0, 0}, {2, 0, 1}, {3, 1, 2}, {2, 2, 2},
                                            {1, 2, 3}, {0, 2, 4}, {0, 1, 5}, {1, 1, 0}, {2, 1, 3}};
constexpr Entry kKarree12[kTableEntries] = {{0, 0, 5}, {1, 0, 0}, {2, 0, 0}, {3, 1, 1}, {2, 2, 2}, {2, 3, 3},
                                            {1, 3, 4}, {0, 2, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 3}, {1, 2, 0}};
constexpr Entry kKarree20[kTableEntries] = {
    {0, 0, 4},  {1, 0, 3}, {2, 0, 2}, {3, 1, 2}, {3, 2, 2}, {3, 3, 1}, {2, 4, 1}, {1, 4, 0}, {0, 4, 0}, {0, 3, 5},
    {-1, 2, 5}, {0, 1, 4}, {1, 2, 0}, {1, 1, 4}, {1, 2, 2}, {2, 2, 1}, {2, 3, 1}, {1, 3, 5}, {0, 2, 4}};

// Picks the smallest table whose troop size covers n, so six figures use the first six entries of
// the table for seven.
const Entry* karree_table(int n) {
  if (n < kSmallestKarree) return nullptr;
  if (n <= 7) return kKarree7;
  if (n <= 10) return kKarree10;
  if (n <= 12) return kKarree12;
  return kKarree20;
}

MemberPlace from(const Entry* table, int m) {
  if (m < 0 || m >= kTableEntries) return {0, 0, 0};
  return {table[m].x, table[m].y, table[m].f};
}

// Division rounding down, so that cells left of or above column and row 0 round like the others.
int64_t floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

constexpr double kPiRough = 3.1415;
constexpr double kPi = 3.14159265;
constexpr int kFixedOne = 8192;  // turning factors in 13-bit fixed point
constexpr int kHalfCell = kCellPixelWidth / 2;

// Pixel position of a cell's centre line: odd rows lie half a cell left.
int64_t pixel_x(int col, int row) { return int64_t{kCellPixelWidth} * col - ((row & 1) ? kHalfCell : 0); }

}  // namespace

int effective_formation(int code, int n) {
  // Alias 23 gives 2, 25 gives 8 and 29 gives 128. A value with several bits set, such as 6,
  // matches no case below and ends as HORDE.
  if (code >= 23 && code <= 29) code = 2 << (code - 23);
  if (n <= kPairsUpTo) return FORM_PAIRS;
  switch (code) {
    case FORM_KARREE:
    case FORM_KEIL:
    case FORM_REIHE1:
    case FORM_REIHE2:
    case FORM_REIHE3:
    case FORM_PLAENKEL:
    case FORM_KOLONNE: return code;
    default: return FORM_HORDE;
  }
}

int karree_member_facing(int sizeClass, int m) {
  constexpr int kClassSizes[] = {7, 10, 12, kTableEntries};  // the largest troop of each class
  if (sizeClass < 0 || sizeClass >= 4 || m < 0 || m >= kTableEntries) return -1;
  return karree_table(kClassSizes[sizeClass])[m].f;
}

// `*place` is written only on success; a square that is too small leaves it untouched.
bool formation_member_place(int code, int n, int m, MemberPlace* place) {
  MemberPlace p{0, 0, 0};
  switch (code) {
    case FORM_PAIRS: p = {m & 1, m / 2, 0}; break;
    case FORM_KARREE: {
      const Entry* table = karree_table(n);
      if (!table) return false;
      p = from(table, m);
      break;
    }
    case FORM_KEIL: p = from(kKeil, m); break;
    case FORM_REIHE1: p = {m, 0, 0}; break;
    case FORM_REIHE2: {
      // An odd troop has one figure left over, which starts a third rank: with n = 7, h is 3 and
      // member 6 stands at (0, 2).
      const int h = n / 2;
      p = m < h ? MemberPlace{m, 0, 0} : m < 2 * h ? MemberPlace{m - h, 1, 0} : MemberPlace{m - 2 * h, 2, 0};
      break;
    }
    case FORM_REIHE3: {
      const int t = n / 3;
      // Figures beyond three full ranks share rank 3, as do all when n < 3 makes t zero. With n =
      // 5, t is 1 and member 4 is capped to rank 3, column 4 - 3 * 1 = 1.
      const int rank = t > 0 ? (m / t < 3 ? m / t : 3) : 3;
      p = {m - rank * t, rank, 0};
      break;
    }
    case FORM_PLAENKEL: {
      // At least 1, since w is a divisor. Figures stand two cells apart and odd ranks shift by
      // one: with n = 8, w is 4 and member 5 stands at (3, 2).
      const int w = n / 2 > 1 ? n / 2 : 1;
      p = {(m % w) * 2 + ((m / w) & 1), (m / w) * 2, 0};
      break;
    }
    case FORM_KOLONNE: p = {0, m, 0}; break;
    default: p = from(kHorde, m); break;
  }
  *place = p;
  return true;
}

// Turning (11, 10) around (10, 10) by 60 degrees gives c = 4096, s = 7094, dx = 42 and dy = 0.
// That makes x = 21 and y = 36, so the new row is 393 / 34 = 11 and the column 483 / 42 = 11.
void rotate_around_leader(int leaderCol, int leaderRow, int degrees, int* col, int* row) {
  const double angle = degrees * kPiRough / 180;
  const int64_t c = static_cast<int64_t>(std::cos(angle) * kFixedOne);
  const int64_t s = static_cast<int64_t>(std::sin(angle) * kFixedOne);
  const int64_t lx = pixel_x(leaderCol, leaderRow);
  const int64_t ly = int64_t{kRowPixelHeight} * leaderRow;
  const int64_t dx = pixel_x(*col, *row) - lx;
  const int64_t dy = int64_t{kRowPixelHeight} * *row - ly;

  // Fixed point with 13 fraction bits; rows are squeezed to the row height on the way. The turned
  // offset is rounded to the nearest cell: truncating it would put a turned neighbour a row off.
  const int64_t x = (dx * c - dy * s) >> 13;
  // 34 / 42 / 6632 is about 1 / 8192.5, so y ends at nearly the same scale as the shift by 13
  // gives x.
  const int64_t y = (dx * s + dy * c) * kRowPixelHeight / kCellPixelWidth / 6632;
  // The row has to be known before the column, because its parity decides the half-cell shift.
  const int64_t newRow = floor_div(y + ly + kRowPixelHeight / 2, kRowPixelHeight);
  *row = static_cast<int>(newRow);
  *col = static_cast<int>(floor_div(x + lx + ((newRow & 1) ? kHalfCell : 0) + kHalfCell, kCellPixelWidth));
}

void rotate_troop(int troop, int degrees) {
  if (troop < 0 || troop >= kTroopSlots || !troops[troop]) return;
  const Troop& t = *troops[troop];
  const int leader = troop_member(t, 0);
  if (leader <= 0 || leader >= kFigureSlots || !figures[leader]) return;
  const int lc = figures[leader]->col, lr = figures[leader]->row;
  for (int i = 1; i < troop_figure_count(t); ++i) {
    const int index = troop_member(t, i);
    Figure* f = index > 0 && index < kFigureSlots ? figures[index] : nullptr;
    if (!f) continue;
    int col = f->col, row = f->row;
    rotate_around_leader(lc, lr, degrees, &col, &row);
    f->col = static_cast<int16_t>(col);
    f->row = static_cast<int16_t>(row);
    // A figure turned off the map keeps its previous `cell`, as the formula would give an index
    // outside the map or in another row.
    if (col >= 0 && row >= 0 && col < mapWidth && row < mapHeight) f->cell = row * mapWidth + col;
  }
}

int rotate_cell(int cx, int cy, int* col, int* row, int degrees) {
  constexpr double kUnit = 32;
  constexpr double kRowHeight = 1.5 * kUnit;
  const double halfWidth = kUnit * std::sin(kPi / 3);
  const double width = 2 * halfWidth;
  const auto point_x = [&](int c, int r) { return c * width - ((r & 1) ? halfWidth : 0); };
  // Truncates toward zero and moves one on when the value lies within 0.2 of the next whole number.
  const auto snap = [](double v) {
    // Floating-point error can leave an exact hit just short of a whole number: 0.99999 has to
    // become 1, not 0. This is not rounding to nearest, as 2.5 stays 2.
    const double whole = std::trunc(v);
    const double fraction = v - whole;
    if (fraction >= 0.8) return static_cast<int>(whole) + 1;
    if (fraction <= -0.8) return static_cast<int>(whole) - 1;
    return static_cast<int>(whole);
  };
  const double ox = point_x(cx, cy), oy = cy * kRowHeight;
  const double dx = point_x(*col, *row) - ox, dy = *row * kRowHeight - oy;
  const double angle = degrees * kPi / 180;
  const double x = ox + dx * std::cos(angle) - dy * std::sin(angle);
  const double y = oy + dx * std::sin(angle) + dy * std::cos(angle);
  // Turning (1, 0) around (0, 0) by 60 degrees gives y = 48, so row 1; x is half a width, and the
  // odd row adds the other half, so column 1.
  const int newRow = snap(y / kRowHeight);
  *row = newRow;
  *col = snap((x + ((newRow & 1) ? halfWidth : 0)) / width);
  return 1;
}
