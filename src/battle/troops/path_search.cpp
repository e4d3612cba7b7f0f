#include "battle/troops/path_search.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/shared_flags.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/path_trace.h"
#include "battle/troops/path_work_maps.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_tables.h"

uint8_t figureSearchStamp = 0;

namespace {

constexpr int kCellBits = 18;  // entry bits 0..17: cell index
constexpr uint32_t kCellMask = (1u << kCellBits) - 1;
constexpr int kFlagsShift = 24;  // bits 24..31: the mover's figureFlags on that cell
constexpr int kCrowdLimit = 3;
constexpr int kMaxMoverFigure = 3999;
constexpr int kAirStepCost = 3;  // an airborne or upper-level step costs at least this

// The trace buffer, used only under pathSearchLock.
uint8_t traceDirs[kTraceCapacity];

bool on_map(int col, int row) { return col >= 0 && col < mapWidth && row >= 0 && row < mapHeight; }

bool battle_stopping() { return plat::flags_test(controlFlags, CF_STOP_BATTLE) && gameMode.load() == GM_BATTLE; }

FigureMotion* motion_of(int figure) {
  return figure > 0 && figure < kFigureSlots && figures[figure] ? figureMotions[figure] : nullptr;
}

// Members of the troop other than `member` that head for (col, row) (only those before `member`)
// or stand on it with no path of their own.
int crowding(const Troop& t, int member, int col, int row) {
  int count = 0;
  const int n = troop_figure_count(t);
  for (int i = 0; i < n; ++i) {
    if (i == member) continue;
    const int f = troop_member(t, i);
    const FigureMotion* m = motion_of(f);
    if (!m) continue;
    if (m->pathStatus != kPathNone) {
      if (i < member && m->targetCol == col && m->targetRow == row) ++count;
    } else if (figures[f]->col == col && figures[f]->row == row) {
      ++count;
    }
  }
  return count;
}

// Moves a crowded target once: to the leader's cell or path target, spread per member for the
// figure search. False when the moved target is crowded too.
bool uncrowd_target(const Troop& t, PathSearch& s) {
  if (crowding(t, s.member, s.toCol, s.toRow) < kCrowdLimit) return true;
  const int leader = troop_member(t, 0);
  const FigureMotion* lm = motion_of(leader);
  if (!lm) return false;
  int col = figures[leader]->col, row = figures[leader]->row;
  if (lm->pathStatus != kPathNone) {
    col = lm->targetCol;
    row = lm->targetRow;
  }
  if (!s.troopSearch) {
    int half = troop_figure_count(t) / 2;
    if (half < 1) half = 1;
    col += s.member % half;
    row += s.member / half;
  }
  s.toCol = col;
  s.toRow = row;
  return crowding(t, s.member, col, row) < kCrowdLimit;
}

// Without PATH_IGNORE_TARGET: a target held by a figure of another troop in its first slot, or by
// one that stands or is about to arrive in any slot, is refused.
bool target_taken(int troop, int target) {
  const MapCell& cell = mapCells[target];
  for (int s = 0; s < kCellFigureSlots; ++s) {
    const int f = cell.figureSlots[s];
    const FigureMotion* m = motion_of(f);
    if (!m || figures[f]->troop == troop) continue;
    if (s == 0) return true;
    if (m->pathStatus == kPathNone || m->pathStatus - m->pathStep < 5) return true;
  }
  return false;
}

bool work_maps_ready() {
  return mapCells && pathDistanceMap && pathBackDirs && pathVisitMap && workMapCells == mapCellCount &&
         mapCellCount > 0 && mapCellCount <= static_cast<int>(kCellMask) + 1 && mapWidth > 0 &&
         mapWidth * mapHeight == mapCellCount;
}

// Cell index to row by a multiplication: exact for cell indexes below 2^18 and any width up to
// that (the error term stays below 2^36).
struct RowOf {
  uint64_t factor;
  explicit RowOf(int width) : factor(((uint64_t{1} << 40) + static_cast<uint64_t>(width) - 1) / width) {}
  int operator()(int cell) const { return static_cast<int>((static_cast<uint64_t>(cell) * factor) >> 40); }
};

// The hex distance from cells of the map to one cell (even rows stand half a cell to the right),
// by the cells' axial coordinates.
class HexDistanceTo {
 public:
  HexDistanceTo(int col, int row) : q_(axial(col, row)), r_(row) {}
  int operator()(int col, int row) const {
    const int dq = q_ - axial(col, row), dr = r_ - row;
    return static_cast<int>(static_cast<unsigned>(std::abs(dq) + std::abs(dr) + std::abs(dq + dr)) >> 1);
  }

