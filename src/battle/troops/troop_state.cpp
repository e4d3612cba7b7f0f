/*
 * Moves troops from one state to another under worldLock. A change passes the refusal checks
 * first, then goes out to the peers if it is to be sent, and only then are the old state's flight
 * values settled, the new state's entry actions run and the state itself stored. Entry actions
 * therefore still find the old state in the troop, which is how the order history receives the
 * order being left. Functions holding the lock call others that take it again, so it must be
 * re-entrant.
 */
#include "battle/troops/troop_state.h"

#include <cstring>

#include "base/world_lock.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_stamina.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kRemoteController = 4;  // controllers above this belong to other machines
constexpr int kSendToAll = 2;

bool leader_in_cave(const Troop& t) {
  const Figure* f = list_figure(t, 0);
  if (!f || !mapCells || f->col < 0 || f->row < 0 || f->col >= mapWidth || f->row >= mapHeight) return false;
  const int terrain = mapCells[f->row * mapWidth + f->col].terrain;
  return terrain == TERRAIN_CAVE || terrain == TERRAIN_CAVE_HARD;
}

void send_unit_befehl(int state, int troop, int actor) {
  // For the idle state this hook runs before the state message goes out, while the troop still
  // holds its old state.
  if (state == B_NIX) troopsHooks.sendForceUnitTo(troop);
  uint8_t payload[kUnitBefehlBytes] = {};
  payload[0] = static_cast<uint8_t>(state);
  store_le<int32_t>(payload + 4, troop);
  store_le<int32_t>(payload + 8, actor);
  troopsHooks.gamecomSend(kSendToAll, payload, kUnitBefehlBytes, kMsgUnitBefehl);
}

// Ends a take-off or landing at once when another state replaces it.
void leave_flight_state(Troop& t, int oldState, int state) {
  const bool land = oldState == B_LANDE && state != B_LANDE;
  // A landing that replaces a take-off counts as well: its figures are put at altitude 220 here,
  // because entering B_LANDE sets no altitude.
  const bool rise = !land && oldState == B_START && state != B_START;
  if (!land && !rise) return;
  for (int i = 0; i < troop_full_strength(t); ++i) {
    Figure* f = list_figure(t, i);
    if (!f) continue;
    f->altitude = static_cast<uint8_t>(land ? 0 : kFlightAltitude);
    f->animKind = static_cast<uint8_t>(land ? 0 : kAnimKindFlying);
    f->figureFlags = static_cast<uint8_t>(land ? f->figureFlags & ~FF_FLYING_HIGH : f->figureFlags | FF_FLYING_HIGH);
  }
}

void enter_state(int troop, Troop& t, int oldState, int state, int actor) {
  const int now = troopsHooks.gameSeconds();
  switch (state) {
    case B_NIX:
      if (oldState != B_NIX) adjust_troop_stamina(troop, 0, now);
      break;
    case B_KAMPF:
      if (oldState != B_KAMPF) {
        t.strikeCount = 0;
        // With a nonzero now, amount 0 only renews the stamps, so time spent in the old state is
        // not charged to the fight.
        adjust_troop_stamina(troop, 0, now);
        push_order_history(troop);
      }
      // Set after the push, since a troop coming from B_FERNKAMP needs its old target for the
      // history entry. A repeated B_KAMPF also gets here and changes the target without resetting
      // strikeCount.
      t.targetTroop = actor;
      troopsHooks.groupAttackLeaderTarget(troop, static_cast<int>(t.groupLink.get() >> 16 & 0xffff));
      t.soundTime = troopsHooks.clockSteps() - troopsHooks.random() % kSoundTimeSpread;
      break;
    case B_FERNKAMP:
      if (oldState != B_FERNKAMP) {
        adjust_troop_stamina(troop, 0, now);
        push_order_history(troop);
      }
      t.targetTroop = actor;
      break;
    case B_START:
      for (int i = 0; i < troop_full_strength(t); ++i)
        if (Figure* f = list_figure(t, i)) {
          f->figureFlags = static_cast<uint8_t>(f->figureFlags | FF_FLYING_HIGH);
          f->animFrame = 0;
          f->altitude = 0;
          f->animKind = kAnimKindFlying;
        }
      break;
    case B_LANDE:
      for (int i = 0; i < troop_full_strength(t); ++i)
        if (Figure* f = list_figure(t, i)) f->animFrame = 0;
      break;
    case B_FLUCHT_2: push_order_history(troop); break;
    default: break;
  }
}

}  // namespace

