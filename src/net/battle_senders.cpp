/*
 * Each sender fills a zeroed payload record and passes it to send_to_all with its message type, so
 * a field that is not set travels as zero. Those that look up a troop or figure send nothing when
 * the lookup gives null. Two do more than send: send_start_fight changes both troops first, and
 * send_force_unitto notes in sentRestCount how many figures it sent, which
 * resend_rest_cells_after_losses later compares with the living list.
 */
#include "net/battle_senders.h"

#include <algorithm>
#include <cstring>

#include "battle/control/hooks.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/troop_tables.h"
#include "net/gamecom_send.h"
#include "net/message_payloads.h"

namespace {

using T = GameComMessageType;

// The leader is the figure at list position 0. Index 0 counts as no figure, as does one from
// kFigureSlots up; the result is then null and callers leave leaderMotion zeroed.
const FigureMotion* leader_motion(const Troop& t) {
  const int f = troop_member(t, 0);
  return f >= 1 && f < kFigureSlots ? figureMotions[f] : nullptr;
}

constexpr int kRemoteController = 4;  // controllers above this belong to other machines

// The figure count each troop's last FORCE_UNITTO gave, 0 before the first.
int sentRestCount[kRegimentSlots] = {};

void send_troop_only(T type, int troop) {
  msg::TroopOnly m{};
  m.troop = troop;
  send_to_all(type, m);
}

}  // namespace

// The opponent and path target come from the troop record, not from the arguments, so a caller
// that changes targetTroop or moveTarget has to do so before this call. Both formations are cut to
// one byte: -1 would go out as 255.
void send_unit_goto(int troop, int formation, int facing, int state, int groupFormation) {
  const Troop* t = troop_at(troop);
  if (!t) return;
  msg::UnitGoto m{};
  m.troop = troop;
  m.facing = facing;
  m.state = state;
  m.opponent = t->targetTroop;
  m.pathTarget = t->moveTarget;
  if (const FigureMotion* motion = leader_motion(*t)) m.leaderMotion = *motion;
  m.formation = static_cast<uint8_t>(formation);
  m.groupFormation = static_cast<uint8_t>(groupFormation);
  send_to_all(T::UNIT_GOTO, m);
}

void send_unit_goto_cont(int troop, int state) {
  const Troop* t = troop_at(troop);
  if (!t) return;
  msg::UnitGotoCont m{};
  m.state = static_cast<uint8_t>(state);
  m.troop = troop;
  if (const FigureMotion* motion = leader_motion(*t)) m.leaderMotion = *motion;
  send_to_all(T::UNIT_GOTO_CONT, m);
}

void send_unit_placeunitto(int troop, int col, int row, int takeOff) {
  const Troop* t = troop_at(troop);
  if (!t) return;
  msg::UnitPlaceUnitTo m{};
  m.takeOff = static_cast<uint8_t>(takeOff);
  m.figureCount = t->figureCount;
  m.facing = t->facing;
  m.formation = t->formation;
  m.col = static_cast<uint16_t>(col);
  m.row = static_cast<uint16_t>(row);
  m.troop = static_cast<uint16_t>(troop);
  send_to_all(T::UNIT_PLACEUNITTO, m);
}

void send_init_schuss(int troop, int member, int target, int kind, int targetCell) {
  msg::InitSchuss m{};
  m.troop = troop;
  m.member = member;
  m.target = target;
  m.kind = kind;
  m.targetCell = targetCell;
  send_to_all(T::INIT_SCHUSS, m);
}

// figure_at is asked first, so figureMotions is indexed only for a figure it found. Without a
// motion record nothing is sent, as the step values come from there.
void send_find_nachrueck(int figure) {
  const Figure* f = figure_at(figure);
  const FigureMotion* motion = f ? figureMotions[figure] : nullptr;
  if (!f || !motion) return;
  msg::FindNachrueck m{};
  m.figure = figure;
  m.col = f->col;
  m.row = f->row;
  m.pixelX = f->pixelX;
  m.pixelY = f->pixelY;
  m.cell = f->cell;
  m.facing = f->facing;
  m.figureFlags = f->figureFlags;
  // The record holds these as a bare array, so the order is part of the message: the Y sign stands
  // before the X sign, and a reader must unpack them the same way.
  const les16 steps[7] = {motion->moveDx,    motion->moveDy,   motion->moveError, motion->moveSignY,
                          motion->moveSignX, motion->moveDone, motion->moveTotal};
  std::copy(std::begin(steps), std::end(steps), m.steps);
  send_to_all(T::FIND_NACHRUECK, m);
}

// Cells are stored by list position. A position without a figure keeps cell 0,0 and the later ones
// are not moved up, so index i names the same list entry throughout.
void send_force_unitto(int troop) {
  const Troop* t = troop_at(troop);
  if (!t) return;
  msg::ForceUnitTo m{};
  m.troop = troop;
  m.state = t->state;
  const int count = troop_figure_count(*t);
  m.figureCount = static_cast<int16_t>(count);
  for (int i = 0; i < count; ++i) {
    if (const Figure* f = list_figure(*t, i)) {
      m.figureCol[i] = f->col;
      m.figureRow[i] = f->row;
    }
  }
  if (const Figure* leader = list_figure(*t, 0)) {
    m.col = leader->col;
    m.row = leader->row;
  }
  if (const FigureMotion* motion = leader_motion(*t)) m.leaderMotion = *motion;
  // The count noted is the one just packed, so the next resend check measures losses from this
  // message on.
  if (troop >= 0 && troop < kRegimentSlots) sentRestCount[troop] = count;
  send_to_all(T::FORCE_UNITTO, m);
}

