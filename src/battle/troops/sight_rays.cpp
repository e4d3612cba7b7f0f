#include "battle/troops/sight_rays.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/play_area.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/terrain_costs.h"

namespace {

constexpr int kGroundLineLimit = 160;  // 1/16 units: a line this high sees over everything
constexpr int kForestCells = 3;        // the third forest cell on a ray ends it

int sign(int v) { return (v > 0) - (v < 0); }

// a / i truncated toward zero, by a multiplication for the step counts of a ray (the ground ray
// divides at nearly every cell it sees). Exact: with m = ceil(2^40 / i) the error |a| * (m * i -
// 2^40) stays below 2^24 for |a| below 2^14 and i below 1024.
constexpr int kReciprocals = 1024;
constexpr int kReciprocalRange = 1 << 14;
constexpr std::array<uint64_t, kReciprocals> kReciprocalTable = [] {
  std::array<uint64_t, kReciprocals> r{};
  for (int d = 1; d < kReciprocals; ++d) r[d] = ((uint64_t{1} << 40) + d - 1) / d;
  return r;
}();

// The same for 0 < i < 1024 and |a| < 2^14 only.
int reciprocal_divide(int a, int i) {
  const int q = static_cast<int>((static_cast<uint64_t>(std::abs(a)) * kReciprocalTable[i]) >> 40);
  return a < 0 ? -q : q;
}

int divide(int a, int i) {
  if (i <= 0 || i >= kReciprocals || a <= -kReciprocalRange || a >= kReciprocalRange) return a / i;
  return reciprocal_divide(a, i);
}

// Walks the cells from (col, row) toward (endCol, endRow). Before each step `step(i)` may end the
// ray; each cell the step enters is handed to `cell(col, row, i)`, which ends the ray by answering
// false. A row move toward higher columns into an even row, or toward lower columns into an odd
// row, tests the cell straight below or above first and then takes the column move. True when the
// end cell was reached.
template <class Step, class Cell>
bool walk_ray(int col, int row, int endCol, int endRow, Step&& step, Cell&& cell) {
  const SightArea area = sight_area();
  const int dx = std::abs(endCol - col), dy = std::abs(endRow - row);
  const int sx = sign(endCol - col), sy = sign(endRow - row);
  const int n = std::max(dx, dy);
  if (n == 0) return false;
  int error = n / 2;
  auto enter = [&](int c, int r, int i) { return area.contains(c, r) && cell(c, r, i); };
  for (int i = 1; i <= n; ++i) {
    if (!step(i)) return false;
    if (error < dx) {
      error += dy;
      if (error < dx) {
        col += sx;
      } else {
        error -= dx;
        row += sy;
        const bool twoCells = (sx > 0 && !(row & 1)) || (sx < 0 && (row & 1));
        if (twoCells && !enter(col, row, i)) return false;
        col += sx;
      }
    } else {
      row += sy;
      error -= dx;
    }
    if (!enter(col, row, i)) return false;
  }
  return col == endCol && row == endRow;
}

int index_of(int col, int row) { return row * mapWidth + col; }
int terrain_at(int col, int row) { return mapCells[index_of(col, row)].terrain; }
int elevation_at(int col, int row) { return mapCells[index_of(col, row)].elevation; }
bool lit(int col, int row) { return cellAreas && (cellAreas[index_of(col, row)].areaBits & kLitBits) != 0; }
bool is_cave(int kind) { return kind == TERRAIN_CAVE || kind == TERRAIN_CAVE_HARD; }
bool on_map(int col, int row) { return col >= 0 && col < mapWidth && row >= 0 && row < mapHeight; }
bool wall_at(int col, int row) { return on_map(col, row) && terrain_at(col, row) == TERRAIN_WALL; }

// A ground ray that runs along a wall stops where another wall stands beside it on the viewer's
// side: left or right of a ray that runs more in rows, above or below one that runs more in columns.
bool wall_beside(int col, int row, int dx, int dy, int sx, int sy) {
  if (dy > dx) return (sx >= 0 && wall_at(col - 1, row)) || (sx <= 0 && wall_at(col + 1, row));
  return (sy >= 0 && wall_at(col, row - 1)) || (sy <= 0 && wall_at(col, row + 1));
}

// What the low, high and cave rays share: the line from the eye height to the end height in
// 1/256 units and the viewer's standing.
struct StraightLine {
  int line;
  int rise;
  bool onWall;
  bool inCave;
  StraightLine(int eyeCol, int eyeRow, int eyeHeight, int endCol, int endRow, int endHeight) {
    const int n = std::max(std::abs(endCol - eyeCol), std::abs(endRow - eyeRow));
    line = eyeHeight * 256;
    rise = n ? (endHeight - eyeHeight) * 256 / n : 0;
    const int own = on_map(eyeCol, eyeRow) ? terrain_at(eyeCol, eyeRow) : -1;
    onWall = own == TERRAIN_WALL;
    inCave = is_cave(own);
  }
  bool advance(int) {
    line += rise;
    return true;
  }
  // At or below the ground: the ray sees this cell and ends.
  bool meets_ground(int col, int row) const { return line / 256 <= elevation_at(col, row); }
};

}  // namespace

