/*
 * Applies the battle messages of other players to this copy's troops, figures and map.
 * receive_battle_message offers each message to the damage, ability and building receivers, then
 * to the switch here, and on a joiner last to the host-decided messages. Effects that the game can
 * also start itself go through battleCalls with a negative or complemented actor, which marks them
 * as coming from a peer. Resting positions may arrive while the two copies disagree on a troop's
 * living figures, so two maps keep waiting cells and earlier figure lists. Troop and figure
 * numbers in a record serve directly as indices and must be valid on entry.
 */
#include "net/battle_receive.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

#include "base/shared_flags.h"
#include "battle/control/burning_ground.h"
#include "battle/control/flock.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/player_loot.h"
#include "battle/control/player_table.h"
#include "battle/control/summon_receive.h"
#include "battle/control/troop_orders.h"
#include "battle/control/world_clock.h"
#include "battle/troops/ability_messages.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/battle_group_scan.h"
#include "battle/troops/building_messages.h"
#include "battle/troops/burn_marks.h"
#include "battle/troops/cell_slots.h"
#include "battle/troops/damage_receive.h"
#include "battle/troops/fire_shot.h"
#include "battle/troops/formation.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/morale.h"
#include "battle/troops/troop_placement.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/troop_tables.h"
#include "net/game_session.h"
#include "net/gamecom_send.h"
#include "net/message_checks.h"
#include "net/message_payloads.h"
#include "net/receive_handlers.h"

