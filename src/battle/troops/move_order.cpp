/*
 * Gives a troop a new target cell and gets it moving. set_move_target refuses impossible orders
 * with 0, then takes the first case that fits: a turn on the spot, a new goal for a walk in
 * progress, one path for a troop with moveFlags, following a group leader, or a planned formation
 * with a route for the leader. Motions and paths are brought up to date before a message goes out,
 * because the message carries a copy of them to the other machines.
 */
#include "battle/troops/move_order.h"

#include <cstring>
#include <mutex>

#include "battle/troops/formation.h"
#include "battle/troops/formation_layout.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/path_search.h"
#include "battle/troops/path_search_types.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kRemoteController = 4;
constexpr int kSendToAll = 2;
constexpr int kFacings = 6;
constexpr uint32_t kNoAnimation = 10000;  // animation slots below this hold none
constexpr int kWalkAnim = 1, kRunAnim = 2, kFlyAnim = 9;
constexpr int kRetargetPathLimit = 80;

FigureMotion* motion_of(int f) { return f > 0 && f < kFigureSlots ? figureMotions[f] : nullptr; }
bool on_map(int col, int row) { return col >= 0 && row >= 0 && col < mapWidth && row < mapHeight; }
int terrain_at(int col, int row) { return mapCells[row * mapWidth + col].terrain; }

bool can_move(const Figure& f) {
  return f.anims[kWalkAnim].value() >= kNoAnimation || f.anims[kRunAnim].value() >= kNoAnimation ||
         f.anims[kFlyAnim].value() >= kNoAnimation;
}

bool sends(const Troop& t) { return troopsHooks.multiplayerOn() && t.controller <= kRemoteController; }

// Bytes 0..19 hold five int32 values, the leader's motion follows at 20 and the two formation
// bytes sit at 137 and 138, so FigureMotion has room for 117 bytes. The motion is copied as it
// stands, so callers must finish it before sending.
void send_unit_goto(int troop, const Troop& t, int facing, int state) {
  uint8_t payload[kUnitGotoBytes] = {};
  store_le<int32_t>(payload + 0, troop);
  store_le<int32_t>(payload + 4, facing);
  store_le<int32_t>(payload + 8, state);
  store_le<int32_t>(payload + 12, t.targetTroop);
  store_le<int32_t>(payload + 16, t.moveTarget);
  if (const FigureMotion* m = motion_of(troop_member(t, 0))) std::memcpy(payload + 20, m, sizeof(FigureMotion));
  payload[137] = t.formation;
  payload[138] = t.groupFormation;
  troopsHooks.gamecomSend(kSendToAll, payload, kUnitGotoBytes, kMsgUnitGoto);
}

void send_multibas_move(int troop, const Troop& t, int state) {
  uint8_t payload[kMultibasMoveBytes] = {};
  store_le<int32_t>(payload + 0, troop);
  if (const TroopPath* p = troopPaths[troop]) std::memcpy(payload + 4, p, sizeof(TroopPath));
  payload[44] = static_cast<uint8_t>(state);
  store_le<int32_t>(payload + 48, t.moveTarget);
  troopsHooks.gamecomSend(kSendToAll, payload, kMultibasMoveBytes, kMsgMultibasMove);
}

// Path status and directions stay untouched: set_move_target runs this after the routes have been
// found, and clearing them here would lose them.
void reset_motion(FigureMotion& m) {
  m.isLeader = 0;
  m.speed = 128;
  m.waitTicks = 0;
  m.motionFlags = 0;
  m.arrivals = 0;
  m.stepFlags = 0;
  m.blockedTicks = 0;
  m.animTicks = 0;
  m.delay = 0;
}

bool walking_state(int state) {
  return state == B_BEWEGEN || state == B_LAUFEN || state == B_FORM || state == B_ATTACK || state == B_FOLLOW_A;
}

