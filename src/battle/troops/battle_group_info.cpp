/*
 * Answers questions about a group by walking its chain from the leader that group_leader_of names:
 * a member's marching place, the group's size and value, and the formation byte to write into its
 * members. regiment turns a slot number into a troop or null. Each walk counts its steps, so a
 * chain that runs in a circle still ends. compare_group_order looks only at its two troops.
 */
#include "battle/troops/battle_group.h"
#include "battle/troops/formation_layout.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_tables.h"

namespace {

const Troop* regiment(int t) { return t >= 0 && t < kRegimentSlots ? troops[t] : nullptr; }
int next_of(const Troop& t) { return static_cast<int>(t.groupLink.get() & 0xffff); }

}  // namespace

void group_line_slot(int col, int row, int t, int facing, int* outCol, int* outRow, int* outFacing) {
  *outCol = col;
  *outRow = row;
  *outFacing = facing;
  const int leader = group_leader_of(t);
  const Troop* l = regiment(leader);
  const Troop* self = regiment(t);
  if (!l || !self) return;
  int n = 0, k = 0;
  // n counts the members ahead of t and k the magic ones among them, so the leader gets n = 0.
  for (int m = leader; m != t && n < kRegimentSlots;) {
    const Troop* r = regiment(m);
    if (!r || r->groupLink.get() == 0) break;
    ++n;
    k += r->magic ? 1 : 0;
    const int next = next_of(*r);
    if (next == kGroupEnd) break;
    m = next;
  }
  if (l->groupFormation == 0) {
    const int f = self->figureCount;
    const bool magic = self->magic != 0, leaderMagic = l->magic != 0;
    int dc = 0, dr = 0;
    if (n == 0) {
      dr = magic ? 4 : 0;
    } else if (n == 1) {
      if (magic) {
        dr = 4;
        dc = leaderMagic ? 1 : 0;
      } else {
        dr = 2;
        dc = -(f / 2 + 1);
      }
    } else if (n == 2) {
      dr = 2;
      // k == 1 under a leader without magic means the first follower is the magic one. With 10
      // figures dc is then -(10 / 2 + 1) = -6.
      dc = k == 1 && !leaderMagic ? -(f / 2 + 1) : 1;
    } else if (n == 3) {
      const bool near = k == 1 && !leaderMagic;
      dr = near ? 2 : 5;
      dc = near ? 1 : -(f / 4);
    } else {
      dr = 8;
      dc = n % 2 == 0 ? 1 : -(f / 2 + 1);
    }
    *outCol = col + dc;
    *outRow = row + dr;
  }
  // Turns the place about (col, row): facing 2 for a troop that faces 0 gives 120 degrees.
  if (t != leader && facing != self->facing) rotate_cell(col, row, outCol, outRow, (facing - self->facing) * 60);
}

int group_strength(int t, int* valueSum) {
  if (valueSum) *valueSum = 0;
  const int leader = group_leader_of(t);
  if (leader < 0) return 0;
  int count = 0, sum = 0;
  for (int m = leader; count < kRegimentSlots;) {
    const Troop* r = regiment(m);
    // A member without figures ends the count, and those linked behind it are left out.
    if (!r || r->figureCount == 0 || r->groupLink.get() == 0) break;
    ++count;
    sum += r->value.get();
    const int next = next_of(*r);
    if (next == kGroupEnd) break;
    m = next;
  }
  if (valueSum) *valueSum = sum;
  return count;
}

int compare_group_order(int a, int b) {
  const Troop* ta = regiment(a);
  const Troop* tb = regiment(b);
  if (!ta || !tb) return 0;
  if (is_engine_troop(a)) return -1;
  // Between two troops of full strength 1, ranged kind and melee play no part.
  if (ta->fullStrength == 1 && tb->fullStrength == 1)
    return tb->groupMoraleBonus < ta->groupMoraleBonus || (tb->magic && !ta->magic) ? 1 : 0;
  if (ta->rangedKind && !tb->rangedKind) return -1;
  if (!ta->rangedKind && !tb->rangedKind && tb->melee < ta->melee) return 1;
  return 0;
}

void store_group_formation(int t, int f) {
  const int leader = group_leader_of(t);
  for (int m = leader, walked = 0; m >= 0 && walked < kRegimentSlots; ++walked) {
    Troop* r = m < kRegimentSlots ? troops[m] : nullptr;
    if (!r || r->groupLink.get() == 0) break;
    r->groupFormation = static_cast<uint8_t>(f);
    const int next = next_of(*r);
    if (next == kGroupEnd) break;
    m = next;
  }
}
