/*
 * Lays out each formation bit for figure counts 1 to 20, turns the places through the six facings
 * and stores them as signed bytes, so that movement can look up an offset instead of working it
 * out.
 */
#include "battle/troops/formation_offsets.h"

#include <cstring>

#include "battle/troops/formation_layout.h"

int8_t formationOffsets[8][kOffsetCounts][6][kOffsetMembers][3];

void build_formation_offsets() {
  std::memset(formationOffsets, 0, sizeof formationOffsets);
  for (int kind = 0; kind < kFormationKinds; ++kind)
    for (int n = 1; n < kOffsetCounts; ++n) {
      const int code = effective_formation(1 << kind, n);
      for (int facing = 0; facing < 6; ++facing)
        for (int m = 0; m < n; ++m) {
          MemberPlace p;
          // A shape without a place for this member ends its row; the entries left keep the zeros
          // of the memset.
          if (!formation_member_place(code, n, m, &p)) break;
          int col = p.col, row = p.row;
          if (facing) rotate_around_leader(0, 0, facing * 60, &col, &row);
          int8_t* entry = formationOffsets[kind][n][facing][m];
          entry[0] = static_cast<int8_t>(col);
          entry[1] = static_cast<int8_t>(row);
          entry[2] = static_cast<int8_t>(code == FORM_KARREE ? p.facing : facing);
        }
    }
}

namespace {

// The table is a function of the shapes alone, so it is ready before anything reads it.
const bool kBuiltAtStart = (build_formation_offsets(), true);

}  // namespace

int formation_kind(int formationBits) {
  for (int bit = 0; bit < kFormationKinds; ++bit)
    if (formationBits & (1 << bit)) return bit;
  // Also reached when only bits from kFormationKinds upwards are set.
  return -1;
}