namespace {

using T = GameComMessageType;

// The handlers never call these functions by name but through battleCalls, which starts as a copy
// of this table and can have entries replaced; reset_battle_calls puts this set back.
constexpr BattleCalls kRealCalls{
    .fireShot = fire_shot,
    .makeBurnMark = make_burn_mark,
    .setFormation = set_formation,
    .setTroopState = set_troop_state,
    .createMapObject = create_map_object,
    .removeMapObject = remove_map_object,
    .joinBattleGroup = join_battle_group,
    .leaveBattleGroup = leave_battle_group,
    .makeCrater = make_crater,
    .withdrawTroop = withdraw_troop,
    .launchBirds = launch_birds,
    .launchBats = launch_bats,
    .clearTroopMicrocode = clear_troop_microcode,
    .placeTroop = place_troop_from_peer,
    .removeTroopFromMap = remove_troop_from_map,
};

constexpr int kRemote = -2;     // an optional actor: apply without sending, credit nobody
constexpr int kFlockPeer = -1;  // a peer's flock
constexpr uint8_t kOffMap = 0x01;
constexpr int kRedrawEvent = 3;
constexpr uint32_t kNoAnimation = 10000;
constexpr uint8_t kFlyingFlag = 0x08;
constexpr uint8_t kFlyingAltitude = 220;
constexpr uint8_t kFlyingAnimation = 9;
constexpr int kItemSlots = 5;
constexpr int kGoldSmallFound = 46, kGoldLargeFound = 51;
constexpr int kRefereeItemFound = 2;
constexpr int kWallObject = 26;
constexpr int kWallDoneProgress = 4, kBuildingDoneProgress7 = 7;
constexpr int kGroupEnd = 0xffff;

// The deployment states in which a peer's placements apply.
bool deploying(int state) { return state == PS_DEPLOYING || state == PS_DEPLOYED; }

// UNIT_GOTO's step 1: every member of T's battle group gets the group formation.
void spread_group_formation(Troop& t, uint8_t groupFormation) {
  // An unchanged formation ends the work at once, so the caller must not write the troop's own
  // groupFormation before this call.
  if (t.groupFormation == groupFormation || t.groupLink == 0) return;
  // The upper 16 bits of a link name the member the walk starts from, the lower 16 bits the next
  // one, and 0xffff ends the chain. The guard stops the walk after kRegimentSlots members should
  // the links form a ring.
  int member = static_cast<int>(static_cast<uint32_t>(t.groupLink) >> 16);
  for (int guard = 0; guard < kRegimentSlots && member != kGroupEnd; ++guard) {
    Troop* m = troop_at(member);
    if (!m || member >= kRegimentSlots) return;
    m->groupFormation = groupFormation;
    if (m->groupLink == 0) return;
    member = static_cast<int>(static_cast<uint32_t>(m->groupLink) & 0xffff);
  }
}

// A follower's motion record restarts its following (UNIT_GOTO's step 3).
void reset_follow_state(FigureMotion& f) {
  f.delay = 0;
  f.slotCol = 128;
  f.slotRow = 0;
  f.arrivals = 0;
  f.stepFlags = 0;
  f.isLeader = 0;
  f.pathStatus = 0;
  f.blockedTicks = 0;
  f.animTicks = 0;
  f.pathDirs[0] = 0;
}

void on_unit_goto(const msg::UnitGoto& m) {
  Troop& t = *troops[m.troop];
  spread_group_formation(t, m.groupFormation);
  // Only the leader's motion travels in the message. The other figures get no motion of their own;
  // theirs is reset below so that they start following the leader afresh.
  std::memcpy(figureMotions[t.figureList[0]], &m.leaderMotion, sizeof(FigureMotion));
  for (int i = 1; i < t.figureCount && i < kMaxTroopFigures; ++i)
    if (figure_exists(t.figureList[i])) reset_follow_state(*figureMotions[t.figureList[i]]);
  t.targetFacing = static_cast<uint8_t>(m.facing);
  t.targetFormation = m.formation;
  t.targetTroop = m.opponent;
  t.moveTarget = m.pathTarget;
  t.state = static_cast<uint8_t>(m.state);
  t.groupFormation = m.groupFormation;
}

// Unlike on_unit_goto, this leaves the targets, the formation and the followers' progress alone:
// only the leader's motion and the troop's state are replaced, and no follower may still count as
// leader.
void on_unit_goto_cont(const msg::UnitGotoCont& m) {
  Troop& t = *troops[m.troop];
  std::memcpy(figureMotions[t.figureList[0]], &m.leaderMotion, sizeof(FigureMotion));
  for (int i = 1; i < t.figureCount && i < kMaxTroopFigures; ++i)
    if (figure_exists(t.figureList[i])) figureMotions[t.figureList[i]]->isLeader = 0;
  t.state = m.state;
}

void on_place_unit(const msg::UnitPlaceUnitTo& m, int ownState) {
  if (!deploying(ownState)) return;
  Troop& t = *troops[m.troop];
  if (m.takeOff == 0) {
    // Only a troop that is off the map can be placed, so a repeated placement changes nothing. To
    // move a troop, the peer has to take it off first.
    if (!(t.mapFlags & kOffMap)) return;
    battleCalls.placeTroop(m.troop, m.col, m.row);
    t.facing = m.facing;
    t.formation = m.formation;
    t.mapFlags &= static_cast<uint8_t>(~kOffMap);
    const Figure* leader = figure_exists(t.figureList[0]) ? figures[t.figureList[0]] : nullptr;
    // The leader decides for the whole troop: animation 1 below 10000 together with animation 9
    // above it makes every existing figure fly. A value of exactly 10000 satisfies neither test.
    if (leader && leader->anims[1].value() < kNoAnimation && leader->anims[9].value() > kNoAnimation) {
      for (int i = 0; i < t.figureCount && i < kMaxTroopFigures; ++i) {
        if (!figure_exists(t.figureList[i])) continue;
        Figure& f = *figures[t.figureList[i]];
        f.figureFlags |= kFlyingFlag;
        f.altitude = kFlyingAltitude;
        f.animKind = kFlyingAnimation;
      }
    }
  } else {
    battleCalls.removeTroopFromMap(m.troop);
    t.mapFlags |= kOffMap;
  }
  // Reached after both placing and taking off, but not when the message was ignored above.
  post_input_event(kRedrawEvent);
}

// BRAUCHE_AUFSTELLUNG: the own troops on the map go back to the asker.
void send_own_deployment(int32_t connection) {
  for (int i = 0; i < kRegimentSlots; ++i) {
    const Troop* t = troops[i];
    if (!t || !playerTable.OwnsTroopById(kControllerLocal, i) || (t->mapFlags & kOffMap)) continue;
    const int leader = t->figureList[0];
    if (!figure_exists(leader)) continue;
    // Zeroed fields matter here: takeOff stays 0, so the receiver's on_place_unit treats the
    // record as a placement and not as a removal.
    msg::UnitPlaceUnitTo m{};
    m.figureCount = t->figureCount;
    m.facing = t->facing;
    m.formation = t->formation;
    // The leader's cell stands for the whole troop, which is why a troop without an existing
    // leader is skipped.
    m.col = static_cast<uint16_t>(figures[leader]->col);
    m.row = static_cast<uint16_t>(figures[leader]->row);
    m.troop = static_cast<uint16_t>(i);
    gamecom_send(connection, &m, sizeof m, message_type_value(T::UNIT_PLACEUNITTO));
  }
}

void on_start_fight(int a, int b) {
  for (int t : {a, b})
    if (troops[t]->state != B_KAMPF) push_order_history(t);
  troops[a]->state = B_KAMPF;
  troops[b]->state = B_KAMPF;
  troops[a]->targetTroop = b;
  troops[b]->targetTroop = a;
  group_attack_leader_target(a, group_leader_of(a));
  group_attack_leader_target(b, group_leader_of(b));
}

// A figure moves into another cell when that cell has room; false when it stays.
bool move_figure(int figure, int col, int row) {
  Figure& f = *figures[figure];
  const int cell = row * mapWidth + col;
  // The new cell is claimed before the old one is released, so a full cell leaves the figure and
  // its fields exactly as they were. Cells are numbered row by row: on a map 100 wide, row 3,
  // column 7 is cell 307.
  if (!add_figure_to_cell(cell, figure)) return false;
  remove_figure_from_cell(f.cell, figure, cell);
  f.col = static_cast<int16_t>(col);
  f.row = static_cast<int16_t>(row);
  f.cell = cell;
  return true;
}

void on_find_nachrueck(const msg::FindNachrueck& m) {
  Figure& f = *figures[m.figure];
  FigureMotion& motion = *figureMotions[m.figure];
  motion.moveDx = m.steps[0];
  motion.moveDy = m.steps[1];
  motion.moveError = m.steps[2];
  motion.moveSignY = m.steps[3];
  motion.moveSignX = m.steps[4];
  motion.moveDone = m.steps[5];
  motion.moveTotal = m.steps[6];
  // A figure already in the right cell is not added to it again. If the new cell is full the
  // figure stays where it is, yet the pixel offset, facing and flags below are still taken over.
  if (f.col != m.col || f.row != m.row) move_figure(m.figure, m.col, m.row);
  f.pixelX = m.pixelX;
  f.pixelY = m.pixelY;
  f.facing = m.facing;
  f.figureFlags = m.figureFlags;
}

// FORCE_UNITTO's cells by list position, while another copy's figure list may still hold a figure
// the owner's has lost (or lack one the owner's still holds): such cells wait, one set a troop,
// until both lists hold as many figures (apply_waiting_rest_cells).
std::map<int, msg::ForceUnitTo> waitingRests;

// Each troop's living figures the last time this copy's list held so many (key troop * 32 + count):
// an owner's cells sent before it heard of a kill here name this copy's figures of that time.
std::map<int, std::array<uint16_t, kMaxTroopFigures>> listsByCount;

// Keys stay distinct as long as a count is below 32: troop 3 with 5 figures gives 101.
int list_key(int troop, int count) { return troop * 32 + count; }

bool living_member(const Troop& t, int figure) {
  for (int i = 0; i < troop_figure_count(t); ++i)
    if (t.figureList[i] == figure) return true;
  return false;
}

// Every listed figure (0: none) that changes cells leaves its own first, so figures that trade places
// both find room; one whose new cell is full goes back to its old one.
void place_figures(const uint16_t* list, const msg::ForceUnitTo& m) {
  const int n = std::clamp<int>(m.figureCount, 0, kMaxTroopFigures);
  int from[kMaxTroopFigures] = {};
  for (int i = 0; i < n; ++i) {
    // −1 marks a position to be left out of the second pass: it has no figure, or its figure
    // already stands in the right cell.
    from[i] = -1;
    if (list[i] == 0) continue;
    Figure& f = *figures[list[i]];
    if (f.cell == m.figureRow[i] * mapWidth + m.figureCol[i]) continue;
    from[i] = f.cell;
    remove_figure_from_cell(f.cell, list[i], -1);
  }
  for (int i = 0; i < n; ++i) {
    if (from[i] < 0) continue;
    Figure& f = *figures[list[i]];
    const int cell = m.figureRow[i] * mapWidth + m.figureCol[i];
    if (add_figure_to_cell(cell, list[i])) {
      f.col = m.figureCol[i];
      f.row = m.figureRow[i];
      f.cell = cell;
      // The figure is set down at once rather than walked over, so no pixel offset from its former
      // step may remain.
      f.pixelX = f.pixelY = 0;
    } else {
      // Column, row and cell were not touched in this case, so they still describe the old cell.
      add_figure_to_cell(from[i], list[i]);
    }
  }
}

void place_members(const Troop& t, const msg::ForceUnitTo& m) {
  uint16_t list[kMaxTroopFigures] = {};
  // Position i of the message is matched with position i of the local list. That is right only
  // while both lists hold the same figures, so callers compare the counts first.
  for (int i = 0; i < std::min<int>(m.figureCount, troop_figure_count(t)); ++i) list[i] = t.figureList[i];
  place_figures(list, m);
}

// Cells the owner sent before it heard of kills here: by this copy's list of that count, those
// still living.
bool place_by_earlier_list(const Troop& t, const msg::ForceUnitTo& m) {
  const auto earlier = listsByCount.find(list_key(m.troop, m.figureCount));
  if (earlier == listsByCount.end()) return false;
  uint16_t list[kMaxTroopFigures] = {};
  for (int i = 0; i < m.figureCount && i < kMaxTroopFigures; ++i)
    if (living_member(t, earlier->second[i])) list[i] = earlier->second[i];
  place_figures(list, m);
  // The loop starts at 1: the followers are reset, while the leader's motion stays as it is,
  // because this path does not take over the one in the message.
  for (int i = 1; i < troop_figure_count(t); ++i) {
    FigureMotion& fm = *figureMotions[t.figureList[i]];
    fm.isLeader = 0;
    fm.pathStatus = 0;
    fm.arrivals = 0;
  }
  return true;
}

void on_force_unitto(const msg::ForceUnitTo& m) {
  Troop& t = *troops[m.troop];
  if (m.figureCount <= 0 || t.figureCount == 0) return;  // a troop dead here is not put back on the map
  // A newer message replaces cells still waiting from an older one, even if it can be applied at
  // once.
  waitingRests.erase(m.troop);
  t.state = m.state;
  t.deployCol = static_cast<uint16_t>(m.col);
  t.deployRow = static_cast<uint16_t>(m.row);
  // The count is not taken over: every death travels as its own message, and a count the owner
  // sent before a peer's kill reached it would bring the dead figure back with the hit points it
  // had left. While the counts differ, a list position names another figure on each copy.
  if (m.figureCount > t.figureCount && place_by_earlier_list(t, m)) return;
  if (m.figureCount != t.figureCount) {
    // State and deployment cell are already taken over at this point; only the figures' cells
    // wait. This happens when the owner has fewer figures than this copy, or when it has more and
    // no list of that size was noted.
    waitingRests[m.troop] = m;
    return;
  }
  const int leader = t.figureList[0];
  Figure& f = *figures[leader];
  FigureMotion& motion = *figureMotions[leader];
  place_members(t, m);
  // Tested after place_members, because the leader stays in its old cell when the new one is full.
  // The owner's motion is copied only if the leader really arrived; otherwise its own motion is
  // kept and the path step is set one past pathStatus, so 7 gives 8.
  if (f.col == m.figureCol[0] && f.row == m.figureRow[0])
    std::memcpy(&motion, &m.leaderMotion, sizeof motion);
  else if (motion.pathStatus < 51)
    motion.pathStep = static_cast<uint8_t>(motion.pathStatus + 1);
  for (int i = 1; i < m.figureCount; ++i) {
    FigureMotion& fm = *figureMotions[t.figureList[i]];
    fm.isLeader = 0;
    fm.pathStatus = 0;
    fm.arrivals = 0;
  }
}

void on_sync_uhrzeit(const msg::SyncUhrzeit& m) {
  worldClock.SetTime(m.timeOfDay);
  WindRecord wind{};
  std::memcpy(&wind, m.wind, sizeof wind);
  worldClock.wind = wind;
  worldClock.precipAmount = m.precipAmount;
  worldClock.precipFalling = m.precipStrength;
  worldClock.precipMode = m.precipFlag;
  // Going through int32_t keeps the sign of a negative value: −1 becomes 0xFFFFFFFF.
  worldClock.shade = static_cast<uint32_t>(static_cast<int32_t>(m.fog));
}

void on_item_found(const msg::ItemMessage& m) {
  Troop& t = *troops[m.troop];
  const int player = t.owner;
  // These two finds are paid out as 50 or 100 gold to the troop's owner and take up no item slot.
  if (m.item == kGoldSmallFound || m.item == kGoldLargeFound) {
    add_loot_gold(player, m.item == kGoldSmallFound ? 50 : 100);
    return;
  }
  for (uint8_t& slot : t.items) {
    if (slot != 0) continue;
    // Slots hold the item number plus one, so that 0 can mean empty and item 0 is stored as 1.
    // With all slots taken the loop ends without storing, counting or reporting anything.
    slot = static_cast<uint8_t>(m.item + 1);
    count_found_item(player, m.item);
    referee.HandleEvent(kRefereeItemFound, m.troop, m.item);  // it acts only in a running battle
    return;
  }
}

void on_drop_item(const msg::ItemMessage& m) {
  Troop& t = *troops[m.troop];
  for (int slot = 0; slot < kItemSlots; ++slot) {
    // The top bit of a slot is ignored in the comparison, so item 4 matches both 5 and 133.
    if ((t.items[slot] & 0x7f) != m.item + 1) continue;
    // Later items move up and the last slot is emptied, which keeps the free slots at the end.
    // Dropping from slot 1 moves slots 2 to 4, three bytes.
    std::memmove(&t.items[slot], &t.items[slot + 1], kItemSlots - 1 - slot);
    t.items[kItemSlots - 1] = 0;
  }
}

void finish_building(int troop) {
  // The builder may no longer exist when the message arrives; the change to the map still counts,
  // so a missing troop is simply passed over.
  if (Troop* t = troop_at(troop); t && troop < kRegimentSlots) t->buildKind = 0;
}

void on_update_wall(const msg::UpdateWall& m) {
  map_cell_at(m.col, m.row)->terrain = static_cast<int8_t>(m.terrain & 0xff);
  // The terrain is set whether or not a wall object is found. A result of 0 or less means none,
  // and then only the object's progress is left out.
  const int object = find_map_object(kWallObject, m.col, m.row);
  if (object > 0) mapObjects[object].params[0] = static_cast<uint8_t>(m.progress);
  if ((m.progress & 0xff) > kWallDoneProgress) finish_building(m.troop);
}

constexpr int kTerrainBuilt = 15;
constexpr int kSiteTerrainObject = 34, kSiteRaiseObject = 37;

// A type-37 building raises the ground around it.
void raise_building_ground(int col, int row) {
  // The site's own row gets three cells of height 2 between two of height 1: for column 10, cells
  // 9 to 11 are high and 8 and 12 low.
  for (int dx = -1; dx <= 1; ++dx) set_cell_type_and_height(col + dx, row, kTerrainBuilt, 2);
  set_cell_type_and_height(col - 2, row, kTerrainBuilt, 1);
  set_cell_type_and_height(col + 2, row, kTerrainBuilt, 1);
  // The step to a neighbouring cell differs between even and odd rows of the hex grid, hence the
  // table choice by the row's lowest bit.
  const HexStep& up = hexNeighbours[row & 1][0];
  const int c = col + up.dx, r = row + up.dy;
  set_cell_type_and_height(c, r, kTerrainBuilt, 1);
  set_cell_type_and_height(c - 1, r, kTerrainBuilt, 1);
  set_cell_type_and_height(c + 2, r, kTerrainBuilt, 1);
  set_cell_type_and_height(c + 2, r, kTerrainBuilt, 1);
}

void on_update_building(const msg::UpdateBuilding& m) {
  const int object = find_map_object(m.type, m.col, m.row);
  // Without the object nothing else happens: the builder is not released and the ground is not
  // changed.
  if (object <= 0) return;
  mapObjects[object].params[0] = static_cast<uint8_t>(m.progress);
  // Progress up to 7 is only recorded. From 8 on the builder is released and, for the two site
  // types below, the ground changes.
  if ((m.progress & 0xff) <= kBuildingDoneProgress7) return;
  finish_building(m.troop);
  if (m.type == kSiteTerrainObject) map_cell_at(m.col, m.row)->terrain = static_cast<int8_t>(kTerrainBuilt);
  if (m.type == kSiteRaiseObject) raise_building_ground(m.col, m.row);
}

// The result says whether the type is known here, not whether anything changed: a placement
// outside deployment or a formation outside play is ignored and still returns true. False lets the
// caller go on to the joiner's messages.
bool apply_battle_message(int type, int32_t connection, const uint8_t* p, int ownState) {
  switch (static_cast<T>(type)) {
    case T::UNIT_GOTO: on_unit_goto(read_record<msg::UnitGoto>(p)); return true;
    case T::UNIT_PLACEUNITTO: on_place_unit(read_record<msg::UnitPlaceUnitTo>(p), ownState); return true;
    case T::BRAUCHE_AUFSTELLUNG: send_own_deployment(connection); return true;
    case T::INIT_SCHUSS: {
      const auto m = read_record<msg::InitSchuss>(p);
      // A negative target means a shot at a cell. The cell is not among fireShot's arguments, so
      // it has to be in the troop before the call.
      if (m.target < 0) troops[m.troop]->targetCell = m.targetCell;
      // The complement is negative even for troop 0 (~0 is −1, ~5 is −6) and can be turned back
      // into the number, which plain negation could not signal for 0.
      battleCalls.fireShot(~m.troop, m.member, m.target, m.kind);
      return true;
    }
    case T::MAKE_FIRE: {
      const auto m = read_record<msg::MakeFire>(p);
      battleCalls.makeBurnMark(kRemote, m.col, m.row, m.strength, m.mode, m.variant);
      return true;
    }
    case T::SET_FORM: {
      const auto m = read_record<msg::SetForm>(p);
      // Formation changes count only while this player is in the battle proper; at other times the
      // message is used up without effect.
      if (ownState == PS_PLAYING) battleCalls.setFormation(~m.troop, m.formation, m.facing, m.col, m.row, m.mode);
      return true;
    }
    case T::START_FIGHT: {
      const auto m = read_record<msg::StartFight>(p);
      on_start_fight(m.a, m.b);
      return true;
    }
    case T::UNIT_BEFEHL: {
      const auto m = read_record<msg::UnitBefehl>(p);
      battleCalls.setTroopState(~m.troop, m.state, m.opponent);
      return true;
    }
    case T::ADD_HASCH: {
      const auto m = read_record<msg::AddHasch>(p);
      battleCalls.createMapObject(~m.type, m.param[0], m.param[1], m.param[2], m.graphic, m.mode, m.col, m.row,
                                  static_cast<int16_t>(m.extra));
      return true;
    }
    case T::DEL_HASCH: {
      const auto m = read_record<msg::DelHasch>(p);
      // This call takes the negated object number, not the complement used by its neighbours:
      // object 5 is passed as −5, not −6.
      battleCalls.removeMapObject(m.col, m.row, -m.object, m.mode);
      return true;
    }
    case T::ADD_UNIT_TO_GROUP: {
      const auto m = read_record<msg::AddUnitToGroup>(p);
      battleCalls.joinBattleGroup(~m.leader, m.troop);
      return true;
    }
    case T::SUB_UNIT_FROM_GROUP: battleCalls.leaveBattleGroup(~read_record<msg::TroopOnly>(p).troop); return true;
    case T::RUNTER_NEHMEN: battleCalls.withdrawTroop(~read_record<msg::TroopOnly>(p).troop); return true;
    case T::CLEAR_EVENT: battleCalls.clearTroopMicrocode(~read_record<msg::TroopOnly>(p).troop); return true;
    case T::FIND_NACHRUECK: on_find_nachrueck(read_record<msg::FindNachrueck>(p)); return true;
    case T::FORCE_UNITTO: on_force_unitto(read_record<msg::ForceUnitTo>(p)); return true;
    case T::MAKE_KRATER: {
      const auto m = read_record<msg::MakeKrater>(p);
      battleCalls.makeCrater(kRemote, m.col, m.row);
      return true;
    }
    case T::MULTIBAS_MOVE: {
      const auto m = read_record<msg::MultibasMove>(p);
      troops[m.troop]->moveTarget = m.pathTarget;
      *troopPaths[m.troop] = m.path;
      troops[m.troop]->state = m.state;
      return true;
    }
    case T::MULTIBAS_MOVE_CONT: {
      const auto m = read_record<msg::MultibasMoveCont>(p);
      *troopPaths[m.troop] = m.path;
      troops[m.troop]->state = m.state;
      return true;
    }
    case T::UNIT_GOTO_CONT: on_unit_goto_cont(read_record<msg::UnitGotoCont>(p)); return true;
    case T::LAUNCH_BIRDS: {
      const auto m = read_record<msg::LaunchBirds>(p);
      battleCalls.launchBirds(kFlockPeer, m.col, m.row, m.count, m.fromCol, m.fromRow);
      return true;
    }
    case T::LAUNCH_BATS: {
      const auto m = read_record<msg::LaunchBats>(p);
      battleCalls.launchBats(kFlockPeer, m.col, m.row, m.count);
      return true;
    }
    case T::ITEM_FOUND: on_item_found(read_record<msg::ItemMessage>(p)); return true;
    case T::DROP_ITEM: on_drop_item(read_record<msg::ItemMessage>(p)); return true;
    case T::UPDATE_WALL: on_update_wall(read_record<msg::UpdateWall>(p)); return true;
    case T::UPDATE_BUILDING: on_update_building(read_record<msg::UpdateBuilding>(p)); return true;
    case T::FLUCHT_VOM_FELD: {
      const auto m = read_record<msg::FluchtVomFeld>(p);
      // Called directly, not through battleCalls, so replacing the table's entries does not affect
      // it.
      leave_map_from_peer(m.troop, m.enemy);
      return true;
    }
    default: return false;
  }
}

// The messages that the host decides and only a joiner applies.
bool apply_joiner_message(int type, int32_t connection, const uint8_t* p, uint32_t length) {
  // Seat 0 is the host's. The summon and burning receivers get this as a flag along with the
  // record's size.
  const bool fromHost = gameSession.connectionSeat[connection] == 0;
  const int size = static_cast<int>(length);
  switch (static_cast<T>(type)) {
    case T::SYNC_UHRZEIT: on_sync_uhrzeit(read_record<msg::SyncUhrzeit>(p)); return true;
    case T::LOAD_SINGLE_UNIT:
    case T::SUMMON_GHOST: return receive_summon_message(type, fromHost, p, size);
    case T::SET_VERBRENNT: return receive_set_verbrennt(type, fromHost, p, size);
    default: return false;
  }
}

}  // namespace