// A troop sent with 12 figures and now holding 9 is sent again; that call notes 9, so the next
// check stays quiet until the count changes once more. A troop with no figures left is not sent.
void resend_rest_cells_after_losses() {
  for (int troop = 0; troop < kRegimentSlots; ++troop) {
    const Troop* t = troops[troop];
    // A noted count of 0 means there are no earlier cells to correct. Troops of other machines and
    // those in a state other than B_NIX are passed over, and their noted count stays.
    if (!t || sentRestCount[troop] == 0 || t->controller > kRemoteController || t->state != B_NIX) continue;
    const int count = troop_figure_count(*t);
    if (count != 0 && count != sentRestCount[troop]) send_force_unitto(troop);
  }
}

// A count left from the last battle would make the new troop in that slot look as if it had lost
// figures, and its cells would be sent without need.
void forget_sent_rest_cells() { std::fill(std::begin(sentRestCount), std::end(sentRestCount), 0); }

// Both troops are checked before either is changed, so a missing one leaves the other as it was.
void send_start_fight(int a, int b) {
  Troop* ta = troop_at(a);
  Troop* tb = troop_at(b);
  if (!ta || !tb) return;
  // This has to come before the states are set: afterwards both would read B_KAMPF and no order
  // would be saved.
  for (int troop : {a, b})
    if (troop_at(troop)->state != B_KAMPF) push_order_history(troop);
  ta->state = B_KAMPF;
  tb->state = B_KAMPF;
  ta->targetTroop = b;
  tb->targetTroop = a;
  group_attack_leader_target(a, b);
  group_attack_leader_target(b, a);
  // Only the two indices are packed; the states and targets set above are not in the message.
  msg::StartFight m{};
  m.a = a;
  m.b = b;
  send_to_all(T::START_FIGHT, m);
}

// Some fields change name on the way: shade goes out as fog and precipFalling as precipStrength.
// precipVarying is reduced to 0 or 1, so a value of 3 is sent as 1.
void send_sync_uhrzeit(const ClockMessage& clock) {
  msg::SyncUhrzeit m{};
  m.timeOfDay = clock.timeOfDay;
  m.precipAmount = clock.precipAmount;
  m.precipStrength = clock.precipFalling;
  m.fog = static_cast<int32_t>(clock.shade);
  for (int i = 0; i < 7; ++i) m.wind[i] = clock.wind[i];
  m.precipFlag = clock.precipVarying != 0;
  send_to_all(T::SYNC_UHRZEIT, m);
}

void send_runter_nehmen(int troop) { send_troop_only(T::RUNTER_NEHMEN, troop); }
void send_clear_event(int troop) { send_troop_only(T::CLEAR_EVENT, troop); }

void send_multibas_move(int troop, int state) {
  const Troop* t = troop_at(troop);
  if (!t) return;
  msg::MultibasMove m{};
  m.troop = troop;
  // A troop without a path still sends the message, with the path left zeroed.
  if (const TroopPath* p = troopPaths[troop]) m.path = *p;
  m.state = static_cast<uint8_t>(state);
  m.pathTarget = t->moveTarget;
  send_to_all(T::MULTIBAS_MOVE, m);
}

void send_multibas_move_cont(int troop, int state) {
  if (!troop_at(troop)) return;
  msg::MultibasMoveCont m{};
  m.troop = troop;
  m.state = static_cast<uint8_t>(state);
  if (const TroopPath* p = troopPaths[troop]) m.path = *p;
  send_to_all(T::MULTIBAS_MOVE_CONT, m);
}

void send_launch_birds(int troop, int col, int row, int count, int fromCol, int fromRow) {
  msg::LaunchBirds m{};
  m.actor = troop;
  m.col = col;
  m.row = row;
  m.count = count;
  m.fromCol = fromCol;
  m.fromRow = fromRow;
  send_to_all(T::LAUNCH_BIRDS, m);
}

void send_launch_bats(int troop, int col, int row, int count) {
  msg::LaunchBats m{};
  m.actor = troop;
  m.col = col;
  m.row = row;
  m.count = count;
  send_to_all(T::LAUNCH_BATS, m);
}

void send_switch_figure_set(int troop, int on) {
  msg::SwitchFigureSet m{};
  m.troop = troop;
  m.on = static_cast<uint8_t>(on);
  send_to_all(T::SWITCH_FIGURE_SET, m);
}

void send_item_found(int troop, int item) {
  msg::ItemMessage m{};
  m.troop = troop;
  m.item = static_cast<uint16_t>(item);
  send_to_all(T::ITEM_FOUND, m);
}

void send_drop_item(int troop, int item) {
  msg::ItemMessage m{};
  m.troop = troop;
  m.item = static_cast<uint16_t>(item);
  send_to_all(T::DROP_ITEM, m);
}

// Progress and terrain keep only their low byte: 256 goes out as 0 and -1 as 255.
void send_update_wall(int col, int row, int progress, int terrain, int troop) {
  msg::UpdateWall m{};
  m.col = col;
  m.row = row;
  m.progress = progress & 0xFF;
  m.terrain = terrain & 0xFF;
  m.troop = troop;
  send_to_all(T::UPDATE_WALL, m);
}

void send_update_building(int type, int col, int row, int progress, int troop) {
  msg::UpdateBuilding m{};
  m.type = static_cast<uint16_t>(type);
  m.col = col;
  m.row = row;
  m.progress = progress & 0xFF;
  m.troop = troop;
  send_to_all(T::UPDATE_BUILDING, m);
}