SightArea sight_area() {
  SightArea a{std::max(0, playArea[PA_FIRST_COL].load()), std::max(0, playArea[PA_FIRST_ROW].load()),
              std::min(mapWidth - 1, playArea[PA_LAST_COL].load()),
              std::min(mapHeight - 1, playArea[PA_LAST_ROW].load())};
  return a;
}

namespace {

// How the ground ray treats a terrain kind: ordinary ground is tested against the line of sight
// only, a forest counts down before that, the other kinds end the ray or make it follow a wall.
enum GroundClass : uint8_t { kOpenGround, kForestGround, kOtherGround };
constexpr std::array<uint8_t, 256> kGroundClass = [] {
  std::array<uint8_t, 256> c{};
  for (int kind : {TERRAIN_FOREST, TERRAIN_FOREST_NOGO}) c[static_cast<uint8_t>(kind)] = kForestGround;
  for (int kind : {TERRAIN_SOLID_WALL, TERRAIN_CAVE, TERRAIN_CAVE_HARD, TERRAIN_WALL})
    c[static_cast<uint8_t>(kind)] = kOtherGround;
  return c;
}();

// A cell's terrain and elevation bytes in one value: two cells of equal keys are of one terrain kind
// and one height. kNoKey is no cell's.
constexpr uint32_t kNoKey = 0x10000;
uint32_t ground_key(const MapCell& cell) {
  uint16_t key;
  std::memcpy(&key, &cell.terrain, sizeof key);
  return key;
}

// Where a ground ray's walk stands: the cell index, the error term and the row parity.
struct RayWalk {
  int index, error, parity;
};

// The steps of a level run from step i on, in a loop of their own that keeps the walk in
// registers: each step whose cells are all open ground of the run's key is marked and taken. The
// first step with a cell of another key is left to the ray's own loop. The step's number, or n + 1.
//
// The walk is walk_ray's without a branch on the error term (whether a step moves a second
// coordinate follows no pattern the branch predictor learns): a ray that runs more in columns moves
// a column every step and a row when the error reaches dx; one that runs more in rows moves a row
// every step (dy > dx: an error raised by dy always reaches dx) and a column when the error was
// below dx. The cell a step enters first is its last one unless the step is a two-cell one, so
// each step tests and marks two cells, the same one twice for most steps.
template <bool ColumnMajor>
int walk_level_run(RayWalk& walk, int i, int n, int dx, int dy, int sx, int rowStep, int twoCellParity, uint32_t runKey,
                   const MapCell* cells, uint8_t* map) {
  int index = walk.index, error = walk.error, parity = walk.parity;
  for (; i <= n; ++i) {
    bool second;  // the other coordinate moves too
    int e;
    if constexpr (ColumnMajor) {
      e = error + dy;
      second = e >= dx;
      e = second ? e - dx : e;
    } else {
      second = error < dx;
      e = second ? error + dy - dx : error - dx;
    }
    const int rowMove = ColumnMajor ? second : 1;
    const int p = parity ^ rowMove;
    const int mid = index + (rowMove ? rowStep : 0);
    const int at = mid + (ColumnMajor || second ? sx : 0);
    const int first = second && p == twoCellParity ? mid : at;
    if (((ground_key(cells[first]) ^ runKey) | (ground_key(cells[at]) ^ runKey)) != 0) break;  // one branch for both
    map[first] = kSeen;
    map[at] = kSeen;
    index = at;
    error = e;
    parity = p;
  }
  walk = RayWalk{index, error, parity};
  return i;
}

// The ground ray: the line of sight in 1/16 units climbs by `slope` each step. A cell at or above
// the line is seen and, unless it just touches it, lifts the line to its ground and the slope to
// the one from the eye (step i: a slope of (ground - eye) / i truncated).
//
// Lifted to a ground G no higher than the eye, the slope is G's own and never positive, so the
// next cell on the same ground lies at or above the line, lifts it to G again and gives the slope
// for its own step: on level ground every cell is seen and the line stays at G. Such a run keeps
// only G; the slope, that of the run's last cell, is worked out when the run ends at a cell of
// another height or kind.
//
// The walk is walk_ray's, by cell index. `Inside` when the eye and end cells both lie in the sight
// area: a ray stays within the rectangle of its two ends (its column moves are all toward the end
// and number dx, its row moves likewise), so no cell needs the area test then, and the reciprocal
// division needs no range test (steps and heights stay within its range).
template <bool Inside>
bool walk_ground(int col, int row, int endCol, int endRow, int eyeHeight, uint8_t* map) {
  const SightArea area = sight_area();
  const MapCell* const cells = mapCells;
  const int width = mapWidth;
  const int dx = std::abs(endCol - col), dy = std::abs(endRow - row);
  const int sx = sign(endCol - col), sy = sign(endRow - row);
  const int n = std::max(dx, dy);
  const int rowStep = sy * width;
  const int eye16 = eyeHeight * 16;
  // A row move into a row of this parity enters the cell below or above first (walk_ray).
  const int twoCellParity = sx > 0 ? 0 : sx < 0 ? 1 : -1;
  int line = eye16;
  int slope = (-16 - eyeHeight) * 16;  // steep enough that the first cell is always seen
  int forest = kForestCells;
  bool followingWall = false;
  bool level = false;  // in a run on level ground: line == ground * 16, slope not yet worked out
  int8_t ground = 0;   // the run's ground
  // The key of an open cell of the run's ground met in the run: the cells of the run's loop.
  uint32_t runKey = kNoKey;
  const auto slope_of = [&](int height16, int i) {
    return Inside ? reciprocal_divide(height16 - eye16, i) : divide(height16 - eye16, i);
  };

  // False when the ray ends at this cell (after marking it when it is seen). `second`: the second
  // cell of a two-cell step.
  const auto visit = [&](int index, int i, bool second) {
    const MapCell& here = cells[index];
    const int kind = here.terrain;
    const uint8_t cls = kGroundClass[static_cast<uint8_t>(kind)];
    if (level) {
      if (cls != kOtherGround && here.elevation == ground) {
        map[index] = kSeen;
        if (cls == kOpenGround) runKey = ground_key(here);
        return cls != kForestGround || --forest != 0;
      }
      // The run ends: the line as the step-by-step climb would have it now. The run's last cell
      // was the first cell of this step or one of the step before.
      level = false;
      slope = slope_of(ground * 16, second ? i : i - 1);
      line = second ? ground * 16 : ground * 16 + slope;
    }
    if (followingWall) {
      if (kind != TERRAIN_WALL && kind != TERRAIN_GATE) return false;
      map[index] = kSeen;
      const int r = index / width;
      return !wall_beside(index - r * width, r, dx, dy, sx, sy);
    }
    if (cls == kOtherGround) {
      map[index] = kSeen;
      if (kind != TERRAIN_WALL) return false;
      followingWall = true;
      const int r = index / width;
      return !wall_beside(index - r * width, r, dx, dy, sx, sy);
    }
    if (cls == kForestGround && --forest == 0) {
      map[index] = kSeen;
      return false;
    }
    const int height16 = here.elevation * 16;
    if (height16 >= line - 8) {
      map[index] = kSeen;
      if (height16 != line - 8) {
        line = height16;
        if (height16 <= eye16 && height16 <= kGroundLineLimit) {
          level = true;
          ground = here.elevation;
          runKey = cls == kOpenGround ? ground_key(here) : kNoKey;
        } else {
          slope = slope_of(height16, i);
        }
      }
    }
    return true;
  };

  int index = row * width + col;
  int parity = row & 1;
  int error = n / 2;
  for (int i = 1; i <= n; ++i) {
    if constexpr (Inside) {
      if (level) {
        RayWalk walk{index, error, parity};
        i = dx >= dy ? walk_level_run<true>(walk, i, n, dx, dy, sx, rowStep, twoCellParity, runKey, cells, map)
                     : walk_level_run<false>(walk, i, n, dx, dy, sx, rowStep, twoCellParity, runKey, cells, map);
        index = walk.index;
        error = walk.error;
        parity = walk.parity;
        if (i > n) break;
      }
    }
    // In a level run the line stays at its ground, which lies below the limit.
    if (!level) {
      line += slope;
      if (line > kGroundLineLimit) return false;
    }
    bool second = false;
    if (error < dx) {
      error += dy;
      if (error >= dx) {
        error -= dx;
        index += rowStep;
        parity ^= 1;
        if constexpr (!Inside) row += sy;
        if (parity == twoCellParity) {
          if (!Inside && !area.contains(col, row)) return false;
          if (!visit(index, i, false)) return false;
          second = true;
        }
      }
      index += sx;
      if constexpr (!Inside) col += sx;
    } else {
      index += rowStep;
      parity ^= 1;
      if constexpr (!Inside) row += sy;
      error -= dx;
    }
    if (!Inside && !area.contains(col, row)) return false;
    if (!visit(index, i, second)) return false;
  }
  return index == endRow * width + endCol;
}

}  // namespace

