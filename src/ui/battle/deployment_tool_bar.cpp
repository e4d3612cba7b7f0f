// The deployment screen's tool bar: the order buttons and the orders they give on the map, the
// patrol, taking orders back, the info, mode and map buttons, turning and re-forming the current
// troop or its battle group, and Start with its rule and the hand-over of the view to the battle.
#include <cstdint>

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/control/gh2_schiri.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_work_maps.h"
#include "battle/troops/shift_figures.h"
#include "battle/troops/troop_placement.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "ui/battle/deployment_input.h"
#include "ui/battle/deployment_input_steps.h"
#include "ui/battle/order_microcode.h"

namespace {

constexpr int kLocalPlayer = 0;
constexpr int kOrderWalk = 1, kOrderRun = 2, kOrderAttack = 4, kOrderActiveDefence = 5, kOrderPassiveDefence = 6;
constexpr int kGroupFormations = 8;
constexpr int kTurnableFigures = 3;  // a single troop turns with more figures than this
constexpr int kHordeFormation = 0;   // the shape of a troop without formation bits
constexpr uint8_t kOffMapBit = 1;
constexpr uint32_t kAnimAbsent = 10000;  // animation slots at or below this hold no animation
constexpr int kLandingSlot = 1, kTakeOffSlot = 9;
constexpr uint8_t kAirborneFlag = 0x08, kStartAltitude = 220, kFlyingAnim = 9;
constexpr int32_t kBattleViewX = 336, kBattleViewY = 238, kBattleMouseX = -48, kBattleMouseY = 302;

struct OrderButton {
  int button;
  int order;
  bool clearsMarksAlways;
};
constexpr OrderButton kOrderButtons[] = {
    {TOOL_WALK, kOrderWalk, false},
    {TOOL_RUN, kOrderRun, false},
    {TOOL_ACTIVE_DEFENCE, kOrderActiveDefence, true},
    {TOOL_PASSIVE_DEFENCE, kOrderPassiveDefence, true},
    {TOOL_ATTACK, kOrderAttack, true},
};

bool has_troop(const CDeploymentScreen& s) { return troop_at(s.currentTroop) != nullptr; }
bool may_order(const CDeploymentScreen& s) { return deployOrderMode == 1 && has_troop(s) && !orders_locked(); }
void disarm() { deployPendingOrder = 0; }

// Takes the troop off its cells alone and puts it back at its first figure's cell.
void replace_on_map(int troop) {
  Troop& t = *troops[troop];
  const Figure* first = member_figure(t, 0);
  if (first == nullptr) return;
  const int col = first->col, row = first->row;
  place_troop_at(troop, col, row);
  t.mapFlags &= static_cast<uint8_t>(~kOffMapBit);
}

// Every member after the leader, laid out around the leader's first figure by the group formation
// with the leader's facing, on a cell it may hold.
bool group_fits(const int* members, int count, int facing) {
  const Figure* lead = member_figure(*troops[members[0]], 0);
  if (lead == nullptr) return false;
  for (int m = 1; m < count; ++m) {
    const Troop& t = *troops[members[m]];
    for (int i = 0; i < troop_figure_count(t); ++i) {
      int col = 0, row = 0, f = 0;
      group_member_slot(lead->col, lead->row, members[m], i, facing, &col, &row, &f);
      if (!is_group_cell_free(col, row, members[m])) return false;
    }
  }
  return true;
}

// Moves every member after the leader to its places around the leader (on the map only).
void re_place_members(const int* members, int count, int facing) {
  const Troop& leader = *troops[members[0]];
  const Figure* lead = member_figure(leader, 0);
  const bool onMap = (leader.mapFlags & kOffMapBit) == 0;
  for (int m = 1; m < count; ++m) {
    Troop& t = *troops[members[m]];
    if (onMap) remove_troop_from_map(~members[m]);
    t.groupFormation = leader.groupFormation;
    t.facing = static_cast<uint8_t>(facing);
    if (!onMap || lead == nullptr) continue;
    for (int i = 0; i < troop_figure_count(t); ++i) {
      Figure* fig = member_figure(t, i);
      if (fig == nullptr) continue;
      int col = 0, row = 0, f = 0;
      group_member_slot(lead->col, lead->row, members[m], i, facing, &col, &row, &f);
      fig->col = static_cast<int16_t>(col);
      fig->row = static_cast<int16_t>(row);
      fig->facing = static_cast<uint8_t>(f);
    }
    replace_on_map(members[m]);
  }
}

// The members' places around a leader standing off the map are taken when the group is dropped,
// so only a group on the map is tested against its cells.
bool group_may_change(const int* members, int count, int facing) {
  return (troops[members[0]]->mapFlags & kOffMapBit) != 0 || group_fits(members, count, facing);
}

// A single troop re-laid in place: off its cells, the new shape around its previous first cell,
// back on the map; the old facing, formation and shape come back when the new one does not fit.
void re_form_single(int troop, int formationBits, int facing) {
  Troop& t = *troops[troop];
  const Figure* first = member_figure(t, 0);
  if (first == nullptr) return;
  const int col = first->col, row = first->row;
  const uint8_t oldFacing = t.facing, oldFormation = t.formation;
  remove_troop_from_map(~troop);
  const int count = troop_figure_count(t);
  int16_t shape[kMaxTroopFigures][2] = {};
  uint8_t facings[kMaxTroopFigures] = {};
  for (int i = 0; i < count; ++i) {
    if (const Figure* f = member_figure(t, i)) {
      shape[i][0] = f->col;
      shape[i][1] = f->row;
      facings[i] = f->facing;
    }
  }
  t.facing = static_cast<uint8_t>(facing);
  t.formation = static_cast<uint8_t>(formationBits);
  lay_out_formation(troop, lowest_formation(troop, kHordeFormation), facing);
  if (!shift_troop_to(troop, col, row)) {
    t.facing = oldFacing;
    t.formation = oldFormation;
    for (int i = 0; i < count; ++i) {
      if (Figure* f = member_figure(t, i)) {
        f->col = shape[i][0];
        f->row = shape[i][1];
        f->facing = facings[i];
      }
    }
    shift_troop_figures(troop, col, row);
  }
  place_troop_at(troop, col, row);
  t.mapFlags &= static_cast<uint8_t>(~kOffMapBit);
}

// A single troop that turns and re-forms: more than three figures, of more than three.
bool turnable(Troop& t) {
  if (t.figureCount <= kTurnableFigures || t.fullStrength <= kTurnableFigures) return false;
  if (t.allowedFormations == 0) t.allowedFormations = 1;
  return true;
}

// Changes the facing or shape of the troop's group through `change` on its leader: the members move
// to their new cells, or, where one of them cannot stand there, the leader keeps what it had.
template <class Change>
void change_group(DeployEvent& e, int troop, Change change) {
  static int members[kDeployListSize];
  const int count = group_members(group_leader_of(troop), members);
  if (count == 0) return;
  Troop& leader = *troops[members[0]];
  const uint8_t facing = leader.facing, shape = leader.groupFormation;
  change(leader);
  if (!group_may_change(members, count, leader.facing)) {
    leader.facing = facing;
    leader.groupFormation = shape;
    return;
  }
  re_place_members(members, count, leader.facing);
  e.redraw |= 0x15;
}

void turn(DeployEvent& e) {
  CDeploymentScreen& s = e.screen;
  disarm();
  WorldLockGuard lock(worldLock);
  Troop& t = *troops[s.currentTroop];
  if (t.groupLink.get() != 0) {
    change_group(e, s.currentTroop,
                 [](Troop& leader) { leader.facing = static_cast<uint8_t>((leader.facing + 1) % 6); });
  } else if (turnable(t)) {
    if (deployOrderMode == 1) {
      re_form_single(s.currentTroop, t.formation, (t.facing + 1) % 6);
      e.redraw |= 0x15;
    }
  }
  dropFacing = t.facing;
}

// The next formation index after k (wrapping) whose bit the troop has or may take.
int next_formation(const Troop& t, int k) {
  const int bits = t.formation | t.allowedFormations;
  for (int step = 1; step <= kGroupFormations; ++step) {
    const int next = (k + step) % kGroupFormations;
    if (bits & (1 << next)) return next;
  }
  return k;
}

void re_form(DeployEvent& e) {
  CDeploymentScreen& s = e.screen;
  disarm();
  WorldLockGuard lock(worldLock);
  Troop& t = *troops[s.currentTroop];
  if (t.groupLink.get() != 0) {
    change_group(e, s.currentTroop, [](Troop& leader) {
      leader.groupFormation = static_cast<uint8_t>((leader.groupFormation + 1) % kGroupFormations);
    });
    return;
  }
  if (!turnable(t) || deployOrderMode != 1) return;
  const int next = next_formation(t, lowest_formation(s.currentTroop, kHordeFormation));
  re_form_single(s.currentTroop, 1 << next, t.facing);
  e.redraw |= 0x15;
}

void toggle_order(DeployEvent& e, const OrderButton& b) {
  if (!may_order(e.screen)) return;
  deployPendingOrder = deployPendingOrder == b.order ? 0 : b.order;
  if (deployPendingOrder == 0 || b.clearsMarksAlways) clear_path_marks();
  e.redraw |= 0x30;
}

void patrol_button(DeployEvent& e) {
  CDeploymentScreen& s = e.screen;
  if (!may_order(s)) return;
  if (deployPendingOrder == kDeployOrderPatrol) {
    disarm();
    clear_path_marks();
  } else {
    const Troop& t = *troops[s.currentTroop];
    const Figure* first = member_figure(t, 0);
    patrolPointCount = 1;
    patrolPoints[0][0] = first != nullptr ? first->col : 0;
    patrolPoints[0][1] = first != nullptr ? first->row : 0;
    deployPendingOrder = kDeployOrderPatrol;
  }
  e.redraw |= 0x30;
}

void take_back(DeployEvent& e) {
  CDeploymentScreen& s = e.screen;
  if (deployOrderMode != 1 || !has_troop(s)) return;
  draw_troop_orders(s.currentTroop, kTrimOrders, s.currentTroop);
  draw_troop_orders(s.currentTroop, kTrimOrders, s.currentTroop);
  refresh_last_order_opcode(s);
  disarm();
  clear_path_marks();
  patrolPointCount = 0;
  e.redraw |= 0x30;
}

void switch_mode(DeployEvent& e, int mode) {
  deployOrderMode = mode;
  disarm();
  clear_path_marks();
  clear_rows(e.screen);
  deployMapKind = DEPLOY_MAP_OVERVIEW;
  center_deploy_view(DEPLOY_MAP_OVERVIEW);
  e.redraw |= 0x15;
}

void switch_map(DeployEvent& e, int button) {
  if (deployOrderMode != 0) return;
  disarm();
  clear_path_marks();
  clear_rows(e.screen);
  DeployRect& v = deployView;
  const int32_t width = kDeployMapArea.right - kDeployMapArea.left, height = kDeployMapArea.bottom - kDeployMapArea.top;
  if (button == TOOL_PICTURE_MAP) {
    deployMapKind = DEPLOY_MAP_PICTURE;
  } else if (button == TOOL_DEPLOY_MAP) {
    if (deployMapKind == DEPLOY_MAP_BATTLE_VIEW) {
      v.left = v.left / 42 * 8;
      v.top = v.top / 34 * 6;
      v.right = v.left + width;
      v.bottom = v.top + height;
    }
    deployMapKind = DEPLOY_MAP_OVERVIEW;
    center_deploy_view(DEPLOY_MAP_OVERVIEW);
  } else {
    v.left = v.left / 8 * 42;
    v.top = v.top / 6 * 34;
    deployMapKind = DEPLOY_MAP_BATTLE_VIEW;
    center_deploy_view(DEPLOY_MAP_BATTLE_VIEW);
  }
  e.redraw |= 0x15;
}

// Troops on the map whose animations hold a landing but no take-off start in the air.
void lift_airborne_troops() {
  WorldLockGuard lock(worldLock);
  for (int slot = 0; slot < kRegimentSlots; ++slot) {
    Troop* t = troops[slot];
    if (t == nullptr || t->figureCount == 0 || (t->mapFlags & kOffMapBit) != 0) continue;
    const Figure* first = member_figure(*t, 0);
    if (first == nullptr || first->anims[kLandingSlot].value() >= kAnimAbsent ||
        first->anims[kTakeOffSlot].value() <= kAnimAbsent)
      continue;
    for (int i = 0; i < troop_figure_count(*t); ++i) {
      if (Figure* f = member_figure(*t, i)) {
        f->figureFlags |= kAirborneFlag;
        f->altitude = kStartAltitude;
        f->animKind = kFlyingAnim;
      }
    }
  }
}

// Listed troops and group leaders that the referee still lets the local player deploy.
int deployable_left(const CDeploymentScreen& s) {
  int n = 0;
  for (int r = 0; r < s.troopCount; ++r)
    n += troop_at(s.troopList[r]) != nullptr && referee.CanDeploy(s.troopList[r], kLocalPlayer);
  for (int r = 0; r < s.groupCount; ++r)
    n += troop_at(s.groupList[r]) != nullptr && referee.CanDeploy(s.groupList[r], kLocalPlayer);
  return n;
}

void start(const CDeploymentScreen& s) {
  disarm();
  lift_airborne_troops();
  read_group_layouts();
  if (referee.MustDeployAll(kLocalPlayer) && s.troopCount + s.groupCount > 0 && deployable_left(s) != 0) return;
  center_deploy_view(DEPLOY_MAP_BATTLE_VIEW);
  viewScroll[0] = deployView.left + kBattleViewX;
  viewScroll[1] = deployView.top + kBattleViewY;
  gameMouse[0] = deployView.left + kBattleMouseX;
  gameMouse[1] = deployView.top + kBattleMouseY;
  gameMode = GM_NONE;
}

void press(DeployEvent& e, int button) {
  CDeploymentScreen& s = e.screen;
  for (const OrderButton& b : kOrderButtons)
    if (b.button == button) return toggle_order(e, b);
  switch (button) {
    case TOOL_PATROL: return patrol_button(e);
    case TOOL_INFO:
      deployShowFlags ^= 2;
      e.redraw |= 0x15;
      return;
    case TOOL_FORMATION:
      if (has_troop(s)) re_form(e);
      return;
    case TOOL_FACING:
      if (has_troop(s)) turn(e);
      return;
    case TOOL_ORDER_MODE: return switch_mode(e, 1);
    case TOOL_DEPLOY_MODE: return switch_mode(e, 0);
    case TOOL_TAKE_BACK: return take_back(e);
    case TOOL_BATTLE_VIEW_MAP:
    case TOOL_DEPLOY_MAP:
    case TOOL_PICTURE_MAP: return switch_map(e, button);
    case TOOL_START: return start(s);
    default: return;
  }
}

// The patrol is given once its order is left through any tool-bar press.
void give_patrol_if_left(DeployEvent& e, int32_t before) {
  CDeploymentScreen& s = e.screen;
  if (before != kDeployOrderPatrol || deployPendingOrder == kDeployOrderPatrol || !has_troop(s)) return;
  const int n = patrolPointCount < kPatrolPoints ? patrolPointCount : kPatrolPoints;
  if (n > 1 && !orders_locked())
    append_troop_microcode(s.currentTroop, MC_PATROL, 4 * n + 3, &patrolPoints[0][0], 2 * n);
  patrolPointCount = 0;
}

// The attack and defence orders' target at a cell: a troop of another player in its first slot, a
// structure, or none (-1).
int32_t order_target(int col, int row) {
  const int cell = row * mapWidth + col;
  if (const Figure* f = figure_at(mapCells[cell].figureSlots[0].get())) {
    const Troop* t = troop_at(f->troop.get());
    if (t != nullptr && t->owner != kLocalPlayer) return f->troop.get();
  }
  const int complex = cellAreas != nullptr ? cellAreas[cell].complexRef.get() & kComplexNone : kComplexNone;
  return complex < kComplexNone ? -2 - complex : -1;
}

}  // namespace

