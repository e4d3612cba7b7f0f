// The per-member offsets that movement reads every tick: for each formation bit, figure count,
// facing and member, the member's column and row offset from a leader standing on an even row and
// its facing. Built once from the same shapes that `set_formation` lays out.
#pragma once

#include <cstdint>

constexpr int kOffsetCounts = 21;   // figure counts 0..20 (0 unused)
constexpr int kOffsetMembers = 21;  // members 0..20 (20 unused)

// [formation bit][figure count][facing][member][column, row, facing]
extern int8_t formationOffsets[8][kOffsetCounts][6][kOffsetMembers][3];

// Fills formationOffsets (done once when the program starts); a square of fewer than six figures
// keeps zeros.
void build_formation_offsets();

// The lowest set bit of a formation byte, -1 for 0.
int formation_kind(int formationBits);
