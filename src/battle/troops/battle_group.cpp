/*
 * Keeps battle groups as singly linked chains of troops, one packed word per troop in `groupLink`,
 * with no separate group record. Joining, leaving and taking the lead rewrite those words;
 * formation changes and shared attacks walk the chain from the leader and give orders to its
 * members. Joining, leaving and dissolving take the world lock themselves, and the walks count
 * their steps so that a chain closed into a ring cannot hold them forever. A negative troop index
 * on joining or leaving is the complement of the real one, marks a peer's call and is not sent on.
 */
#include "battle/troops/battle_group.h"

#include <cstdint>

#include "base/world_lock.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_table.h"
#include "battle/troops/move_order.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kRemoteController = 4;
constexpr int kSendToAll = 2;
constexpr int kBarredItemA = 10, kBarredItemB = 22;
constexpr int kLoneFigureClass = 36;  // troops of this class do not join the group's attacks

Troop* regiment(int t) { return t >= 0 && t < kRegimentSlots ? troops[t] : nullptr; }
bool alive(int t) {
  const Troop* r = regiment(t);
  return r && r->figureCount != 0;
}
uint32_t link_of(int t) { return static_cast<uint32_t>(troops[t]->groupLink.get()); }
int leader_half(uint32_t word) { return static_cast<int>(word >> 16); }
int next_half(uint32_t word) { return static_cast<int>(word & 0xffff); }
// The leader sits in the high half and the next member in the low half: leader 3 and next 7 give
// 0x00030007. The last member holds `kGroupEnd`, and a word of 0 means no group.
void set_link(int t, int leader, int next) { troops[t]->groupLink = static_cast<int32_t>(leader << 16 | next); }
bool in_group(int t) { return link_of(t) != 0; }
bool single(int t) { return troops[t]->fullStrength == 1; }

void send_ints(int type, std::initializer_list<int> values) {
  // Room for two int32 values; a longer list would write past the end.
  uint8_t payload[8] = {};
  int at = 0;
  for (int v : values) {
    store_le<int32_t>(payload + at, v);
    at += 4;
  }
  troopsHooks.gamecomSend(kSendToAll, payload, at, type);
}

void dissolve_led_by(int leader) {
  // Scanning the slots instead of following the links also reaches members behind a break in the
  // chain.
  for (int t = 0; t < kRegimentSlots; ++t)
    if (troops[t] && in_group(t) && leader_half(link_of(t)) == leader) troops[t]->groupLink = 0;
}

// Copies the leader's group formation along the chain; answers the leader half of the last member.
int copy_group_formation(int leader) {
  const uint8_t f = troops[leader]->groupFormation;
  int last = leader;
  for (int t = leader, walked = 0; walked < kRegimentSlots && alive(t) && in_group(t); ++walked) {
    troops[t]->groupFormation = f;
    last = leader_half(link_of(t));
    if (next_half(link_of(t)) == kGroupEnd) break;
    t = next_half(link_of(t));
  }
  return last;
}

int first_pair(int a, int b) {
  const bool heroA = is_hero_troop(a), heroB = is_hero_troop(b);
  // A new group needs at least one hero. With two, the higher value leads, and a tie leaves the
  // lead with `a`.
  if (!heroA && !heroB) return -1;
  int leader = heroA ? a : b;
  if (heroA && heroB && troops[b]->value.get() > troops[a]->value.get()) leader = b;
  const int other = leader == a ? b : a;
  set_link(leader, leader, other);
  set_link(other, leader, kGroupEnd);
  return copy_group_formation(leader);
}

// A stronger hero takes the lead: it heads the chain, the old leader goes to its end.
int take_over_lead(int leader, int hero) {
  int members[kRegimentSlots];
  int count = 0;
  // The followers are gathered before the links change. With chain 3, 5, 8 and hero 9 the result
  // is 9, 5, 8, 3.
  for (int t = next_half(link_of(leader)); t != kGroupEnd && count < kRegimentSlots; t = next_half(link_of(t))) {
    if (!alive(t) || !in_group(t)) break;
    members[count++] = t;
  }
  set_link(hero, hero, count ? members[0] : leader);
  for (int i = 0; i < count; ++i) set_link(members[i], hero, i + 1 < count ? members[i + 1] : leader);
  set_link(leader, hero, kGroupEnd);
  troops[hero]->groupFormation = troops[leader]->groupFormation;
  return hero;
}

