/*
 * Computes the cell of one figure in a troop that follows a group leader. The troop's place is
 * found by walking the group links from the leader; the member is then placed as if the group
 * faced 0, corrected for odd rows and turned around the reference cell. Ring places return before
 * that turn.
 */
#include "battle/troops/group_slot.h"

#include <cstring>

#include "battle/troops/formation_layout.h"
#include "battle/troops/formation_offsets.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/troop_tables.h"

uint8_t battleGroupSlots[kGroupLayouts][kGroupLayoutBytes];

namespace {

constexpr int kEnd = 0xffff;

const Troop* regiment(int t) { return t >= 0 && t < kRegimentSlots ? troops[t] : nullptr; }
// The low half of groupLink names the next troop; the high half, read in group_member_slot, names
// the leader.
int next_of(const Troop& t) { return static_cast<int>(t.groupLink.get() & 0xffff); }

// Where the troop stands on its chain and how many figures lie around it.
struct ChainPlace {
  int position = 0;    // troops between the leader and it
  int before = 0;      // figures of the troops before it
  int total = 0;       // figures of the whole group
  int previous2 = -1;  // the troop two places before it
  bool found = false;
};

ChainPlace find_place(int leader, int troop) {
  ChainPlace c;
  int prev1 = -1;
  int index = leader;
  // The bound ends the walk even if the links form a loop.
  for (int walked = 0; walked < kRegimentSlots; ++walked) {
    const Troop* t = regiment(index);
    if (!t || t->groupLink.get() == 0) break;
    if (index == troop) c.found = true;
    // For the chain L, A, B and troop B this leaves position 2, previous2 L and before as the
    // figures of L and A, while total runs to the chain's end.
    if (!c.found) {
      c.before += t->figureCount;
      ++c.position;
      c.previous2 = prev1;
      prev1 = index;
    }
    c.total += t->figureCount;
    const int next = next_of(*t);
    if (next == kEnd) break;
    index = next;
  }
  return c;
}

int figures_of(int troop) {
  const Troop* t = regiment(troop);
  return t ? t->figureCount : 0;
}

// Members of the first half stand in the front rank, the others one row further back.
void add_member_offset(int m, int h, int* col, int* row) {
  if (m < h) {
    *col += m;
  } else {
    *col += m - h;
    *row += 1;
  }
}

// Offsets are meant for an even reference row. From row 3 to row 4 the same column lies half a
// cell right instead of left, so column 10 becomes 9.
void parity_rule(int refRow, int* col, int row) {
  if ((refRow & 1) && ((row - refRow) & 1)) --*col;
}

void ring_place(int col, int row, int radius, int number, int* outCol, int* outRow) {
  if (number < 0) number = 0;
  for (int r = radius;; ++r) {
    // Number 5 on ring 2 gives d = 2: two steps east to the corner, then 5 % 2 = 1 step south-west
    // along the side. Higher numbers go on to the next ring.
    if (number < 6 * r) {
      const int d = number / r;
      int c = col, w = row;
      for (int s = 0; s < r; ++s) {
        const HexStep& step = hexNeighbours[w & 1][d];
        c += step.dx;
        w += step.dy;
      }
      for (int s = 0; s < number % r; ++s) {
        const HexStep& step = hexNeighbours[w & 1][(d + 2) % 6];
        c += step.dx;
        w += step.dy;
      }
      *outCol = c;
      *outRow = w;
      return;
    }
    number -= 6 * r;
  }
}

void layout_place(int col, int row, const Troop& t, int p, int g, int m, int* outCol, int* outRow) {
  const int n = t.figureCount;
  const int8_t* slot =
      p >= 1 && p <= kGroupLayoutPlaces ? reinterpret_cast<const int8_t*>(&battleGroupSlots[g][(p - 1) * 4]) : nullptr;
  int dc = slot ? slot[0] : 0, dr = slot ? slot[1] : 0;
  int bits = slot ? static_cast<uint8_t>(slot[2]) : 0;
  // An all-zero place counts as not set and falls back to the troop's own formation.
  if (dc != 0 || dr != 0 || bits != 0) {
    if (bits == 0) bits = FORM_REIHE2;
  } else {
    bits = t.formation;
    const int leader = troop_member(t, 0);
    if (col == 0 && row == 0 && leader > 0 && leader < kFigureSlots && figures[leader]) {
      dc = figures[leader]->col;
      dr = figures[leader]->row;
    } else {
      dc = -n / 3;
      dr = 4 * p;
    }
  }
  const int kind = formation_kind(bits);
  const bool inTable = kind >= 0 && n > 0 && n < kOffsetCounts && m >= 0 && m < kOffsetMembers;
  const int8_t* offset = inTable ? formationOffsets[kind][n][0][m] : nullptr;
  *outCol = col + dc + (offset ? offset[0] : 0);
  *outRow = row + dr + (offset ? offset[1] : 0);
  // The table assumes a leader on an even row, so the slot's own base row decides here; the caller
  // must not apply parity_rule as well.
  if (((row + dr) & 1) && !(*outRow & 1)) --*outCol;
}

}  // namespace

