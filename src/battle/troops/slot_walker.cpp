// One decision of a member that walks toward its slot or follows in file (formation_mover.h).
#include <algorithm>

#include "base/int_math.h"
#include "battle/troops/figure_step.h"
#include "battle/troops/formation_arrival.h"
#include "battle/troops/formation_layout.h"
#include "battle/troops/formation_mover.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/way_finding.h"

namespace {

// file_goal treats a cell with a higher step cost as unfit and falls back to another goal.
constexpr int kFreeCost = 24;
constexpr int kRestarts = 4;  // a decision starts over at most this often

// When figure is the leader, f and lf, and m and lm, name the same records, so a write through one
// shows in the other.
struct Walker {
  int troop;
  Troop& t;
  int figure;
  Figure& f;
  FigureMotion& m;
  int member;
  int leader;
  Figure& lf;
  FigureMotion& lm;
};

FigureMotion* motion_of_member(const Troop& t, int m) {
  return member_figure(t, m) ? figureMotions[t.figureList[m]] : nullptr;
}

bool squeezing(const Walker& w) { return (w.lm.motionFlags & MF_SQUEEZE) != 0; }
bool leader_arrived(const Walker& w) { return w.lm.arrivals != 0; }
HexCell cell_of(const Figure& f) { return {f.col, f.row}; }

int cost_at(const Walker& w, HexCell c) {
  if (!cell_on_map(c.col, c.row)) return kImpassable;
  return step_cost(c.row * mapWidth + c.col, w.lf.cell, w.troop, w.figure);
}

void stand_still(Figure& f) {
  if (f.figureFlags & FF_AIRBORNE) return;
  f.facing = static_cast<uint8_t>(f.facing % 6);
  f.animKind = kAnimStand;
  f.animFrame = 0;
}

// Another living troop leads the troop's battle group: its index, else -1.
int other_group_leader(const Troop& t, int troop) {
  if (t.groupLink == 0 || t.state == B_ATTACK) return -1;
  // The upper 16 bits of groupLink hold the leading troop's index: 0x00050000 gives 5.
  const int gl = static_cast<int>(t.groupLink >> 16 & 0xffff);
  return gl != troop && gl < kRegimentSlots && troops[gl] && troops[gl]->figureCount && member_figure(*troops[gl], 0)
             ? gl
             : -1;
}

// The cell a file member walks to.
HexCell file_goal(Walker& w) {
  const HexCell leaderAt = cell_of(w.lf);
  if (w.member == 1) {
    const int last = w.lm.lastDir;
    const int dir = last < 6 ? (last + 2) % 6 : (last - 4) % 6;
    const HexCell beside = hex_neighbour(leaderAt, dir);
    // Bit 1 of the delay sends the member to the leader's own cell: delays 3 and 2 aim there,
    // while 1 and 0 aim beside it if that cell is cheap enough.
    return cost_at(w, beside) > kFreeCost || (w.lm.delay & 2u) ? leaderAt : beside;
  }
  const int ahead = followed_member(w.t.figureCount, w.member);
  const Figure* af = member_figure(w.t, ahead);
  const FigureMotion* am = af ? figureMotions[w.t.figureList[ahead]] : nullptr;
  if (!am) return cell_of(w.f);
  HexCell goal = cell_of(*af);
  // When the cell of the figure ahead costs too much, the goal becomes a cell from its trail, or
  // its slot while the trail has two entries or fewer.
  if (step_cost(af->cell, -1, w.troop, w.figure) > kFreeCost) {
    if (am->trailCount > 2) {
      const TrailEntry e = trail_entry(*am, 2);
      goal = {e.col, e.row};
    } else {
      goal = {am->slotCol, am->slotRow};
    }
    // A fallback equal to the member's own cell would read as no step to take, so the figure ahead
    // becomes the goal again.
    if (goal == cell_of(w.f)) goal = cell_of(*af);
  }
  w.m.setFollowFigure(static_cast<int16_t>(w.t.figureList[ahead]));
  // keep_pace_in_file compares this cell with the member's and raises the speed while they differ.
  w.m.setFollowCell(goal.row * mapWidth + goal.col);
  return goal;
}

// The delay of a file member ends once the figure ahead has arrived; true to start over.
bool delay_over(Walker& w) {
  if (w.m.delay == 0) return false;
  const FigureMotion* am = motion_of_member(w.t, w.member == 1 ? 0 : followed_member(w.t.figureCount, w.member));
  if (am && am->arrivals) {
    w.m.delay = 0;
    // A restart lets the caller choose again without the delay; while squeezing it may just set
    // the delay anew, so this pass goes on.
    if (!squeezing(w)) return true;
  }
  if (w.member != 1 && leader_arrived(w)) {
    update_member_slots(w.troop);
    if (!squeezing(w)) w.m.delay = 0;
  }
  return false;
}

// Columns are 42 pixels apart, rows 34, and odd rows sit 21 further left. Cells (3,1) and (3,2)
// differ by 21 and 34, the root of 1597, just under 40.
int pixel_distance(HexCell a, HexCell b) {
  const int dx = (a.col * 42 - (a.row & 1) * 21) - (b.col * 42 - (b.row & 1) * 21);
  const int dy = (a.row - b.row) * 34;
  return integer_sqrt(dx * dx + dy * dy);
}

int arrive(Walker& w) {
  if (!leader_arrived(w) || (w.member > 0 && w.m.delay != 0)) return 1;
  if (w.member == 0) {
    w.t.facing = static_cast<uint8_t>(w.t.targetFacing % 6);
    w.t.formation = w.t.targetFormation;
    update_member_slots(w.troop);
  }
  // The cap keeps the count from running past 255; a return to zero would read as not arrived.
  if (w.m.arrivals < 255) ++w.m.arrivals;
  w.m.motionFlags = static_cast<int16_t>(w.m.motionFlags & ~MF_GROUP_TARGET);
  if (w.m.arrivals < kArrivedTicks) return 1;
  pick_up_item(w.troop, w.f.cell);
  w.m.pathStatus = kPathNone;
  stand_still(w.f);
  return 0;
}

void turn_with_leader(Walker& w, int d) {
  if (leader_should_turn(w.troop, w.figure, d)) {
    turn_troop_ranks(w.troop, w.figure, d);
    w.t.facing = static_cast<uint8_t>(d % 6);
    w.m.stepFlags |= SF_TURNED;
  } else {
    w.m.stepFlags &= static_cast<uint8_t>(~SF_TURNED);
  }
  update_member_slots(w.troop);
}

int step_toward(Walker& w, HexCell goal, int d) {
  w.m.stepFlags &= static_cast<uint8_t>(~SF_STEPPED);
  const HexCell from = cell_of(w.f);
  HexCell n = hex_neighbour(from, d);
  const bool onMap = cell_on_map(n.col, n.row);
  const bool wall = onMap && mapCells[n.row * mapWidth + n.col].terrain == TERRAIN_WALL;
  const bool upper = (w.f.figureFlags & FF_UPPER_LEVEL) != 0;
  // The direct step is kept only if it ends on the goal and wall and level agree: a ground figure
  // before a wall cell, or one on the upper level before a cell without wall, needs find_way.
  if (!onMap || !(n == goal) || wall != upper) {
    d = find_way(goal.col, goal.row, w.troop, w.figure, d, w.leader, w.member);
    if (d < 0) return 1;
    n = hex_neighbour(from, d);
  }
  const bool free = cell_on_map(n.col, n.row) && can_step(w.troop, w.figure, from.col, from.row, w.f.cell, d, n.col,
                                                          n.row, n.row * mapWidth + n.col);
  if (free)
    w.m.stepFlags &= static_cast<uint8_t>(~SF_BLOCKED);
  else
    w.m.stepFlags |= SF_BLOCKED;
  if (!free) {
    d = detour_step(w.troop, w.figure, w.member, from.col, from.row, w.f.cell, d);
    if (d < 0) return 0;
    n = hex_neighbour(from, d);
  } else {
    w.m.trailFollow = 0;
  }
  if (!try_step(w.figure, d, w.troop)) {
    w.m.waitTicks = kBlockedWait;
    return 1;
  }
  w.m.motionFlags = static_cast<int16_t>(w.m.motionFlags & ~MF_CATCH_UP);
  if (w.member > 0 && (w.lm.motionFlags & MF_CATCH_UP)) w.m.speed = w.lm.speed;
  if (!(n == goal) && !squeezing(w)) {
    w.m.motionFlags = static_cast<int16_t>(w.m.motionFlags | MF_CATCH_UP);
    const int pixels = pixel_distance(n, goal);
    // Multiplying before dividing keeps the fraction: at one and a half times kCatchUpPixels, cap
    // permitting, speed 60 becomes 90.
    if (pixels > kCatchUpPixels)
      w.m.speed = static_cast<int16_t>(w.m.speed * std::min(pixels, kCatchUpMaxPixels) / kCatchUpPixels);
  }
  if (w.member == 0) turn_with_leader(w, d);
  return 2;
}

}  // namespace