int join_single(int leader, int b) {
  // Starts at 1, so one follower with a full strength of 1 already makes the group refuse the
  // newcomer.
  int singles = 1;
  for (int t = next_half(link_of(leader)), walked = 0; t != kGroupEnd && alive(t) && walked < kRegimentSlots;
       ++walked) {
    if (!in_group(t)) break;
    singles += single(t) ? 1 : 0;
    t = next_half(link_of(t));
  }
  if (singles > 1) return -1;
  if (is_hero_troop(b) && is_hero_troop(leader) && troops[b]->value.get() > troops[leader]->value.get())
    return take_over_lead(leader, b);
  for (int t = leader, walked = 0; walked < kRegimentSlots; ++walked) {
    if (!in_group(t)) return -1;
    const int next = next_half(link_of(t));
    // A next troop without figures counts as the end, and the newcomer's link replaces it.
    if (next == kGroupEnd || !alive(next)) {
      set_link(t, leader, b);
      set_link(b, leader, kGroupEnd);
      return leader;
    }
    t = next;
  }
  return -1;
}

int join_regiment(int leader, int b) {
  int followers = 0;
  for (int t = next_half(link_of(leader)); t != kGroupEnd && alive(t) && followers < kRegimentSlots;) {
    if (!in_group(t)) break;
    ++followers;
    t = next_half(link_of(t));
  }
  if (followers >= kGroupMaxFollowers) return -1;
  const bool bShoots = troops[b]->rangedKind != 0;
  int prev = leader;
  for (int t = next_half(link_of(leader)), walked = 0; t != kGroupEnd && walked < kRegimentSlots; ++walked) {
    if (!alive(t) || !in_group(t)) return -1;
    // In formations 0..3 the newcomer goes ahead of singles, and one without `rangedKind` also
    // ahead of shooters: with leader 3, non-shooter 5 and shooter 8, a non-shooter 6 makes 3, 5,
    // 6, 8. From formation 4 on it goes to the end.
    const bool before = troops[leader]->groupFormation < 4 && (single(t) || (troops[t]->rangedKind && !bShoots));
    if (before) {
      set_link(prev, leader, b);
      set_link(b, leader, t);
      return copy_group_formation(leader);
    }
    if (next_half(link_of(t)) == kGroupEnd) {
      set_link(t, leader, b);
      set_link(b, leader, kGroupEnd);
      return copy_group_formation(leader);
    }
    prev = t;
    t = next_half(link_of(t));
  }
  return -1;
}

}  // namespace

int battle_group_chain(int leader, int* members) {
  int count = 0;
  // The caller's array needs room for `kGroupChainLimit` entries. Troops without figures are still
  // listed, as only the slot and the link are tested.
  for (int m = leader; count < kGroupChainLimit;) {
    if (!regiment(m) || !in_group(m) || leader_half(link_of(m)) != leader) break;
    members[count++] = m;
    m = next_half(link_of(m));
    if (m == kGroupEnd) break;
  }
  return count;
}

int group_leader_of(int t) {
  const Troop* r = regiment(t);
  return r && r->groupLink.get() ? leader_half(static_cast<uint32_t>(r->groupLink.get())) : -1;
}

int join_battle_group(int a, int b) {
  const bool remote = a < 0;
  if (remote) a = ~a;
  WorldLockGuard lock(worldLock);
  if (!alive(a) || !alive(b) || troops[a]->groupClass != troops[b]->groupClass) return -1;
  for (int t : {a, b})
    if (find_item_slot(t, kBarredItemA) >= 0 || find_item_slot(t, kBarredItemB) >= 0 || (troops[t]->moveFlags & 1))
      return -1;
  if (troopsHooks.tutorialGoals()) troopsHooks.refereeEvent(kRefereeGroupEvent, b, 0);
  if (!remote && troopsHooks.multiplayerOn()) {
    if (troops[b]->controller > kRemoteController) return -1;
    // Sent before the side and membership tests below, so it carries a request that may still be
    // refused.
    send_ints(kMsgAddUnitToGroup, {a, b});
  }
  // Puts the grouped troop first, so a newcomer may be named as either argument.
  if (!in_group(a) && in_group(b)) std::swap(a, b);
  if (troops[a]->side != troops[b]->side) return -1;
  if (a == b) return single(b) ? b : -1;
  if (in_group(a) && in_group(b)) return -1;
  if (!in_group(a)) return first_pair(a, b);
  const int leader = leader_half(link_of(a));
  if (!alive(leader)) return -1;
  return single(b) ? join_single(leader, b) : join_regiment(leader, b);
}