 private:
  // Rows of the map are never negative.
  static int axial(int col, int row) { return col - static_cast<int>(static_cast<unsigned>(row + (row & 1)) >> 1); }
  int q_, r_;
};

// The cheapest step a search can meet on the current map, per terrain row: the lowest row cost of
// any terrain on the map, and never above the 3 an airborne or upper-level step costs. Figures on
// a cell and fire only add to a step, and a blocking figure of the troop search costs 6. Worked
// out when the map changes; a cheaper step met in a search (new terrain laid since) lowers it.
struct CheapestStep {
  const MapCell* cells = nullptr;
  int count = 0;
  int rowMin[4] = {};
};
CheapestStep cheapest;

int cheapest_step(int row) {
  if (cheapest.cells != mapCells || cheapest.count != mapCellCount) {
    cheapest.cells = mapCells;
    cheapest.count = mapCellCount;
    for (int r = 0; r < 4; ++r) cheapest.rowMin[r] = kAirStepCost;
    for (int c = 0; c < mapCellCount; ++c)
      for (int r = 0; r < 4; ++r)
        cheapest.rowMin[r] = std::min(cheapest.rowMin[r], terrain_cost(r, mapCells[c].terrain));
    for (int& m : cheapest.rowMin) m = std::max(m, 0);
  }
  return cheapest.rowMin[row];
}

// The open entries of a search: a fixed pool of kFrontierEntries entries, filed in 64 buckets by
// their estimate (budget spent plus the cheapest step times the hex distance left) modulo 64; a
// step raises the estimate by at most its cost plus one cheapest step, which stays below 64.
// Each bucket is a stack, so among equal estimates the entry reached last, the one furthest
// along, is expanded first.
constexpr int kBuckets = 64;
struct OpenEntries {
  uint32_t entry[kFrontierEntries];   // cell | the mover's flags on that cell << 24
  uint16_t budget[kFrontierEntries];  // the cell's budget when filed; an entry whose cell has
                                      // been reached cheaper since is dropped when it comes up
  int32_t next[kFrontierEntries];
  int32_t head[kBuckets];
  int32_t free;   // entries given back, chained through `next`
  int32_t fresh;  // entries from here on were never used in this search
  int used;
  void clear() {
    for (int32_t& h : head) h = -1;
    free = -1;
    fresh = 0;
    used = 0;
  }
  bool push(int estimate, uint32_t e, uint16_t b) {
    int32_t i;
    if (free >= 0) {
      i = free;
      free = next[i];
    } else if (fresh < kFrontierEntries) {
      i = fresh++;
    } else {
      return false;
    }
    entry[i] = e;
    budget[i] = b;
    next[i] = head[estimate & (kBuckets - 1)];
    head[estimate & (kBuckets - 1)] = i;
    ++used;
    return true;
  }
  // The top entry of the bucket of `estimate`, or -1; the entry stays valid until the next push.
  int32_t pop(int estimate) {
    const int32_t i = head[estimate & (kBuckets - 1)];
    if (i < 0) return -1;
    head[estimate & (kBuckets - 1)] = next[i];
    next[i] = free;
    free = i;
    --used;
    return i;
  }
};
OpenEntries openEntries;

// The flood's statistics, counted in locals and added to the shared counters once a flood ends
// (the counters are shared by every thread's searches; a flood touches them twice, not at every
// neighbour).
struct StatTally {
  int32_t neighbourTests = 0;
  int32_t stepCosts = 0;
  StatTally() = default;
  StatTally(const StatTally&) = delete;
  StatTally& operator=(const StatTally&) = delete;
  ~StatTally() {
    add(pathStatNeighbourTests, neighbourTests);
    add(pathStatStepCosts, stepCosts);
  }
  static void add(std::atomic<int32_t>& counter, int32_t n) {
    if (n) counter.store(counter.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
  }
};

// pathBackDirs of a cell reached by a step in direction k: the bit of the direction back.
constexpr uint8_t kBackBits[6] = {1u << 3, 1u << 4, 1u << 5, 1u << 0, 1u << 1, 1u << 2};

// The search proper: the cheapest route first, steered by the hex distance to the target (an
// estimate that never overrates the budget still needed, so the route found costs no more than
// any other). Cells are reached and improved by the budget rules of the flood: a cell carries the
// budget left on it and the direction back to where it was reached from. 1 when the target was
// taken from the open entries, 0 when they ran out or overflowed or the battle is being stopped.
// Built once for each kind of search, so that the loop carries no test of the kind.
template <bool TroopSearch>
int flood(const PathSearch& s) {
  int delta[2][6];
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < 6; ++k) delta[p][k] = hexNeighbours[p][k].dy * mapWidth + hexNeighbours[p][k].dx;