// States whose order is not worth keeping in the history before a new move.
bool moving_state(int state) {
  return state == B_NIX || state == B_BEWEGEN || state == B_LAUFEN || state == B_FORM || state == B_ATTACK ||
         state == B_UNITATTACK || state == B_MOVEUNIT || state == B_FASTUNIT;
}

void set_leader_target(const Troop& t, int col, int row) {
  if (FigureMotion* m = motion_of(troop_member(t, 0))) {
    m->targetCol = static_cast<int16_t>(col);
    m->targetRow = static_cast<int16_t>(row);
  }
}

int turn_on_the_spot(int troop, Troop& t, int col, int row, int facing, int newState) {
  if (facing == t.facing) return 1;
  t.facing = static_cast<uint8_t>(facing % kFacings);
  // Troops with moveFlags turn all their figures at once and keep their state. Others of more than
  // one figure at full strength turn only the leader and enter newState with the facing and
  // formation to reach.
  if (t.moveFlags) {
    for (int i = 0; i < troop_figure_count(t); ++i)
      if (Figure* f = figure_at(troop_member(t, i))) f->facing = t.facing;
  } else if (t.fullStrength != 1) {
    reset_member_motions(troop);
    if (Figure* leader = figure_at(troop_member(t, 0))) leader->facing = t.facing;
    t.state = static_cast<uint8_t>(newState);
    t.targetFacing = static_cast<uint8_t>(facing);
    t.targetFormation = t.formation;
  }
  set_leader_target(t, col, row);
  if (sends(t)) send_unit_goto(troop, t, facing, newState);
  return 1;
}

// Plans the shape at the target under the formation lock and routes the leader (every member on
// a level change) toward its planned cell. True when every wanted route was found.
bool plan_formation_move(int troop, Troop& t, int col, int row, int* facing, bool moveUp, bool levelChange) {
  // The plan lives in the shared kPlanningTroop slot, so the lock is held until the last planned
  // cell has been read.
  std::lock_guard<plat::CriticalSection> lock(formationLock);
  if (set_formation(~troop, t.formation, *facing, col, row, FORM_RETURN_PLAN) != kPlanningTroop) return false;
  const Troop& plan = *troops[kPlanningTroop];
  if (moveUp) *facing = plan.facing;
  const int wanted = levelChange ? troop_figure_count(t) : 1;
  int found = 0;
  for (int m = 0; m < wanted; ++m) {
    const Figure* f = figure_at(troop_member(t, m));
    const Figure* planned = figure_at(troop_member(plan, m));
    if (!f) return false;
    int toCol = col, toRow = row;
    if (planned && on_map(planned->col, planned->row)) {
      toCol = planned->col;
      toRow = planned->row;
    }
    // A miss counts -1: with three routes wanted and one missed the sum is 1, not 3. The loop goes
    // on after a miss, so some members may hold a route although the whole plan failed.
    found += find_figure_path(f->col, f->row, toCol, toRow, troop, m, PATH_IGNORE_TARGET) == 1 ? 1 : -1;
  }
  return found == wanted;
}

}  // namespace

void reset_troop_paths(int) {}

void reset_member_motions(int troop) {
  if (troop < 0 || troop >= kTroopSlots || !troops[troop]) return;
  const Troop& t = *troops[troop];
  for (int i = 0; i < troop_figure_count(t); ++i)
    if (FigureMotion* m = motion_of(troop_member(t, i))) {
      reset_motion(*m);
      m->pathStatus = 0;
      m->pathDirs[0] = 0;
    }
}

