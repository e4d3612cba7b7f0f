// The slots of a formation's members around the leader, file mode and the squeeze, and turning the
// troop as its leader walks (formation_mover.h).
#include <utility>

#include "battle/troops/formation_layout.h"
#include "battle/troops/formation_mover.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/way_finding.h"

namespace {

constexpr int kFreeCost = 24;
constexpr int kTurnRouteSteps = 6;  // a route with fewer steps left keeps the target facing

FigureMotion* motion_of_member(const Troop& t, int m) {
  // The member is checked before its figure number indexes figureMotions; the result can still be
  // null, so callers test it.
  return member_figure(t, m) ? figureMotions[t.figureList[m]] : nullptr;
}

void set_target(FigureMotion& m, HexCell c) {
  m.targetCol = static_cast<int16_t>(c.col);
  m.targetRow = static_cast<int16_t>(c.row);
}

// A slot that no figure may take marks the member's bit; a narrow place there starts the squeeze.
void check_slot(int troop, int figure, HexCell slot, int leaderCell, int member, uint32_t* mask, FigureMotion& lm) {
  const int cell = slot.row * mapWidth + slot.col;
  // The map check comes first so that step_cost is never asked about a cell outside. A cost of 24
  // is still free, 25 is blocked.
  if (cell_on_map(slot.col, slot.row) && step_cost(cell, leaderCell, troop, figure) <= kFreeCost) return;
  *mask |= 1u << member;
  // A slot off the map is marked as blocked but cannot start the squeeze, and once the flag is set
  // no further place is tested.
  if (!(lm.motionFlags & MF_SQUEEZE) && cell_on_map(slot.col, slot.row) &&
      narrow_place(slot.col, slot.row, cell, troop, figure))
    lm.motionFlags = static_cast<int16_t>(lm.motionFlags | MF_SQUEEZE);
}

// The two directions 30 degrees beside x and the two 60 degrees beside it.
bool near_direction(int x, int c) {
  if (x < 0 || x >= kHexDirections) return false;
  // Directions 0 to 5 are the main ones and 6 to 11 lie between them. For x = 0 the near ones are
  // 6, 11, 5 and 1; for x = 8 they are 2, 3, 9 and 7.
  if (x < 6) return c == x + 6 || c == (x + 5) % 6 + 6 || c == (x + 5) % 6 || c == (x + 1) % 6;
  const int main = x - 6;
  return c == main || c == (main + 1) % 6 || c == (main + 1) % 6 + 6 || c == (main + 5) % 6 + 6;
}

bool near_walk(int dir, int facing) { return dir == facing || near_direction(dir, facing); }

bool route_ends_soon(const FigureMotion& m) {
  // Below kPathSearching, pathStatus is the route's length: with 10 steps, step 4 leaves 6 and is
  // too early, step 5 leaves 5 and counts.
  return m.isLeader && m.pathStatus < kPathSearching && m.pathStatus - m.pathStep < kTurnRouteSteps;
}

void take_facing(Troop& t, FigureMotion& m, int facing) {
  // The flag is raised only for a real change, so taking the same facing again does not count as a
  // turn.
  if (t.facing != facing) m.stepFlags |= SF_TURNED;
  t.facing = static_cast<uint8_t>(facing);
}

}  // namespace

// Splits the troop into two files behind the leader. With 8 figures, 1, 2, 3 and 7 form one file,
// and 4, 5 and 6 the other. Meant for members from 1 up; in a troop of two or more, member 0 would
// give -1.
int followed_member(int figureCount, int member) {
  const int half = figureCount / 2;
  if (member == half) return 0;
  if (member == figureCount - 1) return half - 1;
  return member - 1;
}

