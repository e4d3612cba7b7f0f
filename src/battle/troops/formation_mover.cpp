#include "battle/troops/formation_mover.h"

#include <atomic>

#include "battle/troops/figure_step.h"
#include "battle/troops/formation.h"
#include "battle/troops/formation_arrival.h"
#include "battle/troops/formation_layout.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/hooks.h"
#include "battle/troops/idle_figures.h"
#include "battle/troops/morale.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/path_queue.h"
#include "battle/troops/state_handlers.h"
#include "battle/troops/step_animation.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/way_finding.h"

namespace {

constexpr int kIdleMode = 3;
constexpr int kStopSightCountdown = 2;
constexpr int kGateOpen = 1;

std::atomic<int> moverCalls{0};

struct Counts {
  int moving = 0;
  int idle = 0;
};

struct Mover {
  int troop;
  Troop& t;
  int ticks;
  Figure& lf;
  FigureMotion& lm;
};

bool ungrouped_or_group_leader(const Troop& t, int troop) {
  return t.groupLink == 0 || static_cast<int>(t.groupLink >> 16 & 0xffff) == troop;
}

bool target_gone(const Troop& t) {
  const int target = t.targetTroop;
  if (target < 0 || target >= kRegimentSlots || !troops[target] || troops[target]->figureCount == 0) return true;
  const Figure* tl = member_figure(*troops[target], 0);
  return !tl || (tl->figureFlags & FF_FLYING_LOW);
}

void reset_paths(const Troop& t) {
  for (int i = 0; i < troop_figure_count(t); ++i)
    if (member_figure(t, i) && figureMotions[t.figureList[i]]) {
      FigureMotion& m = *figureMotions[t.figureList[i]];
      m.pathStatus = kPathNone;
      m.isLeader = 0;
    }
}

void end_attack(Mover& mv) {
  set_troop_state(mv.troop, B_NIX, mv.troop);
  reset_paths(mv.t);
  if (mv.t.groupLink == 0) set_formation(mv.troop, mv.t.formation, mv.t.facing, mv.lf.col, mv.lf.row, 0);
}

// The goal of a route toward the attacked troop: its member `member` modulo its size.
bool attack_goal(const Troop& t, int member, HexCell* goal) {
  const Troop& e = *troops[t.targetTroop];
  const Figure* ef = member_figure(e, member % e.figureCount);
  if (!ef) return false;
  *goal = {ef->col, ef->row};
  return true;
}

// The slot a member without a route walks to: around the leader's route target while the leader
// is under way, else around the leader, in the shape and facing the troop will end in.
bool member_goal(const Mover& mv, int member, HexCell* goal) {
  const bool underWay = mv.lm.pathStatus < kPathSearching && mv.lm.arrivals == 0;
  const HexCell base = underWay ? HexCell{mv.lm.targetCol, mv.lm.targetRow} : HexCell{mv.lf.col, mv.lf.row};
  *goal = formation_slot(mv.troop, mv.t.targetFormation, mv.t.targetFacing, member, base);
  const int gl = mv.t.groupLink ? static_cast<int>(mv.t.groupLink >> 16 & 0xffff) : -1;
  if (gl >= 0 && gl < kRegimentSlots && troops[gl] && troops[gl]->figureCount) {
    int facing = 0;
    group_member_slot(base.col, base.row, mv.troop, member, mv.t.targetFacing, &goal->col, &goal->row, &facing);
  }
  if (!cell_on_map(goal->col, goal->row)) return false;
  const int terrain = mapCells[goal->row * mapWidth + goal->col].terrain;
  return terrain == TERRAIN_WALL || terrain_cost(0, terrain) <= kFigureCostLimit;
}

// A member (or the leader) without a route: ask for one to its slot, or stand idle.
void no_route(Mover& mv, int member, Figure& f, FigureMotion& m, Counts& c) {
  if (member > 0) {
    HexCell goal;
    if (!member_goal(mv, member, &goal)) {
      m.arrivals = 0;
      m.isLeader = 0;
      ++c.moving;
      return;
    }
    if (!(goal == HexCell{f.col, f.row}) && pathRequests.Push(f.col, f.row, goal.col, goal.row, mv.troop, member)) {
      m.pathStatus = kPathRequested;
      m.arrivals = 0;
      m.isLeader = 1;
    }
  }
  if (m.pathStatus != kPathNone) return;
  idle_figure_tick(kIdleMode, mv.troop, member, -1, mv.ticks);
  ++c.idle;
}

// A route is used up or replaced: the leader arrives or asks for a new one, a member drops back
// into its slot walk. False when the tick ends for the troop.
bool route_done(Mover& mv, int member, Figure& f, FigureMotion& m, Counts& c) {
  m.motionFlags = static_cast<int16_t>(m.motionFlags & ~MF_NEW_TARGET);
  const bool attack = mv.t.state == B_ATTACK;
  if (member == 0) {
    m.pathStatus = kPathNone;
    HexCell goal{m.targetCol, m.targetRow};
    if (attack) {
      if (target_gone(mv.t) || !attack_goal(mv.t, 0, &goal)) {
        end_attack(mv);
        return false;
      }
    }
    if (!attack && !ungrouped_or_group_leader(mv.t, mv.troop)) {
      m.isLeader = 0;
      ++c.moving;
      return true;
    }
    if (goal == HexCell{f.col, f.row}) {
      mv.t.facing = static_cast<uint8_t>(mv.t.targetFacing % 6);
      mv.t.formation = mv.t.targetFormation;
      pick_up_item(mv.troop, f.cell);
      update_member_slots(mv.troop);
      if (mv.t.groupLink != 0 && ungrouped_or_group_leader(mv.t, mv.troop)) group_follow_leader(mv.troop);
      if (!(f.figureFlags & FF_AIRBORNE)) {
        f.facing = static_cast<uint8_t>(f.facing % 6);
        f.animKind = kAnimStand;
        f.animFrame = 0;
      }
    } else if (pathRequests.Push(f.col, f.row, goal.col, goal.row, mv.troop, 0)) {
      m.pathStatus = kPathRequested;
    }
    return true;
  }
  m.isLeader = 0;
  if (attack) {
    c.moving += 2;
  } else if (HexCell{m.targetCol, m.targetRow} == HexCell{f.col, f.row}) {
    m.isLeader = 1;
    m.pathStatus = kPathNone;
    pick_up_item(mv.troop, f.cell);
    m.arrivals = kArrivedTicks;
  } else {
    ++c.moving;
  }
  return true;
}

// A refused own-route step: after 25 refusals in a row a new route is asked for.
bool step_refused(Mover& mv, int member, Figure& f, FigureMotion& m) {
  if (m.blockedTicks++ <= kRouteRetryAfter) return true;
  m.blockedTicks = 0;
  HexCell goal{m.targetCol, m.targetRow};
  if (mv.t.state == B_ATTACK) {
    if (target_gone(mv.t) || !attack_goal(mv.t, member, &goal)) {
      end_attack(mv);
      return false;
    }
  }
  if (pathRequests.Push(f.col, f.row, goal.col, goal.row, mv.troop, member)) m.pathStatus = kPathRequested;
  return true;
}

// A member walking its own route. False when the tick ends for the troop.
bool walk_route(Mover& mv, int member, int figure, Figure& f, FigureMotion& m, Counts& c) {
  if (in_mid_step(m)) {
    advance_figure_step(mv.ticks, figure, f, m, nullptr);
    ++c.moving;
    return true;
  }
  ++c.moving;
  m.stepFlags |= SF_OWN_ROUTE;
  if (m.pathStatus == kPathRequested || m.pathStatus == kPathSearching) {
    if (pathRequests.Count() == 0 && m.pathStatus == kPathRequested) m.pathStatus = kPathNone;
    return true;
  }
  const int d = m.pathStep < kFigurePathDirs ? m.pathDirs[m.pathStep] : kPathEnd;
  if (!(m.motionFlags & MF_NEW_TARGET) && m.pathStep <= m.pathStatus && d < kPathEnd) {
    if (!try_step(figure, d, mv.troop)) return step_refused(mv, member, f, m);
    if (member == 0 && leader_should_turn(mv.troop, figure, d)) {
      turn_troop_ranks(mv.troop, figure, d);
      mv.t.facing = static_cast<uint8_t>(d % 6);
      m.stepFlags |= SF_TURNED;
    } else {
      m.stepFlags &= static_cast<uint8_t>(~SF_TURNED);
    }
    update_member_slots(mv.troop);
    if (member > 0) m.speed = static_cast<int16_t>(m.speed * 2);
    advance_figure_step(mv.ticks, figure, f, m, nullptr);
    return true;
  }
  return route_done(mv, member, f, m, c);
}

// A waiting member counts as idle; in file it lets the figure ahead wait so the file closes up.
void wait_tick(Mover& mv, int member, Figure& f, FigureMotion& m, Counts& c) {
  if (m.waitTicks > kLongWait && !(f.figureFlags & FF_AIRBORNE) && (f.animKind != kAnimStand || f.animFrame != 0)) {
    f.animKind = kAnimStand;
    f.animFrame = 0;
    m.moveCarry = 0;
  }
  m.waitTicks = static_cast<int16_t>(m.waitTicks > mv.ticks ? m.waitTicks - mv.ticks : 0);
  ++c.moving;
  if (member == 0) return;
  ++c.idle;
  if (mv.t.formation != FORM_KOLONNE && !(mv.lm.motionFlags & MF_FILE) && m.delay == 0) return;
  const int ahead = member == 1 ? 0 : followed_member(mv.t.figureCount, member);
  const Figure* af = member_figure(mv.t, ahead);
  FigureMotion* am = af ? figureMotions[mv.t.figureList[ahead]] : nullptr;
  if (!am || af->col == f.col || af->row == f.row) return;
  if (cell_distance(f.col, f.row, af->col, af->row) == 2 && figure_alone_on_cell(mv.t.figureList[ahead]))
    am->waitTicks = kCloseUpWait;
}

void stop_in_place(int troop, Troop& t) {
  end_walk(troop);
  t.sightCountdown = kStopSightCountdown;
  stop_troop(troop);
}

bool in_open_gate(const Figure& lf) {
  if (!cellAreas || !complexes || !cell_index_ok(lf.cell)) return false;
  const int ref = cellAreas[lf.cell].complexRef & kComplexNone;
  return ref < complexCount && complexes[ref].complexState == kGateOpen;
}

}  // namespace