int set_move_target(int troop, int col, int row, int facing, int newState) {
  if (troop < 0 || troop >= kTroopSlots || !troops[troop]) return 0;
  Troop& t = *troops[troop];
  Figure* leader = figure_at(troop_member(t, 0));
  FigureMotion* leaderMotion = motion_of(troop_member(t, 0));
  if (!leader || !leaderMotion) return 0;
  if (facing == -1) facing = t.facing;
  if (!on_map(col, row) || !can_move(*leader) || t.state == kStateAboardTransport) return 0;

  if (leader->col == col && leader->row == row) return turn_on_the_spot(troop, t, col, row, facing, newState);

  const bool wallTarget = terrain_at(col, row) == TERRAIN_WALL;
  const bool upper = (leader->figureFlags & FF_UPPER_LEVEL) != 0;
  const bool moveUp = !upper && wallTarget;
  // From the ground to a wall both flags are true, from a wall down only levelChange is, and along
  // the wall neither.
  const bool levelChange = upper != wallTarget;

  // A walk with steps left is only given a new goal and a flag bit, with no search here. A
  // pathStatus of 30 at step 12 qualifies; at step 30 the path is used up and a new one is planned
  // below.
  if (!t.moveFlags && walking_state(t.state) && leaderMotion->pathStatus < kRetargetPathLimit &&
      leaderMotion->pathStep < leaderMotion->pathStatus) {
    set_leader_target(t, col, row);
    leaderMotion->motionFlags = static_cast<int16_t>(leaderMotion->motionFlags | 4);
    t.state = static_cast<uint8_t>(newState);
    if (sends(t)) send_unit_goto(troop, t, facing, newState);
    return 1;
  }

  // From here on the old walk is gone, and a refusal further down does not bring it back.
  for (int i = 0; i < troop_figure_count(t); ++i)
    if (FigureMotion* m = motion_of(troop_member(t, i))) m->pathStatus = kPathNone;

  if (t.moveFlags) {
    t.targetFacing = static_cast<uint8_t>(facing);
    if (find_troop_path(leader->col, leader->row, col, row, troop, PATH_IGNORE_TARGET) != 1) return 0;
    if (sends(t)) send_multibas_move(troop, t, newState);
    t.state = static_cast<uint8_t>(newState);
    return 1;
  }

  if (!moving_state(t.state)) push_order_history(troop);

  const int groupLeader = static_cast<int>(t.groupLink.get() >> 16 & 0xffff);
  // A troop led by another gets the target and the state but no route of its own. With groupLink
  // 0x00050007 troop 7 ends here, while leader 5 goes on to plan.
  if (t.groupLink.get() != 0 && groupLeader != troop) {
    reset_member_motions(troop);
    set_leader_target(t, col, row);
    t.state = static_cast<uint8_t>(newState);
    t.targetFacing = static_cast<uint8_t>(facing);
    t.targetFormation = t.formation;
    if (sends(t)) send_unit_goto(troop, t, facing, newState);
    return 1;
  }

  // Must come before the planning, which lays out t.formation.
  if (moveUp && t.formation != FORM_REIHE1) t.formation = FORM_REIHE2;
  if (!plan_formation_move(troop, t, col, row, &facing, moveUp, levelChange)) return 0;

  for (int i = 0; i < troop_figure_count(t); ++i) {
    FigureMotion* m = motion_of(troop_member(t, i));
    if (!m) continue;
    reset_motion(*m);
    // Routed members keep the path just found and walk it as leaders. Without a level change that
    // is the first member alone, and the others drop their paths.
    const bool routed = i == 0 || levelChange;
    m->isLeader = routed ? 1 : 0;
    if (!routed) {
      m->pathStatus = 0;
      m->pathDirs[0] = 0;
    }
  }
  t.state = static_cast<uint8_t>(newState);
  // An attack keeps only the first kAttackPathCut steps of a longer path; values from
  // kFigurePathDirs up are left as they are. The cut has to come before the send, which copies the
  // leader's motion.
  if ((newState == B_ATTACK || newState == B_UNITATTACK) && leaderMotion->pathStatus > kAttackPathCut &&
      leaderMotion->pathStatus < kFigurePathDirs)
    leaderMotion->pathStatus = kAttackPathCut;
  t.targetFacing = static_cast<uint8_t>(facing);
  t.targetFormation = t.formation;
  if (sends(t)) send_unit_goto(troop, t, facing, newState);
  return 1;
}