int set_troop_state(int troop, int state, int actor) {
  WorldLockGuard lock(worldLock);
  bool send = true;
  if (troop < 0) {
    // The complement, unlike a minus sign, can mark troop 0 as well: ~0 is -1, and ~-1 is 0 again.
    troop = ~troop;
    send = false;
  }
  if (troop < 0 || troop >= kTroopSlots || !troops[troop]) return state;
  Troop& t = *troops[troop];
  const int oldState = t.state;
  if (troopsHooks.multiplayerOn() && send && t.controller > kRemoteController) return state;
  if ((state == B_KAMPF || state == B_FERNKAMP) && oldState == B_FLUCHT_2) return oldState;
  if (state == B_START && leader_in_cave(t)) return oldState;
  if (troopsHooks.multiplayerOn() && send) send_unit_befehl(state, troop, actor);

  leave_flight_state(t, oldState, state);
  enter_state(troop, t, oldState, state, actor);
  t.state = static_cast<uint8_t>(state);
  return state;
}

void push_order_history(int troop) {
  WorldLockGuard lock(worldLock);
  if (troop < 0 || troop >= kTroopSlots || !troops[troop]) return;
  Troop& t = *troops[troop];
  if (t.state == B_NIX) return;
  // Shifts four entries of 4 bytes back by one; the ranges overlap, hence memmove, and the oldest
  // of the five drops out.
  std::memmove(t.orderHistory + 4, t.orderHistory, 4 * (kOrderHistoryEntries - 1));
  uint8_t* entry = t.orderHistory;
  entry[0] = t.state;
  entry[1] = entry[2] = entry[3] = 0;
  if (t.state == B_MOVEUNIT || t.state == B_FASTUNIT) {
    // Keeps bits 16 to 23 and bits 0 to 7 of the target: 0x00120034 is stored as 0x12 and 0x34.
    entry[1] = static_cast<uint8_t>(t.moveTarget.get() >> 16);
    entry[2] = static_cast<uint8_t>(t.moveTarget.get());
  } else if (t.state == B_KAMPF || t.state == B_FERNKAMP || t.state == B_MAGIE) {
    store_le<uint16_t>(entry + 1, static_cast<uint16_t>(t.targetTroop.get()));
  }
  if (t.orderHistoryCount < kOrderHistoryMax) ++t.orderHistoryCount;
}

void stop_troop(int troop) {
  WorldLockGuard lock(worldLock);
  if (!troopsHooks.multiplayerOn()) {
    set_troop_state(troop, B_NIX, troop);
    return;
  }
  if (troop < 0 || troop >= kTroopSlots || !troops[troop]) return;
  const int controller = troops[troop]->controller;
  // The complemented index keeps the change local. Controller 0 is left alone here, while end_walk
  // counts it as owned.
  if (controller >= 1 && controller <= kRemoteController) set_troop_state(~troop, B_NIX, troop);
}

void end_walk(int troop) {
  WorldLockGuard lock(worldLock);
  if (!troopsHooks.multiplayerOn()) {
    set_troop_state(~troop, B_NIX, troop);
    return;
  }
  const bool owned =
      troop >= 0 && troop < kTroopSlots && troops[troop] && troops[troop]->controller <= kRemoteController;
  set_troop_state(owned ? troop : ~troop, B_NIX, troop);
}