bool in_tool_bar(int32_t x, int32_t y) {
  const DeployRect& first = toolButtonRects[0];
  const DeployRect& last = toolButtonRects[kDeployToolButtons - 1];
  return x >= first.left && x < last.right && y >= first.top && y < last.bottom;
}

int tool_button_at(int32_t x, int32_t y) {
  for (int i = 0; i < kDeployToolButtons; ++i) {
    const DeployRect& r = toolButtonRects[i];
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
  }
  return -1;
}

void tool_bar_event(DeployEvent& e) {
  toolButtonPressed = toolButtonHover = 0;
  const int button = tool_button_at(e.x, e.y);
  if (button < 0) return;
  (e.left ? toolButtonPressed : toolButtonHover) = 1 << button;
  if (!e.left) return;
  const int32_t before = deployPendingOrder;
  press(e, button);
  give_patrol_if_left(e, before);
}

void give_map_order(DeployEvent& e, int col, int row) {
  const CDeploymentScreen& s = e.screen;
  if (!has_troop(s) || orders_locked() || mapCells == nullptr) return;
  const int t = s.currentTroop;
  switch (deployPendingOrder) {
    case kOrderWalk: append_troop_microcode(t, MC_GO_TO, 5, {col, row}); break;
    case kOrderRun: append_troop_microcode(t, MC_GO_TO, 5, {-1 - col, -1 - row}); break;
    case kDeployOrderPatrol:
      if (patrolPointCount < kPatrolPoints) {
        patrolPoints[patrolPointCount][0] = col;
        patrolPoints[patrolPointCount][1] = row;
        ++patrolPointCount;
      }
      break;
    case kOrderAttack:
      append_troop_microcode(t, MC_ATTACK, 6, {col, row, order_target(col, row)});
      disarm();
      break;
    case kOrderActiveDefence:
    case kOrderPassiveDefence:
      append_troop_microcode(t, MC_DEFEND, 7,
                             {deployPendingOrder == kOrderPassiveDefence ? 1 : 0, col, row, order_target(col, row)});
      disarm();
      break;
    default: break;
  }
  refresh_last_order_opcode(s);
}