void group_member_slot(int col, int row, int troop, int member, int facing, int* outCol, int* outRow, int* outFacing) {
  *outCol = col;
  *outRow = row;
  *outFacing = facing;
  if (troop < 0 || troop >= kRegimentSlots || !troops[troop] || troops[troop]->groupLink.get() == 0) return;
  Troop& t = *troops[troop];
  const int leaderIndex = static_cast<int>(t.groupLink.get() >> 16 & 0xffff);
  const Troop* leader = regiment(leaderIndex);
  if (!leader) return;
  const ChainPlace c = find_place(leaderIndex, troop);
  const int p = c.position;
  if (!c.found || p == 0) return;
  const int n = t.figureCount, h = n / 2;
  const int g = leader->groupFormation & 7;
  int pc = col, pr = row;
  int turnCol = col, turnRow = row, degrees = facing * 60;
  bool parity = true;

  // A troop of full strength 1 takes a fixed place and, with g 0, keeps its own formation.
  if (t.fullStrength == 1 && g <= 3) {
    if (g == 1 || g == 3)
      pc -= 2;
    else
      pr += 3;
  } else if (g == 0) {
    t.formation = FORM_REIHE2;
    // Troops stand in pairs: places 1 and 2 start two rows back, 3 and 4 five rows back. With n =
    // 8 the odd place covers columns -5 to -2 and the even one 1 to 4.
    pr += 2 + (p - 1) / 2 * 3;
    pc += p & 1 ? -(h + 1) : 1;
    add_member_offset(member, h, &pc, &pr);
  } else if (g == 1) {
    const int first = troop_member(*leader, 0);
    const Figure* lf = first > 0 && first < kFigureSlots ? figures[first] : nullptr;
    pc = (lf ? lf->col : col) - n / 4;
    pr = (lf ? lf->row : row) + 3 * p;
    add_member_offset(member, h, &pc, &pr);
    degrees = leader->facing % 6 * 60;
  } else if (g == 2) {
    // Place 3 stands outside place 1 and place 4 outside place 2, so the shift needs the size of
    // the troop two places before.
    const int half2 = figures_of(c.previous2) / 2;
    const int offsets[] = {0, 2, -2 - h, 4 + half2, -4 - half2 - h};
    pc += p <= 4 ? offsets[p] : 0;
    add_member_offset(member, h, &pc, &pr);
    parity = false;
  } else if (g == 3) {
    int r = c.total / 6;
    r = r < 1 ? 1 : r > 4 ? 4 : r;
    // The leader's figures are left out of the numbering: with troops of 6, 8 and 10 figures,
    // member 0 of the third gets 14 - 6 = 8 on ring 24 / 6 = 4.
    ring_place(col, row, r, c.before - leader->figureCount + member, outCol, outRow);
    return;
  } else {
    layout_place(col, row, t, p, g, member, &pc, &pr);
    parity = false;
  }
  if (parity) parity_rule(row, &pc, pr);
  if (degrees % 360) rotate_cell(turnCol, turnRow, &pc, &pr, degrees);
  *outCol = pc;
  *outRow = pr;
}

void reset_battle_group_slots() { std::memset(battleGroupSlots, 0, sizeof battleGroupSlots); }
