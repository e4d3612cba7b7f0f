/*
 * Turns a move click into a move target for one troop or for the members of its battle group.
 * order_move settles the walk or run mode first, since move_state reads it afterwards, and a
 * nonzero groupLink diverts the order to order_group. Either way a troop's event code is emptied
 * before its new target is set.
 */
#include "battle/control/troop_orders.h"

#include <cstdint>
#include <cstring>
#include <mutex>

#include "battle/control/hooks.h"
#include "battle/control/microcode_edit.h"
#include "battle/control/player_table.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kOrderMove = 1;
constexpr int kOrderRun = 6;
constexpr int kControllerRemote = 4;  // above: a troop of another machine

int move_state(int t, int target, const BattleOrderInput& input) {
  if (target >= 0 && playerTable.IsHostile(target, t)) {
    troops[t]->targetTroop = target;
    return B_ATTACK;
  }
  return input.moveMode == kOrderRun ? B_LAUFEN : B_BEWEGEN;
}

int order_group(int col, int row, int facing, int t, int target, const BattleOrderInput& input) {
  // The high half of groupLink names the leader and the low half the next member: 0x00050007 means
  // leader 5, then troop 7.
  const int leader = static_cast<int>(static_cast<uint32_t>(static_cast<int32_t>(troops[t]->groupLink)) >> 16);
  if (!troop_in_use(leader)) return 0;
  const int leaderFacing = troops[leader]->facing;
  int sum = 0;
  int member = leader;
  // A damaged chain that never returns to the leader stops after every slot was visited once.
  for (int visited = 0; visited < kRegimentSlots; ++visited) {
    clear_troop_microcode(member);
    int c = col, r = row, f = facing;
    if (member != leader) {
      controlHooks.groupMemberSlot(col, row, member, 0, facing < 0 ? leaderFacing : facing, &c, &r, &f);
    }
    sum += controlHooks.setMoveTarget(member, c, r, f, move_state(member, target, input));
    const uint32_t link = static_cast<uint32_t>(static_cast<int32_t>(troops[member]->groupLink));
    const int next = static_cast<int>(link & 0xffff);
    // The chain ends at an empty link, at 0xffff, back at the leader or at a slot not in use.
    if (link == 0 || next == 0xffff || next == leader || !troop_in_use(next)) break;
    member = next;
  }
  return sum;
}

}  // namespace

void clear_troop_microcode(int troop) {
  EventCodeLock lock;
  const bool fromPeer = troop < 0;
  // The complement lets a peer's request name troop 0 as well: -1 stands for 0 and -6 for 5.
  const int t = fromPeer ? ~troop : troop;
  if (t < 0 || t >= kRegimentSlots) return;
  int capacity = 0, used = 0;
  uint8_t* code = troop_event_code(t, &capacity, &used);
  if (code == nullptr) return;
  Troop* r = troops[t];
  if (controlHooks.networkGame() && !fromPeer) {
    if (r->controller > kControllerRemote) return;
    controlHooks.sendClearEvent(t);
  }
  r->timeTestStart = 0;
  r->timeTestPending = 0;
  // The capacity goes back into the high half and the used length in the low half becomes 0: 512
  // gives 0x02000000.
  r->eventCodeSize = static_cast<int32_t>(static_cast<uint32_t>(capacity) << 16);
  std::memset(code, 0, static_cast<size_t>(capacity));
  r->buildKind = 0;
}

int order_move(int col, int row, int facing, int t, int target) {
  BattleOrderInput& input = *controlHooks.battleOrderInput();
  if ((input.pendingOrder == kOrderMove || input.pendingOrder == kOrderRun) && !input.shiftHeld) {
    input.moveMode = input.pendingOrder;
    input.pendingOrder = 0;
  }
  // These are reset before the troop is checked, so a click without a valid troop clears them too.
  input.cursorTroop = -1;
  input.orderedTroop = -1;
  if (t < 0 || t >= kRegimentSlots || !troop_in_use(t)) return 0;
  if (troops[t]->groupLink != 0) return order_group(col, row, facing, t, target, input);
  clear_troop_microcode(t);
  const int state = move_state(t, target, input);
  if (facing < 0) facing = troops[t]->facing;
  return controlHooks.setMoveTarget(t, col, row, facing, state);
}