  Figure& mover = *figures[s.figure];
  const Troop& troop = *troops[s.troop];
  const RowOf row_of(mapWidth);
  uint8_t* const stamps = s.stamps;
  // The work maps in locals: the stores into them would otherwise have the globals read again.
  uint16_t* const distance = pathDistanceMap;
  uint8_t* const backDirs = pathBackDirs;
  const MapCell* const cells = mapCells;
  const uint8_t stamp = s.stamp;
  const int costRow = (TroopSearch ? 1 : 0) + (troop.owner == 0 ? 0 : 2);
  const int unit = cheapest_step(costRow);
  const cost_rules::FigureCostContext costs = cost_rules::figure_cost_context(troop, s.troop);
  const HexDistanceTo distance_to_target(s.toCol, s.toRow);
  const auto left_to_go = [&](int col, int row) { return unit * distance_to_target(col, row); };

  StatTally tally;
  openEntries.clear();
  int estimate = left_to_go(s.fromCol, s.fromRow);
  openEntries.push(estimate, static_cast<uint32_t>(s.start) | static_cast<uint32_t>(s.ownFlags) << kFlagsShift,
                   kPathBudget);
  if (battle_stopping()) return 0;
  int expanded = 0;
  while (openEntries.used > 0) {
    int32_t top = openEntries.pop(estimate);
    for (int tries = 1; top < 0 && tries < kBuckets; ++tries) top = openEntries.pop(++estimate);
    if (top < 0) return 0;
    const uint32_t entry = openEntries.entry[top];
    const int cell = static_cast<int>(entry & kCellMask);
    const int budget = openEntries.budget[top];
    if (distance[cell] != budget) continue;  // reached cheaper since it was filed
    if (cell == s.target) return 1;
    if ((++expanded & 255) == 0 && battle_stopping()) return 0;
    const uint8_t flags = static_cast<uint8_t>(entry >> kFlagsShift);
    mover.figureFlags = flags;
    const int row = row_of(cell);
    const int col = cell - row * mapWidth;
    const int here = left_to_go(col, row);
    const bool inside = col > 0 && col < mapWidth - 1 && row > 0 && row < mapHeight - 1;
    const HexStep* const steps = hexNeighbours[row & 1];
    const int* const deltas = delta[row & 1];
    for (int k = 0; k < 6; ++k) {
      if (!inside && !on_map(col + steps[k].dx, row + steps[k].dy)) continue;
      ++tally.neighbourTests;
      const int n = cell + deltas[k];
      const bool reached = stamps[n] == stamp;
      // A cell already reached with at least this budget stays as it is whatever the step costs
      // (costs are never negative), so its cost need not be asked.
      if (reached && budget <= distance[n] && (TroopSearch || distance[n] != 0)) continue;
      int c;
      if constexpr (TroopSearch) {
        c = path_step_cost(n, cell, s.troop, s.figure);
      } else {
        ++tally.stepCosts;
        c = cost_rules::figure_cost(costs, n, cell, flags);
      }
      if (c > kFigureCostLimit || c > budget) continue;
      if (TroopSearch && !troop_footprint_can_step(s.troop, cell, col, row, k)) continue;
      const int left = budget - c;
      if (reached) {
        if (TroopSearch ? left <= distance[n] : (distance[n] != 0 && left <= distance[n])) continue;
      }
      // Terrain laid since the cheapest step was worked out: later searches count with it.
      if (c < unit) cheapest.rowMin[costRow] = c;
      // A figure search reaches a cell left with no budget again at no budget; it is filed only the
      // first time, so that steps of no cost between such cells cannot go round for ever.
      const bool filed = !reached || left > distance[n];
      stamps[n] = stamp;
      distance[n] = static_cast<uint16_t>(left);
      backDirs[n] = kBackBits[k];
      uint8_t nextFlags = flags;
      if (!TroopSearch && cells[n].terrain == TERRAIN_RAMP) nextFlags ^= FF_UPPER_LEVEL;
      if (!filed) continue;
      const int rise = std::max(0, c + left_to_go(col + steps[k].dx, row + steps[k].dy) - here);
      if (!openEntries.push(estimate + rise, static_cast<uint32_t>(n) | static_cast<uint32_t>(nextFlags) << kFlagsShift,
                            static_cast<uint16_t>(left)))
        return 0;
    }
  }
  return 0;
}

// A figure search can only end at its target through a step onto it from a neighbour: when no
// neighbour lets the mover step onto the target, on the ground or on the upper level (the only
// flags a flood entry can carry are the mover's own and those with the level flipped by a ramp),
// the flood would run out of cells without reaching it. The answer is 0 then, found without the
// flood, which for such a target covers every cell the mover can reach.
bool target_closed_to_figure(const PathSearch& s) {
  const Troop& troop = *troops[s.troop];
  const int col = s.toCol, row = s.toRow;
  for (int k = 0; k < 6; ++k) {
    const int fromCol = col + hexNeighbours[row & 1][k].dx, fromRow = row + hexNeighbours[row & 1][k].dy;
    if (!on_map(fromCol, fromRow)) continue;
    const int from = fromRow * mapWidth + fromCol;
    for (const int flags : {static_cast<int>(s.ownFlags), s.ownFlags ^ FF_UPPER_LEVEL})
      if (figure_step_cost(s.target, from, troop, s.troop, flags) <= kFigureCostLimit) return false;
  }
  return true;
}

// Holds the lock for one search; on leaving puts back the mover's flags and, for a figure search
// that used a stamp, moves the stamp on.
class SearchScope {
 public:
  SearchScope() {
    count_stat(pathStatSearches);
    pathSearchLock.Enter();
  }
  ~SearchScope() {
    if (restoreFlags_) figures[figure_]->figureFlags = flags_;
    if (advanceStamp_) ++figureSearchStamp;
    pathSearchLock.Leave();
  }
  SearchScope(const SearchScope&) = delete;
  SearchScope& operator=(const SearchScope&) = delete;
  void keep_flags(int figure) {
    figure_ = figure;
    flags_ = figures[figure]->figureFlags;
    restoreFlags_ = true;
  }
  void advance_stamp() { advanceStamp_ = true; }

