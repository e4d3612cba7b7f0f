/*
 * Finds the next step of a single figure, or hands the problem to the route queue. find_way keeps
 * the given direction for near goals, probes the map with walk_toward for others and requests a
 * route when the probe fails. detour_step tries a side step, then the cells and footprints of
 * members ahead, and requests a route last. An answer of -1 means there is no step to take now.
 * The trail fields in FigureMotion carry the search from one call to the next.
 */
#include "battle/troops/way_finding.h"

#include <cstdlib>

#include "battle/troops/figure_step.h"
#include "battle/troops/formation_layout.h"
#include "battle/troops/formation_offsets.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/path_queue.h"
#include "battle/troops/terrain_costs.h"

namespace {

constexpr int kProbeCostLimit = 98;
constexpr int kFreeCost = 24;
constexpr int kTrailSecondRingStop = 11;

int cell_of(HexCell c) { return c.row * mapWidth + c.col; }
bool on_map(HexCell c) { return cell_on_map(c.col, c.row); }

// Row-0 terrain cost of a goal; walls are always fit to walk to.
int goal_cost(HexCell c) {
  const int terrain = mapCells[cell_of(c)].terrain;
  return terrain == TERRAIN_WALL ? 0 : terrain_cost(0, terrain);
}

// The last five cells of a probe, the newest included.
struct ProbeMemory {
  HexCell cells[kProbeMemory] = {};
  int count = 0;
  void add(HexCell c) {
    for (int i = kProbeMemory - 1; i > 0; --i) cells[i] = cells[i - 1];
    cells[0] = c;
    if (count < kProbeMemory) ++count;
  }
  bool holds(HexCell c) const {
    for (int i = 0; i < count; ++i)
      if (cells[i] == c) return true;
    return false;
  }
};

// Which of the 12 neighbours of (col, row) the figure may step onto.
void allowed_steps(int troop, int figure, int col, int row, int cell, bool allowed[kHexDirections]) {
  for (int k = 0; k < kHexDirections; ++k) {
    const HexCell n = hex_neighbour({col, row}, k);
    // The map test has to come first, since can_step is given the index of the neighbour cell.
    allowed[k] = on_map(n) && can_step(troop, figure, col, row, cell, k, n.col, n.row, cell_of(n));
  }
}

// The motion record is changed only once the queue has taken the request, so after a refusal the
// figure is not left waiting for a route nobody will compute.
bool request_route(int col, int row, HexCell goal, int troop, int member, FigureMotion& m) {
  if (!pathRequests.Push(col, row, goal.col, goal.row, troop, member)) return false;
  m.pathStatus = kPathRequested;
  m.isLeader = 1;
  return true;
}

// The slot the member ends in: around the leader's target with the troop's target shape.
HexCell final_slot(const Troop& t, int troop, int member) {
  const FigureMotion* lm = figure_at(troop_member(t, 0)) ? figureMotions[troop_member(t, 0)] : nullptr;
  const HexCell base = lm ? HexCell{lm->targetCol, lm->targetRow} : HexCell{0, 0};
  return formation_slot(troop, t.targetFormation, t.targetFacing, member, base);
}

// A footprint of a member ahead next to (col, row): a newer one than the last one followed.
int footstep_search(const Troop& t, int member, const bool allowed[kHexDirections], int col, int row, FigureMotion& m) {
  if (m.trailFollow == 0) {
    // trailFollow holds the index of the followed entry plus one, and 0 means no search has begun.
    // After entry 3 it is 4, so the next search accepts only entries 0 to 3 and cannot fall back
    // to a later index.
    m.trailFollow = kTrailNotStarted;
    m.trailFigure = 0;
  }
  auto match = [&](int j, int k) {
    const FigureMotion* o = figure_at(troop_member(t, j)) ? figureMotions[troop_member(t, j)] : nullptr;
    if (!o || o->trailCount < 1 || o->trailCount > kTrailEntries || !allowed[k]) return false;
    const HexCell n = hex_neighbour({col, row}, k);
    for (int v = 0; v < o->trailCount; ++v) {
      const TrailEntry e = trail_entry(*o, v);
      if (e.col == n.col && e.row == n.row && v < m.trailFollow) {
        m.trailFollow = static_cast<uint8_t>(v + 1);
        m.trailFigure = static_cast<uint8_t>(j);
        return true;
      }
    }
    return false;
  };
  // The six nearest cells are tried against each member ahead in list order, and the first match
  // wins. For member 0 nobody is ahead, so the search finds nothing.
  for (int j = 0; j < member; ++j)
    for (int k = 0; k < 6; ++k)
      if (match(j, k)) return k;
  // The second ring is tried only for the member whose trail is being followed; in a fresh search
  // that is member 0.
  if (m.trailFollow != kTrailSecondRingStop && m.trailFigure < member)
    for (int k = 6; k < kHexDirections; ++k)
      if (match(m.trailFigure, k)) return k;
  return -1;
}

// A neighbour on which a member ahead stands, or that one of them last stepped from.
int step_after_members(const Troop& t, int member, const bool allowed[kHexDirections], int col, int row) {
  // All directions are tested against the cells where members stand before any is tested against
  // the cells they stepped from.
  for (int pass = 0; pass < 2; ++pass)
    for (int k = 0; k < kHexDirections; ++k) {
      if (!allowed[k]) continue;
      const HexCell n = hex_neighbour({col, row}, k);
      for (int j = 0; j < member; ++j) {
        const int figure = troop_member(t, j);
        const Figure* f = figure_at(figure);
        if (!f || !figureMotions[figure]) continue;
        const HexCell at = pass == 0 ? HexCell{f->col, f->row}
                                     : HexCell{figureMotions[figure]->slotCol, figureMotions[figure]->slotRow};
        if (at == n) return k;
      }
    }
  return -1;
}

}  // namespace

