/*
 * Raises a circular barrier around a cell in a single call. It first places effect objects along
 * the circle, each holding the offset back to the previous point, and then samples the circle more
 * finely to set barrier terrain on the cells below. The points share one Ring, so objects and
 * terrain follow the same circle.
 */
#include "battle/control/energy_barrier.h"

#include <algorithm>
#include <cmath>

#include "battle/control/effect_geometry.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"

namespace {

constexpr double kPi = 3.1415927;
constexpr double kTwoPi = 6.2831855;
constexpr double kSpacing = 100.0;
constexpr int kLargestRadius = 1000;
constexpr int kTerrainPoints = 1000;

struct RingPoint {
  int x, y;
};

struct Ring {
  int x0, y0;
  double r;
  RingPoint at(int i, int n) const {
    const double angle = 2 * kPi * i / n;
    return {x0 + static_cast<int>(r * std::cos(angle)), y0 + static_cast<int>(r * std::sin(angle))};
  }
};

HexCell cell_of(RingPoint p) {
  const int row = p.y / 34;
  return {(p.x + ((row & 1) ? 21 : 0)) / 42, row};
}

int segments_between(int radius) {
  // Radius 3 gives 100 / 252 and so 7 segments. At radius 1 the ratio would exceed 1, outside the
  // range of asin, so it is capped and gives 2.
  const double half = std::min(1.0, kSpacing / (2.0 * 42.0 * radius));
  return static_cast<int>(kTwoPi / (2.0 * std::asin(half)));
}

}  // namespace

int raise_energy_barrier(int col, int row, int radius) {
  if (radius <= 0) return 0;
  radius = std::min(radius, kLargestRadius);
  const Ring ring{42 * col + ((row & 1) ? 21 : 0), 34 * row, 42.0 * radius};
  int count = 0;
  const int n = segments_between(radius);
  RingPoint previous = ring.at(0, n);
  for (int i = 1; i <= n; ++i) {
    const RingPoint p = ring.at(i, n);
    const HexCell c = cell_of(p);
    if (effect_cell_on_map(c)) {
      const int x = p.x - c.col * 42 + ((c.row & 1) ? 21 : 0);
      const int y = p.y - c.row * 34;
      // Each difference keeps only its low byte: -3 and 5 pack to 253 + 1280 = 1533.
      const int extra = ((previous.x - p.x) & 0xff) + 256 * ((previous.y - p.y) & 0xff);
      create_map_object(kEffectObjectType, 0, x, y, kBarrierGraphic, 0, c.col, c.row, extra);
      ++count;
    }
    // Also done for points off the map, so the next offset still starts from the true neighbour.
    previous = p;
  }
  for (int i = 0; i < kTerrainPoints; ++i) {
    const HexCell c = cell_of(ring.at(i, kTerrainPoints));
    if (!effect_cell_on_map(c)) continue;
    mapCells[c.row * mapWidth + c.col].terrain = kBarrierTerrain;
    // Counts samples, not cells: a cell hit by several points adds several to the result.
    ++count;
  }
  return count;
}
