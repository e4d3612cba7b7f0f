#include "battle/troops/hex_geometry.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>

#include "base/int_math.h"

const HexStep hexNeighbours[2][kHexDirections] = {
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 0}, {0, -2}, {2, -1}, {2, 1}, {0, 2}, {-1, 1}, {-1, -1}},
    {{-1, -1}, {0, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -2}, {1, -1}, {1, 1}, {0, 2}, {-2, 1}, {-2, -1}},
};

const HexStep hexPixelSteps[kHexDirections] = {
    {-21, 34}, {21, 34}, {42, 0},   {21, -34}, {-21, -34}, {-42, 0},
    {0, 68},   {63, 34}, {63, -34}, {0, -68},  {-63, -34}, {-63, 34},
};

const int facingDistance[6][6] = {
    {0, 1, 2, 3, 2, 1}, {1, 0, 1, 2, 3, 2}, {2, 1, 0, 1, 2, 3},
    {3, 2, 1, 0, 1, 2}, {2, 3, 2, 1, 0, 1}, {1, 2, 3, 2, 1, 0},
};

int hexNeighbourDelta[2][kHexDirections];

void fill_hex_neighbour_delta(int width) {
  for (int parity = 0; parity < 2; ++parity)
    for (int d = 0; d < kHexDirections; ++d)
      hexNeighbourDelta[parity][d] = hexNeighbours[parity][d].dy * width + hexNeighbours[parity][d].dx;
}

const int* atan_table() {
  // Built once, on first use, by whichever thread comes first.
  static const std::array<int, kAtanTableSize> table = [] {
    std::array<int, kAtanTableSize> t{};
    for (int i = 0; i < kAtanTableSize; ++i) t[i] = static_cast<int>(std::atan((i - 100) / 16.0) * 180.0 / 3.1415);
    return t;
  }();
  return table.data();
}

namespace {

// Angle from the vector (dx, dy), dy positive upwards: 0 east, counter-clockwise. Slopes steeper
// than the table reaches give 90 or 270.
int64_t angle_of(int64_t dx, int64_t dy) {
  if (dy == 0) return dx >= 0 ? 0 : 180;
  if (dx == 0) return dy >= 0 ? 90 : 270;
  const int64_t slot = 16 * dy / dx + 100;
  if (slot < 0 || slot >= kAtanTableSize) return dy >= 0 ? 90 : 270;
  const int64_t base = dx < 0 ? 180 : (dy < 0 ? 360 : 0);
  return atan_table()[slot] + base;
}

int fold_degrees(int64_t a) {
  a %= 360;
  if (a < 0) a += 360;
  return static_cast<int>(a);
}

// Doubled x of a cell: odd rows lie one half-cell unit to the left.
int64_t doubled_x(int col, int row) { return 2 * static_cast<int64_t>(col) - (row & 1); }

}  // namespace

int direction_from_vector(int x1, int y1, int x2, int y2) {
  static const int kBySector[6] = {1, 0, 5, 4, 3, 2};
  const int a = fold_degrees(angle_of(static_cast<int64_t>(x2) - x1, static_cast<int64_t>(y1) - y2));
  return kBySector[a / 60];
}

namespace {

// Neighbour direction of a folded angle `a`; dx is the vector's x (decides the straight up and
// down angles).
int direction_at(int a, int64_t dx) {
  if (a == 90 && dx > 0) return 1;
  if (a == 270 && dx < 0) return 4;
  if (a >= 330 || a < 30) return 2;
  if (a < 90) return 1;
  if (a < 150) return 0;
  if (a < 210) return 5;
  if (a < 270) return 4;
  return 3;
}

// direction_at for a vector with dx and dy both not 0, by the signs of dx and dy and the table
// slot of its slope: [dx < 0][dy < 0][slot]. The path search asks for a direction at every cell
// it expands, so the angle is worked out once per slot here.
using SlotDirections = std::array<std::array<std::array<uint8_t, kAtanTableSize>, 2>, 2>;
const SlotDirections& slot_directions() {
  static const SlotDirections table = [] {
    SlotDirections t{};
    for (int dxNeg = 0; dxNeg < 2; ++dxNeg)
      for (int dyNeg = 0; dyNeg < 2; ++dyNeg)
        for (int slot = 0; slot < kAtanTableSize; ++slot) {
          const int64_t base = dxNeg ? 180 : (dyNeg ? 360 : 0);
          const int a = fold_degrees(atan_table()[slot] + base);
          t[dxNeg][dyNeg][slot] = static_cast<uint8_t>(direction_at(a, dxNeg ? -1 : 1));
        }
    return t;
  }();
  return table;
}

constexpr int64_t kSmallVector = 1 << 24;  // 16 * dy stays within 32 bits

}  // namespace

int hex_direction(int col1, int row1, int col2, int row2) {
  const int64_t dx = doubled_x(col2, row2) - doubled_x(col1, row1);
  const int64_t dy = static_cast<int64_t>(row1) - row2;
  if (dx != 0 && dy != 0 && dx > -kSmallVector && dx < kSmallVector && dy > -kSmallVector && dy < kSmallVector) {
    const int slot = 16 * static_cast<int32_t>(dy) / static_cast<int32_t>(dx) + 100;
    if (slot >= 0 && slot < kAtanTableSize) return slot_directions()[dx < 0][dy < 0][slot];
  }
  return direction_at(fold_degrees(angle_of(dx, dy)), dx);
}

int hex_direction12(int col1, int row1, int col2, int row2) {
  const int64_t x1 = doubled_x(col1, row1);
  const int64_t x2 = doubled_x(col2, row2);
  const int a = fold_degrees(angle_of(x2 - x1, 2 * (static_cast<int64_t>(row1) - row2)));
  // 20-degree bins for the second ring between 40-degree bins for the neighbours.
  struct Bin {
    int upTo;
    int dir;
  };
  static const Bin kBins[] = {{20, 2},   {40, 7},  {80, 1},  {100, 6}, {140, 0}, {160, 11}, {200, 5},
                              {220, 10}, {260, 4}, {280, 9}, {320, 3}, {340, 8}, {360, 2}};
  for (const Bin& b : kBins)
    if (a < b.upTo) return b.dir;
  return 2;
}

int angle_between(int x1, int y1, int x2, int y2) {
  return static_cast<int>(angle_of(static_cast<int64_t>(x2) - x1, static_cast<int64_t>(y1) - y2));
}

int cell_distance(int col1, int row1, int col2, int row2) {
  const int64_t dx = static_cast<int64_t>(col2) - col1;
  const int64_t dy = static_cast<int64_t>(row2) - row1;
  const int64_t sq = dx * dx + dy * dy;
  if (sq > INT_MAX) return integer_sqrt(INT_MAX);
  // The rounded root, as integer_sqrt gives it, from the floating-point root: exact below 2^31,
  // where the floor of the double root is the integer root; it rounds up when sq > r^2 + r.
  const int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(sq)));
  return static_cast<int>(sq > r * r + r ? r + 1 : r);
}