// Turns a place in a formation into a map cell by adding a table offset to the base cell. An
// unknown formation falls back to FORM_REIHE2, and a troop size or member number outside the table
// gives the base cell itself.
HexCell formation_slot(int troop, int formationBits, int facing, int member, HexCell base) {
  const Troop* t = troop_at(troop);
  if (!t) return base;
  int kind = formation_kind(formationBits);
  if (kind < 0) kind = formation_kind(FORM_REIHE2);
  const int n = t->figureCount;
  if (n <= 0 || n >= kOffsetCounts || member < 0 || member >= kOffsetMembers) return base;
  // The double modulo brings a negative facing into 0..5 as well: -1 becomes 5.
  const int8_t* offset = formationOffsets[kind][n][((facing % 6) + 6) % 6][member];
  HexCell slot{base.col + offset[0], base.row + offset[1]};
  // The offsets fit an even base row. An odd number of rows away from an odd row the column is one
  // too high: base (10, 5) with offset (1, 1) gives (11, 6), corrected to (10, 6).
  if ((base.row & 1) && (offset[1] & 1)) --slot.col;
  return slot;
}

// Walks an imagined figure toward the goal without moving the real one. The answer is the first
// step of that walk, or -1 when it gets stuck or comes back to a remembered cell. Running out of
// steps is not a failure: the answer stands, and end tells the caller how far the walk came.
int walk_toward(int fromCol, int fromRow, int goalCol, int goalRow, int troop, int figure, int d, HexCell* end) {
  Figure* f = figure_at(figure);
  const HexCell goal{goalCol, goalRow};
  if (!f || !mapCells || !on_map(goal) || goal_cost(goal) >= 25) return -1;
  const uint8_t flags = f->figureFlags;
  HexCell p{fromCol, fromRow};
  ProbeMemory memory;
  memory.add(p);
  int first = d % 6;
  int answer = first;
  for (int step = 0; step < kProbeSteps && !(p == goal); ++step) {
    // The first step honours the caller's direction; later ones head straight for the goal from
    // wherever the walk stands.
    const int e = step == 0 ? d % 6 : hex_direction(p.col, p.row, goal.col, goal.row);
    int taken = -1;
    bool revisit = false;
    // Tries straight on, then one turn to each side. With e = 1 the order is 1, 2, 0, and the
    // wider turns below add 5, 4 and 3. Meeting a remembered cell here ends the probe, because the
    // walk has begun to circle.
    for (const int turn : {0, 1, 5}) {
      const int k = (e + turn) % 6;
      const HexCell c = hex_neighbour(p, k);
      if (memory.holds(c)) {
        taken = k;
        revisit = true;
        break;
      }
      if (on_map(c) && step_cost(cell_of(c), cell_of(p), troop, figure) <= kProbeCostLimit) {
        taken = k;
        break;
      }
    }
    for (int turn = 4; taken < 0 && turn >= 1; --turn) {
      const int k = (e + turn) % 6;
      const HexCell c = hex_neighbour(p, k);
      if (on_map(c) && !memory.holds(c) && step_cost(cell_of(c), cell_of(p), troop, figure) <= kProbeCostLimit)
        taken = k;
    }
    if (taken < 0 || revisit) {
      answer = -1;
      break;
    }
    if (step == 0) answer = taken;
    p = hex_neighbour(p, taken);
    memory.add(p);
    // The level is flipped on the real figure, because step_cost is given the figure itself. Each
    // way out of this loop must therefore reach the restore below; a return from inside would
    // leave the figure on the wrong level.
    if (mapCells[cell_of(p)].terrain == TERRAIN_RAMP && !(flags & FF_FLYING_HIGH)) f->figureFlags ^= FF_UPPER_LEVEL;
  }
  f->figureFlags = flags;
  if (end) *end = p;
  return answer;
}