BattleCalls battleCalls = kRealCalls;

void reset_battle_calls() { battleCalls = kRealCalls; }

// Settles cells that on_force_unitto put aside. With 4 cells waiting for a troop of 5, the set
// stays until a death here brings the count to 4 and is then applied; if the count falls to 3
// first, the set no longer fits and is dropped.
void apply_waiting_rest_cells() {
  for (auto it = waitingRests.begin(); it != waitingRests.end();) {
    const Troop* t = regiment_exists(it->first) ? troops[it->first] : nullptr;
    // A troop that walks or fights again gets new cells from its owner when it rests.
    if (!t || t->figureCount == 0 || t->state != B_NIX || it->second.figureCount > t->figureCount) {
      // erase returns the following entry, so the loop advances itself only when it keeps one.
      it = waitingRests.erase(it);
    } else if (it->second.figureCount == t->figureCount) {
      place_members(*t, it->second);
      it = waitingRests.erase(it);
    } else {
      ++it;
    }
  }
}

// Has to run while a list is still complete, since place_by_earlier_list can use only counts noted
// before a death. Noting 5 figures and later 4 keeps both lists; noting the same count again
// replaces the older list.
void note_troop_lists() {
  for (int troop = 0; troop < kRegimentSlots; ++troop) {
    const Troop* t = troops[troop];
    if (!t || t->figureCount == 0) continue;
    auto& list = listsByCount[list_key(troop, troop_figure_count(*t))];
    // Unused positions become 0, which place_figures reads as no figure.
    for (int i = 0; i < kMaxTroopFigures; ++i) list[i] = i < troop_figure_count(*t) ? t->figureList[i].get() : 0;
  }
}

// Both maps are keyed by troop number, so entries left from one battle would be applied to
// whichever troop has that number in the next.
void forget_waiting_rest_cells() {
  waitingRests.clear();
  listsByCount.clear();
}

bool receive_battle_message(int type, int32_t connection, const uint8_t* p, uint32_t length, int ownState) {
  const int size = static_cast<int>(length);
  // The first receiver that accepts the message ends the search, so later ones see only types the
  // earlier ones refused.
  if (receive_damage_message(type, p, size) || receive_ability_message(type, p, size) ||
      receive_building_message(type, p, size))
    return true;
  if (apply_battle_message(type, connection, p, ownState)) return true;
  // A host returns false for the messages that it decides itself, leaving its own clock and
  // weather untouched by peers.
  if (!gameSession.isHost.load()) return apply_joiner_message(type, connection, p, length);
  return false;
}