void reset_formation_movement() {
  moverCalls = 0;
  weatherIntensity = 0;
}

void move_troop_in_formation(int troop, int ticks) {
  // Callers hold the world lock, so a plain load and store count the call (no locked add); the
  // count wraps as an atomic add would.
  const int calls = moverCalls.load(std::memory_order_relaxed);
  moverCalls.store(static_cast<int>(static_cast<unsigned>(calls) + 1u), std::memory_order_relaxed);
  if (calls % kWeatherEveryCalls == 0) weatherIntensity.store(troopsHooks.precipitation(), std::memory_order_relaxed);
  Troop* t = troop_at(troop);
  Figure* lf = t ? member_figure(*t, 0) : nullptr;
  FigureMotion* lm = lf ? figureMotions[t->figureList[0]] : nullptr;
  if (!lm || !mapCells) return;
  Mover mv{troop, *t, ticks, *lf, *lm};
  Counts c;
  // What the members' steps share holds while only waits and steps under way happen: they move no
  // figure to another cell and change no state, target or figure list.
  TroopStepCache steps;
  bool kept = false;
  for (int member = 0; member < troop_figure_count(*t); ++member) {
    if (!kept) steps.forget();
    kept = false;
    const int figure = t->figureList[member];
    Figure* f = figure_at(figure);
    FigureMotion* m = f ? figureMotions[figure] : nullptr;
    if (!m) continue;
    if (m->waitTicks > 0) {
      wait_tick(mv, member, *f, *m, c);
      kept = true;
      continue;
    }
    if (m->pathStatus == kPathNone) {
      no_route(mv, member, *f, *m, c);
      if (m->pathStatus == kPathNone || m->isLeader == 0) continue;
    }
    if (member == 0 && t->state == B_FLUCHT_2 && rally_or_leave_map(troop, false, 0) < 0) return;
    if (m->isLeader) {
      if (!walk_route(mv, member, figure, *f, *m, c)) return;
    } else if (!in_mid_step(*m)) {
      c.moving += step_figure_toward_slot(troop, figure, member);
      if (m->waitTicks > 0) ++c.idle;
      if (t->state == B_KAMPF) return;
    } else {
      kept = advance_figure_step(ticks, figure, *f, *m, &steps) == -1;
      ++c.moving;
    }
  }
  if (t->state == B_KAMPF) return;
  if (c.moving == 0) {
    stop_in_place(troop, *t);
  } else if (c.idle >= troop_figure_count(*t)) {
    if (t->state == B_FORM)
      stop_in_place(troop, *t);
    else if (!in_open_gate(*lf) && t->groupLink == 0)
      set_formation(troop, t->formation, t->facing, lf->col, lf->row, 0);
  }
  if (t->state != B_NIX) return;
  report_formation_taken(troop);
  if (t->figureCount != 0) board_transport_near(troop);
}
