/*
 * Takes one step through a cycle of orders that depends on what lies under the cursor.
 * next_order_kind finds the selected troop and the target, by_situation takes the step, and a last
 * rule overrides it for shooters that cannot walk. A kind with no place in the present situation
 * falls back to ORDER_MOVE.
 */
#include "battle/troops/move_order_kind.h"

#include "battle/troops/hooks.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kLaysFire = 0x04;  // troopFlags: may lay fire

const Troop* used(int troop) { return troop >= 0 && troop < kTroopSlots ? troops[troop] : nullptr; }

// The upper half of the link is the leader's slot, so 0x00050002 gives 5; no link gives -1,
// because 0 is itself a valid slot.
int group_leader(const Troop& t) { return t.groupLink.get() ? static_cast<int>(t.groupLink.get() >> 16 & 0xffff) : -1; }

// The hero's own orders after 18, 19, 20, 21, 22 and 24.
int next_hero_order(int kind) {
  switch (kind) {
    case 18: return 19;
    case 19: return 20;
    case 20: return 21;
    case 21: return 22;
    case 22: return 24;
    case 24: return 29;
    default: return ORDER_MOVE;
  }
}

bool hero_order(int kind) { return (kind >= 18 && kind <= 22) || kind == 24; }

int by_situation(int kind, const Troop& s, const Troop* target) {
  // Without a ranged attack this place in the chain becomes ORDER_MOVE, which closes the cycle.
  const int ranged = s.rangedKind ? ORDER_RANGED : ORDER_MOVE;
  const bool laysFire = (s.troopFlags & kLaysFire) != 0;
  const bool hero = s.troopClass == kHeroClassLetter;
  if (target && target->side == s.side) {
    switch (kind) {
      case ORDER_MOVE: return ORDER_RUN;
      case ORDER_MERGE:
      case ORDER_JOIN_GROUP: return laysFire ? ORDER_LAY_FIRE : ranged;
      case ORDER_RUN: {
        const int a = group_leader(s), b = group_leader(*target);
        // Two troops without a group both yield -1, so `a >= 0` keeps them from counting as one
        // group.
        return a >= 0 && a == b ? ORDER_JOIN_GROUP : ORDER_MERGE;
      }
      case ORDER_LAY_FIRE: return ranged;
      default: return ORDER_MOVE;
    }
  }
  if (target) {
    if (target->controller == s.controller || hero) return ORDER_MOVE;
    switch (kind) {
      case ORDER_MOVE: return s.rangedKind ? ORDER_RANGED : ORDER_RUN;
      case ORDER_RANGED:
      case ORDER_ABILITY: return ORDER_RUN;
      default: return ORDER_MOVE;
    }
  }
  if (kind == ORDER_MOVE) return ORDER_RUN;
  // Below -1 the cycle shrinks to move, run and ranged, without fire laying or the hero's orders.
  if (troopsHooks.selectedCount() < -1) return kind == ORDER_RUN ? ranged : ORDER_MOVE;
  if (hero) {
    // A hero that may lay fire goes 6, 7, 18, 19, 20, 21, 22, 24, 29 and back to 1.
    switch (kind) {
      case ORDER_RUN: return laysFire ? ORDER_LAY_FIRE : 18;
      case ORDER_LAY_FIRE: return 18;
      case ORDER_HERO_FIRST: return 23;
      default: return hero_order(kind) ? next_hero_order(kind) : ORDER_MOVE;
    }
  }
  switch (kind) {
    case ORDER_RUN: return laysFire ? ORDER_LAY_FIRE : ranged;
    case ORDER_LAY_FIRE: return ranged;
    default: return ORDER_MOVE;
  }
}

}  // namespace

int next_order_kind(int kind) {
  const int selected = troopsHooks.selectedTroop();
  const Troop* s = used(selected);
  if (!s) return ORDER_NONE;
  if (kind == ORDER_TRANSPORT) troopsHooks.forgetTransportChoice();
  const int cursor = troopsHooks.cursorTroop();
  const Troop* target = cursor != selected ? used(cursor) : nullptr;
  int next = by_situation(kind, *s, target);
  if (s->speed == 0 && s->rangedKind) next = ORDER_RANGED;
  return next;
}