bool trace_ground_sight(int eyeCol, int eyeRow, int eyeHeight, int endCol, int endRow, uint8_t* map, int) {
  if (!map || !mapCells) return false;
  const int dx = std::abs(endCol - eyeCol), dy = std::abs(endRow - eyeRow);
  if (std::max(dx, dy) == 0) return false;
  const SightArea area = sight_area();
  const bool inside = area.contains(eyeCol, eyeRow) && area.contains(endCol, endRow) &&
                      std::max(dx, dy) < kReciprocals && std::abs(eyeHeight * 16) < kReciprocalRange - 128 * 16;
  return inside ? walk_ground<true>(eyeCol, eyeRow, endCol, endRow, eyeHeight, map)
                : walk_ground<false>(eyeCol, eyeRow, endCol, endRow, eyeHeight, map);
}

bool trace_low_sight(int eyeCol, int eyeRow, int eyeHeight, int endCol, int endRow, int endHeight, uint8_t* map, int) {
  if (!map || !mapCells) return false;
  StraightLine s(eyeCol, eyeRow, eyeHeight, endCol, endRow, endHeight);
  int forest = kForestCells;
  auto cell = [&](int col, int row, int) {
    const int kind = terrain_at(col, row);
    uint8_t& mark = map[index_of(col, row)];
    mark = kSeen;  // every cell this ray reaches is seen; only whether it goes on differs
    if (kind == TERRAIN_SOLID_WALL || (kind == TERRAIN_WALL && !s.onWall)) return false;
    if (kind == TERRAIN_FOREST && --forest == 0) return false;
    if (kind == TERRAIN_CAVE_HARD && s.inCave) return false;
    return !s.meets_ground(col, row);
  };
  return walk_ray(
      eyeCol, eyeRow, endCol, endRow, [&](int i) { return s.advance(i); }, cell);
}