// Returns 2 after a step, 1 while the figure waits or counts its arrival, and 0 when it has
// settled, finds no detour or lacks a needed record.
int step_figure_toward_slot(int troop, int figure, int member) {
  Troop* t = troop_at(troop);
  Figure* f = figure_at(figure);
  FigureMotion* m = f ? figureMotions[figure] : nullptr;
  const int leader = t ? troop_member(*t, 0) : 0;
  Figure* lf = figure_at(leader);
  FigureMotion* lm = lf ? figureMotions[leader] : nullptr;
  if (!t || !m || !lm || !mapCells) return 0;
  Walker w{troop, *t, figure, *f, *m, member, leader, *lf, *lm};
  m->motionFlags = static_cast<int16_t>(m->motionFlags & ~MF_GROUP_TARGET);

  // Each restart follows a delay that has just reached 0, so the next pass can pick a formation
  // slot instead of a file goal.
  for (int pass = 0; pass < kRestarts; ++pass) {
    const int gl = other_group_leader(*t, troop);
    HexCell goal = cell_of(*f);
    if (member == 0 && gl < 0) {
      goal = {m->targetCol, m->targetRow};
      if (goal == cell_of(*f)) {
        // Setting the leader's arrivals here is what lets the other members count their own in
        // arrive.
        m->arrivals = 1;
        m->pathStatus = kPathNone;
        t->facing = static_cast<uint8_t>(t->targetFacing % 6);
        pick_up_item(troop, f->cell);
        return 1;
      }
    } else if (gl >= 0) {
      const Troop& g = *troops[gl];
      const Figure& gf = *member_figure(g, 0);
      const FigureMotion* gm = figureMotions[g.figureList[0]];
      const bool arrived = gm && gm->arrivals;
      int col = 0, row = 0, facing = 0;
      // While the group leader walks, the slot lies relative to its current cell and facing; once
      // it has arrived, its target cell and target facing are used, and the slot is stored as this
      // figure's own target.
      if (!arrived) {
        group_member_slot(gf.col, gf.row, troop, member, g.facing, &col, &row, &facing);
      } else {
        m->motionFlags = static_cast<int16_t>(m->motionFlags | MF_GROUP_TARGET);
        group_member_slot(gm->targetCol, gm->targetRow, troop, member, g.targetFacing, &col, &row, &facing);
        m->targetCol = static_cast<int16_t>(col);
        m->targetRow = static_cast<int16_t>(row);
      }
      goal = {col, row};
      if (goal == cell_of(*f)) {
        if (arrived && m->arrivals < 255) ++m->arrivals;
        t->facing = static_cast<uint8_t>(g.targetFacing % 6);
        if (m->arrivals < kArrivedTicks) return 1;
        m->pathStatus = kPathNone;
        stand_still(*f);
        return 0;
      }
    } else {
      const bool fileMode = t->formation == FORM_KOLONNE || (lm->motionFlags & MF_FILE) || m->delay != 0;
      bool inFile = fileMode;
      if (!fileMode) {
        if (squeezing(w) && leader_arrived(w)) update_member_slots(troop);
        if (!squeezing(w)) {
          goal = formation_slot(troop, t->formation, t->facing, member, cell_of(*lf));
          // A member already on its slot waits here, without going through arrive, while the
          // leader still has path steps to take.
          if (goal == cell_of(*f) && lm->isLeader && lm->pathStatus < kPathSearching && lm->pathStep <= lm->pathStatus)
            return 1;
        } else {
          const int half = t->figureCount / 2;
          // Both halves get the same rising delays: of 9 figures, members 1 to 4 get 2, 4, 6 and
          // 8, and members 5 to 8 get them again.
          m->delay = static_cast<uint32_t>(2 * (member > half ? member - half : member));
          inFile = true;
        }
      }
      if (inFile) {
        goal = file_goal(w);
        if (delay_over(w)) continue;
      }
    }
    const int d = goal == cell_of(*f) ? -1 : hex_direction12(f->col, f->row, goal.col, goal.row);
    if (m->delay != 0 && d >= 0 && !squeezing(w) && member > 0) {
      m->delay = m->delay - 1;
      // The last count starts the decision over, because the goal was chosen with the delay still
      // running; on earlier counts the member steps on.
      if (m->delay == 0) continue;
    }
    if (d < 0) return arrive(w);
    return step_toward(w, goal, d);
  }
  return 1;
}