void leave_battle_group(int t) {
  const bool remote = t < 0;
  const int plain = remote ? ~t : t;
  if (!regiment(plain)) return;
  if (troopsHooks.tutorialGoals()) troopsHooks.refereeEvent(kRefereeGroupEvent, t, 1);
  t = plain;
  WorldLockGuard lock(worldLock);
  if (!remote && troopsHooks.multiplayerOn()) {
    if (troops[t]->controller > kRemoteController) return;
    send_ints(kMsgSubUnitFromGroup, {t});
  }
  if (!in_group(t)) return;
  const int leader = leader_half(link_of(t));
  // When the leader itself leaves, the members are all released; no new leader is chosen.
  if (!alive(leader) || leader == t || leader_half(link_of(leader)) != leader) return dissolve_led_by(leader);
  for (int m = leader, walked = 0; walked < kRegimentSlots; ++walked) {
    const int next = regiment(m) ? next_half(link_of(m)) : kGroupEnd;
    if (!regiment(m) || !in_group(m) || leader_half(link_of(m)) != leader || (next != kGroupEnd && !alive(next)))
      return dissolve_led_by(leader);
    if (next == t) {
      // The member before `t` takes over its whole word, which fits because both name the same
      // leader: in 3, 5, 8 the leaving of 5 turns 3's next into 8.
      troops[m]->groupLink = troops[t]->groupLink.get();
      troops[t]->groupLink = 0;
    }
    // Read again, because the splice may have changed the link since `next` was taken.
    const int after = next_half(link_of(m));
    if (after == kGroupEnd) break;
    m = after;
  }
  // A leader left without followers is no group, so its own link is cleared too.
  if (!alive(leader) || leader_half(link_of(leader)) != leader || next_half(link_of(leader)) == kGroupEnd)
    dissolve_led_by(leader);
}

void dissolve_battle_group(int t) {
  WorldLockGuard lock(worldLock);
  if (regiment(t) && in_group(t)) dissolve_led_by(leader_half(link_of(t)));
}

int set_group_formation(int t, int f) {
  if (f < 0 || f >= kGroupLayouts) return 0;
  if (f >= 4) {
    const uint8_t* second = &battleGroupSlots[f][4];
    if (second[0] == 0 && second[1] == 0 && second[2] == 0) return 0;
  }
  const int leader = group_leader_of(t);
  if (leader < 0 || !alive(leader)) return 0;
  Troop& l = *troops[leader];
  // Stored before the figure test, so the leader keeps the new layout even when no member can be
  // sent.
  l.groupFormation = static_cast<uint8_t>(f);
  const int first = troop_member(l, 0);
  if (first <= 0 || first >= kFigureSlots || !figures[first]) return 0;
  const int col = figures[first]->col, row = figures[first]->row, facing = l.facing % 6;
  for (int m = next_half(link_of(leader)), walked = 0; m != kGroupEnd && walked < kRegimentSlots; ++walked) {
    if (!alive(m) || !in_group(m)) break;
    troops[m]->groupFormation = static_cast<uint8_t>(f);
    int slotCol = col, slotRow = row, slotFacing = facing;
    group_member_slot(col, row, m, 0, facing, &slotCol, &slotRow, &slotFacing);
    troops[m]->formation = 16;
    troops[m]->targetFormation = 16;
    set_move_target(m, slotCol, slotRow, slotFacing, B_BEWEGEN);
    m = next_half(link_of(m));
  }
  return 0;
}

void group_attack_leader_target(int a, int leader) {
  const Troop* ta = regiment(a);
  if (!ta) return;
  if (troopsHooks.multiplayerOn() && ta->controller > kRemoteController) return;
  if (group_leader_of(a) != leader || !alive(leader)) return;
  if (ta->state == B_KAMPF || ta->state == B_FERNKAMP || ta->state == B_ATTACK) return;
  // Kind and target both come from `a`. The leader only serves to find the members, and gets the
  // order too unless it is `a` or of the lone class.
  const int kind = ta->rangedKind ? 1 : 2;
  int members[kGroupChainLimit];
  // The members are copied out first, so an order that changes links cannot disturb the loop.
  const int count = battle_group_chain(leader, members);
  for (int i = 0; i < count; ++i) {
    const int m = members[i];
    if (m != a && troops[m]->troopClass != kLoneFigureClass) {
      push_order_history(m);
      troopsHooks.orderAttack(m, ta->targetTroop, kind);
    }
  }
}