 private:
  int figure_ = 0;
  uint8_t flags_ = 0;
  bool restoreFlags_ = false;
  bool advanceStamp_ = false;
};

int search(PathSearch& s) {
  SearchScope scope;
  const Troop* t = s.troop >= 0 && s.troop < kTroopSlots ? troops[s.troop] : nullptr;
  if (!t || s.member < 0 || s.member >= kMaxTroopFigures) return 0;
  if (s.troopSearch && !troopPaths[s.troop]) return 0;
  if (!uncrowd_target(*t, s)) return 0;
  s.figure = troop_member(*t, s.member);
  if (s.figure < 1 || s.figure > kMaxMoverFigure || !figures[s.figure] || !figureMotions[s.figure]) return 0;
  FigureMotion& motion = *figureMotions[s.figure];
  if (s.fromCol == s.toCol && s.fromRow == s.toRow) {
    motion.pathStatus = kPathNone;
    return 1;
  }
  if (!work_maps_ready() || !on_map(s.fromCol, s.fromRow) || !on_map(s.toCol, s.toRow)) return 0;
  s.start = s.fromRow * mapWidth + s.fromCol;
  s.target = s.toRow * mapWidth + s.toCol;
  if (!(s.flags & PATH_IGNORE_TARGET) && target_taken(s.troop, s.target)) return 0;

  if (s.troopSearch) {
    s.stamps = pathVisitMap + mapCellCount;
    std::memset(s.stamps, 0, static_cast<size_t>(mapCellCount));
    s.stamp = 1;
  } else {
    s.stamps = pathVisitMap;
    if (figureSearchStamp == 0) {
      std::memset(s.stamps, 0, static_cast<size_t>(mapCellCount));
      figureSearchStamp = 1;
    }
    s.stamp = figureSearchStamp;
    scope.advance_stamp();
  }
  scope.keep_flags(s.figure);
  s.ownFlags = figures[s.figure]->figureFlags;
  pathDistanceMap[s.start] = kPathBudget;
  s.stamps[s.start] = s.stamp;

  // Route marking leaves the flood's marks in pathBackDirs for the caller to read, so it floods.
  if (!s.troopSearch && !(s.flags & PATH_MARK_ROUTE) && target_closed_to_figure(s)) return 0;
  if (!(s.troopSearch ? flood<true>(s) : flood<false>(s))) return 0;
  const int count = trace_route(s, traceDirs, kTraceCapacity);
  if (count < 0) return -1;
  if (s.flags & PATH_MARK_ROUTE) return 1;
  if (s.troopSearch)
    write_troop_path(s, traceDirs, count);
  else
    write_figure_path(s, traceDirs, count);
  return 1;
}

}  // namespace

int find_troop_path(int fromCol, int fromRow, int toCol, int toRow, int troop, int flags) {
  PathSearch s{};
  s.troop = troop;
  s.member = 0;
  s.troopSearch = true;
  s.fromCol = fromCol;
  s.fromRow = fromRow;
  s.toCol = toCol;
  s.toRow = toRow;
  s.flags = flags;
  return search(s);
}

int find_figure_path(int fromCol, int fromRow, int toCol, int toRow, int troop, int member, int flags) {
  PathSearch s{};
  s.troop = troop;
  s.member = member;
  s.troopSearch = false;
  s.fromCol = fromCol;
  s.fromRow = fromRow;
  s.toCol = toCol;
  s.toRow = toRow;
  s.flags = flags;
  return search(s);
}

void reset_path_search() {
  figureSearchStamp = 0;
  cheapest = CheapestStep{};
}
