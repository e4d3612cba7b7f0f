// Where the troops of a battle group stand around their reference point (usually the group
// leader's cell), by the group formation 0..7 of the leader: 0 ranks behind the leader, 1 a file
// behind its first figure, 2 a line abreast, 3 a ring, 4..7 the player's own layouts in
// `battleGroupSlots`.
#pragma once

#include <cstdint>

constexpr int kGroupLayouts = 8;
constexpr int kGroupLayoutBytes = 24;  // six places of column, row, formation bits, spare
constexpr int kGroupLayoutPlaces = 6;

// The layouts of group formations 0..7 (registry values "KGR0".."KGR7"; only 4..7 are used).
extern uint8_t battleGroupSlots[kGroupLayouts][kGroupLayoutBytes];

// The cell of figure `member` of `troop` when its group stands around (col, row) facing `facing`
// (0..5): written to outCol, outRow; outFacing gets `facing`. The group leader, and a troop in no
// group, keep the reference cell. Group formation 0 sets the troop's own formation to REIHE2.
void group_member_slot(int col, int row, int troop, int member, int facing, int* outCol, int* outRow, int* outFacing);

// Every layout back to zeros.
void reset_battle_group_slots();
