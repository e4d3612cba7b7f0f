#include "battle/troops/path_search.h"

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
constexpr int kWaitShift = 18;  // bits 18..23: waves still to wait
constexpr uint32_t kWaitMask = 0x3f;
constexpr int kFlagsShift = 24;  // bits 24..31: the mover's figureFlags on that cell
constexpr int kCrowdLimit = 3;
constexpr int kMaxMoverFigure = 3999;

// The two frontier lists and the trace buffer, used only under pathSearchLock.
uint32_t frontier[2][kFrontierEntries];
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

// The wave front. 1 when the target was reached, 0 when the frontier ran out or overflowed or the
// battle is being stopped.
int flood(const PathSearch& s) {
  int delta[2][6];
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < 6; ++k) delta[p][k] = hexNeighbours[p][k].dy * mapWidth + hexNeighbours[p][k].dx;

  Figure& mover = *figures[s.figure];
  const Troop& troop = *troops[s.troop];
  const RowOf row_of(mapWidth);
  const uint32_t waitBits = kWaitMask << kWaitShift;
  uint8_t* const stamps = s.stamps;
  const uint8_t stamp = s.stamp;
  uint32_t* cur = frontier[0];
  uint32_t* next = frontier[1];
  int curCount = 1;
  cur[0] = static_cast<uint32_t>(s.start) | static_cast<uint32_t>(s.ownFlags) << kFlagsShift;
  for (;;) {
    if (curCount == 0 || battle_stopping()) return 0;
    int nextCount = 0;
    int i = 0;
    for (;;) {
      // Entries that still wait move on to the next wave one wait lower, a run at a time.
      if (nextCount + (curCount - i) <= kFrontierEntries) {
        while (i < curCount && (cur[i] & waitBits)) next[nextCount++] = cur[i++] - (1u << kWaitShift);
      } else {
        for (; i < curCount && (cur[i] & waitBits); ++i)
          if (nextCount < kFrontierEntries) next[nextCount++] = cur[i] - (1u << kWaitShift);
      }
      if (i == curCount) break;
      const uint32_t entry = cur[i++];
      const int cell = static_cast<int>(entry & kCellMask);
      const uint8_t flags = static_cast<uint8_t>(entry >> kFlagsShift);
      mover.figureFlags = flags;
      const int budget = pathDistanceMap[cell];
      const int row = row_of(cell);
      const int col = cell - row * mapWidth;
      int toward = -1;  // asked for when the first neighbour goes into the next wave
      const bool inside = col > 0 && col < mapWidth - 1 && row > 0 && row < mapHeight - 1;
      for (int k = 0; k < 6; ++k) {
        if (!inside && !on_map(col + hexNeighbours[row & 1][k].dx, row + hexNeighbours[row & 1][k].dy)) continue;
        count_stat(pathStatNeighbourTests);
        const int n = cell + delta[row & 1][k];
        const bool reached = stamps[n] == stamp;
        // A cell already reached with at least this budget stays as it is whatever the step costs
        // (costs are never negative), so its cost need not be asked.
        if (reached && budget <= pathDistanceMap[n] && (s.troopSearch || pathDistanceMap[n] != 0)) continue;
        const int c = s.troopSearch ? path_step_cost(n, cell, s.troop, s.figure)
                                    : figure_step_cost(n, cell, troop, s.troop, flags);
        if (c > kFigureCostLimit || c > budget) continue;
        if (s.troopSearch && !troop_footprint_can_step(s.troop, cell, col, row, k)) continue;
        const int left = budget - c;
        if (reached) {
          if (s.troopSearch ? left <= pathDistanceMap[n] : (pathDistanceMap[n] != 0 && left <= pathDistanceMap[n]))
            continue;
        }
        stamps[n] = stamp;
        pathDistanceMap[n] = static_cast<uint16_t>(left);
        pathBackDirs[n] = static_cast<uint8_t>(1u << ((k + 3) % 6));
        uint8_t nextFlags = flags;
        if (!s.troopSearch && mapCells[n].terrain == TERRAIN_RAMP) nextFlags ^= FF_UPPER_LEVEL;
        if (nextCount == kFrontierEntries) return 0;
        if (toward < 0) toward = hex_direction(col, row, s.toCol, s.toRow);
        const uint32_t wait = static_cast<uint32_t>(c + facingDistance[k][toward]);
        next[nextCount++] =
            static_cast<uint32_t>(n) | wait << kWaitShift | static_cast<uint32_t>(nextFlags) << kFlagsShift;
        if (n == s.target) return 1;
      }
    }
    std::swap(cur, next);
    curCount = nextCount;
  }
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
  if (!flood(s)) return 0;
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

void reset_path_search() { figureSearchStamp = 0; }