int update_member_slots(int troop) {
  const Troop* t = troop_at(troop);
  const int n = t ? troop_figure_count(*t) : 0;
  const Figure* lf = t ? member_figure(*t, 0) : nullptr;
  FigureMotion* lm = lf ? figureMotions[t->figureList[0]] : nullptr;
  if (n <= 1 || !lm || !mapCells) return 1;
  // The leader's delay field also holds the blocked-slot bits. They and the squeeze flag are
  // cleared first, so that both describe only this call.
  lm->delay = lm->delay & ~kBlockedSlotMask;
  lm->motionFlags = static_cast<int16_t>(lm->motionFlags & ~MF_SQUEEZE);
  const FigureMotion* m1 = motion_of_member(*t, 1);
  // File mode ends once both the leader and member 1 have arrivals.
  if (lm->arrivals && m1 && m1->arrivals) lm->motionFlags = static_cast<int16_t>(lm->motionFlags & ~MF_FILE);

  if (t->formation == FORM_KOLONNE) {
    for (int i = 1; i < n; ++i) {
      // In a column each member heads for the slot of the one ahead; no slot is tested, and the
      // fixed result 1 is returned.
      FigureMotion* m = motion_of_member(*t, i);
      const FigureMotion* ahead = motion_of_member(*t, i - 1);
      if (m && ahead) set_target(*m, {ahead->slotCol, ahead->slotRow});
    }
    return 1;
  }
  uint32_t mask = 0;
  const HexCell at{lf->col, lf->row};
  if (lm->motionFlags & MF_FILE) {
    const int facing = lf->facing;
    // Turns two main steps, 120 degrees, within the same kind of direction: facing 1 gives 3,
    // facing 8 gives 10.
    const int dir = facing < 6 ? (facing + 2) % 6 : (facing - 4) % 6 + 6;
    const HexCell beside = hex_neighbour(at, dir);
    if (FigureMotion* m = motion_of_member(*t, 1)) set_target(*m, beside);
    check_slot(troop, t->figureList[1], beside, lf->cell, 1, &mask, *lm);
    for (int i = 2; i < n; ++i) {
      FigureMotion* m = motion_of_member(*t, i);
      // Member n / 2 heads the second file and so follows the leader instead of the member before
      // it.
      const FigureMotion* ahead = motion_of_member(*t, i == n / 2 ? 0 : i - 1);
      if (m && ahead) set_target(*m, {ahead->slotCol, ahead->slotRow});
    }
  } else {
    for (int i = 1; i < n; ++i) {
      FigureMotion* m = motion_of_member(*t, i);
      // A member marked as a leader keeps the target it already has.
      if (!m || m->isLeader) continue;
      const HexCell slot = formation_slot(troop, t->formation, t->facing % 6, i, at);
      set_target(*m, slot);
      check_slot(troop, t->figureList[i], slot, lf->cell, i, &mask, *lm);
    }
  }
  if (mask)
    lm->stepFlags &= static_cast<uint8_t>(~SF_TURNED);
  else
    lm->motionFlags = static_cast<int16_t>(lm->motionFlags & ~MF_SQUEEZE);
  lm->delay = lm->delay | mask;
  // A set bit means the slot was not found blocked, the reverse of the mask stored in the leader's
  // delay.
  return static_cast<int>(~mask & kBlockedSlotMask);
}

bool leader_should_turn(int troop, int figure, int d) {
  Troop* t = troop_at(troop);
  FigureMotion* m = figure_at(figure) ? figureMotions[figure] : nullptr;
  if (!t || !m) return false;
  // The upper 16 bits of groupLink name the group's leading troop, so 0x00050000 means troop 5; a
  // link of 0 makes the troop its own leader.
  const int groupLeader = t->groupLink ? static_cast<int>(t->groupLink >> 16 & 0xffff) : troop;
  if (groupLeader != troop) {
    const Troop* gl = troop_at(groupLeader);
    const FigureMotion* glm = gl ? motion_of_member(*gl, 0) : nullptr;
    // Near the end of the route the final facing is taken directly and false is returned, as no
    // turn is left to decide. The group leader's route is asked before the troop's own.
    if (glm && (glm->arrivals || route_ends_soon(*glm))) {
      take_facing(*t, *m, gl->targetFacing);
      return false;
    }
  }
  if (m->arrivals || route_ends_soon(*m)) {
    take_facing(*t, *m, t->targetFacing);
    return false;
  }
  const int c = t->facing;
  if (near_walk(d, c)) return false;
  // Looks up to two steps ahead so that a short bend does not turn the formation. If the next step
  // fits the facing again nothing turns, and if a second one is stored it alone decides.
  if (m->pathStep + 1 < m->pathStatus && m->pathStep + 1 < kFigurePathDirs) {
    if (near_walk(m->pathDirs[m->pathStep + 1], c)) return false;
    if (m->pathStep + 2 < m->pathStatus && m->pathStep + 2 < kFigurePathDirs)
      return !near_walk(m->pathDirs[m->pathStep + 2], c);
  }
  // Without a second step to look at, the final facing decides. For facing 2, targets of 2, 7 and
  // 8 are close enough to stay.
  return t->targetFacing != c && t->targetFacing != c + 6 && t->targetFacing != (c + 5) % 6 + 6;
}

void turn_troop_ranks(int troop, int /*figure*/, int d) {
  Troop* t = troop_at(troop);
  if (!t) return;
  const int n = troop_figure_count(*t);
  // Acts only on a full reversal by a troop of six or more: walking in direction 2 or 8 needs a
  // facing of 5.
  if (n <= 5 || t->facing != (d % 6 + 3) % 6) return;
  auto swap = [t](int a, int b) {
    const uint16_t fa = t->figureList[a], fb = t->figureList[b];
    t->figureList[a] = fb;
    t->figureList[b] = fa;
    for (const int member : {a, b})
      if (FigureMotion* m = motion_of_member(*t, member)) {
        // Both figures now stand for other slots, so their leading, arrivals and old route are
        // dropped.
        m->isLeader = 0;
        m->arrivals = 0;
        m->pathStatus = 1;
      }
  };
  // The order matters because pairs can share a position. With 8 members, 7 and 5 change places,
  // then 4 and 5: the old 7 ends in 4, the old 4 in 5 and the old 5 in 7.
  swap(n - 1, n - 3);
  if (n >= 8) swap(n / 2, n / 2 + 1);
  if (n >= 10) swap(n / 2 - 1, n / 2 + 2);
  if (n >= 12) swap(n / 2 - 2, n / 2 + 3);
}