bool trace_high_sight(int eyeCol, int eyeRow, int eyeHeight, int endCol, int endRow, int endHeight, uint8_t* map, int) {
  if (!map || !mapCells) return false;
  StraightLine s(eyeCol, eyeRow, eyeHeight, endCol, endRow, endHeight);
  auto cell = [&](int col, int row, int) {
    const int kind = terrain_at(col, row);
    uint8_t& mark = map[index_of(col, row)];
    if (kind == TERRAIN_FOREST || kind == TERRAIN_FOREST_NOGO) return true;
    if (kind == TERRAIN_WALL) {
      if (s.onWall) return true;
      if (s.meets_ground(col, row)) mark = kSeen;
      return false;
    }
    mark = kSeen;
    if (kind == TERRAIN_SOLID_WALL || (kind == TERRAIN_CAVE_HARD && s.inCave)) return false;
    return !s.meets_ground(col, row);
  };
  return walk_ray(
      eyeCol, eyeRow, endCol, endRow, [&](int i) { return s.advance(i); }, cell);
}

bool trace_cave_sight(int eyeCol, int eyeRow, int eyeHeight, int endCol, int endRow, int endHeight, uint8_t* map, int,
                      int range) {
  if (!map || !mapCells) return false;
  StraightLine s(eyeCol, eyeRow, eyeHeight, endCol, endRow, endHeight);
  if (on_map(eyeCol, eyeRow) && terrain_at(eyeCol, eyeRow) == TERRAIN_CAVE_NOGO) s.inCave = true;
  int forest = kForestCells;
  bool inSolidWall = false;
  auto cell = [&](int col, int row, int) {
    const int kind = terrain_at(col, row);
    uint8_t& mark = map[index_of(col, row)];
    const bool isLit = lit(col, row);
    const bool seen = --range >= 0 || isLit;  // past the range only lit cells are seen
    // Lit cells inside solid rock are seen through it; the first other cell ends the ray.
    if (kind == TERRAIN_SOLID_WALL) {
      if (isLit) mark = kSeen;
      inSolidWall = true;
      return true;
    }
    if (inSolidWall) return false;
    if (seen) mark = kSeen;
    if (kind == TERRAIN_WALL && !s.onWall) return false;
    if (kind == TERRAIN_FOREST && --forest == 0) return false;
    if (kind == TERRAIN_CAVE_HARD && s.inCave) return false;
    if (s.inCave && kind != TERRAIN_CAVE && kind != TERRAIN_CAVE_HARD && kind != TERRAIN_CAVE_NOGO) return false;
    return !s.meets_ground(col, row);
  };
  return walk_ray(
      eyeCol, eyeRow, endCol, endRow, [&](int i) { return s.advance(i); }, cell);
}

void mark_cell_ring(int cell, uint8_t* map, int row) {
  if (!map || mapWidth <= 0 || cell < 0 || cell >= mapCellCount) return;
  const int col = cell - row * mapWidth;
  map[cell] = kSeen;
  for (int k = 0; k < 6; ++k) {
    const int c = col + hexNeighbours[row & 1][k].dx, r = row + hexNeighbours[row & 1][k].dy;
    if (on_map(c, r)) map[index_of(c, r)] = kSeen;
  }
}