// Answers a direction to step in, or -1 once a route has been requested. An unusable goal, a near
// one or a refused request all give back d unchanged.
int find_way(int goalCol, int goalRow, int troop, int figure, int d, int /*leaderFigure*/, int member) {
  const Figure* f = figure_at(figure);
  FigureMotion* m = f ? figureMotions[figure] : nullptr;
  const HexCell goal{goalCol, goalRow};
  if (!m || !mapCells || !on_map(goal) || goal_cost(goal) > kProbeCostLimit) return d;
  // This is a plain sum of column and row differences, cheaper than cell_distance but not the true
  // hex distance.
  const int distance = std::abs(goalCol - f->col) + std::abs(goalRow - f->row);
  if (distance < kProbeNear) return d;
  HexCell end{f->col, f->row};
  const int k = walk_toward(f->col, f->row, goalCol, goalRow, troop, figure, d, &end);
  // A far goal takes the probe only when it ended nearer the goal than where it began.
  const bool nearer = distance < kProbeFar || cell_distance(end.col, end.row, goalCol, goalRow) <
                                                  cell_distance(f->col, f->row, goalCol, goalRow);
  if (k >= 0 && nearer) return k;
  return request_route(f->col, f->row, goal, troop, member, *m) ? -1 : d;
}

// A place is narrow when a blocked neighbour has another blocked cell behind it, either straight
// on or at one of two cells beside that one. Cells off the map count as blocked, so the map's edge
// can make a place narrow too.
bool narrow_place(int col, int row, int /*cell*/, int troop, int figure) {
  auto blocked = [&](HexCell c) { return !on_map(c) || step_cost(cell_of(c), -1, troop, figure) > kFreeCost; };
  for (int i = 0; i < 6; ++i) {
    const HexCell n = hex_neighbour({col, row}, i);
    if (!blocked(n)) continue;
    const HexCell beyond = hex_neighbour(n, i);
    if (blocked(beyond) || blocked(hex_neighbour(beyond, (i + 5) % 6)) || blocked(hex_neighbour(beyond, (i + 2) % 6)))
      return true;
  }
  return false;
}

int detour_step(int troop, int figure, int member, int col, int row, int cell, int d) {
  const Troop* t = troop_at(troop);
  FigureMotion* m = figure_at(figure) ? figureMotions[figure] : nullptr;
  if (!t || !m || !mapCells) return -1;
  bool allowed[kHexDirections];
  allowed_steps(troop, figure, col, row, cell, allowed);

  if (!(m->stepFlags & 0x10) && !narrow_place(col, row, cell, troop, figure)) {
    // Tries one turn to each side of d: for d = 0 that is 1, then 5.
    for (const int k : {(d % 6 + 1) % 6, (d % 6 + 5) % 6}) {
      const HexCell n = hex_neighbour({col, row}, k);
      if (on_map(n) && step_cost(cell_of(n), cell, troop, figure) <= kSideStepCost) {
        // Ends the trail being followed, so the next detour begins with the members' cells again.
        m->trailFollow = 0;
        return k;
      }
    }
  }
  // A follower looks for newer footprints first; a search that finds none starts over from the
  // members' cells, and a fresh search that finds none asks for a route.
  for (int pass = 0; pass < 2; ++pass) {
    if (m->trailFollow == 0) {
      const int k = step_after_members(*t, member, allowed, col, row);
      if (k >= 0) return k;
    }
    const int k = footstep_search(*t, member, allowed, col, row, *m);
    if (k >= 0) return k;
    // kTrailNotStarted still standing means a fresh search found nothing, and another pass would
    // only repeat it. Any other value was an old trail that ran out, so it is cleared and the
    // second pass starts afresh.
    if (m->trailFollow == kTrailNotStarted) break;
    m->trailFollow = 0;
    m->trailFigure = 0;
  }
  // The result is not needed: whether or not the queue takes the request, there is no step to make
  // now.
  request_route(col, row, final_slot(*t, troop, member), troop, member, *m);
  return -1;
}
