// The network messages of summoned troops. The host of a network game (or nobody, in a single
// game) decides every summoning and tells the peers, who build the same troop in the same slot.
//
// LOAD_SINGLE_UNIT (type 41, six little-endian int32): unit type, side, column, row, summoner,
//   troop index. The peer makes a troop of the unit type in that slot and gives it the summoned
//   troop's fields (see summon_creature.h).
// SUMMON_GHOST (type 54, 33 little-endian int32): troop, caster, figure count, then ten rows, ten
//   columns and ten figure indexes of the placed figures. A negative count asks for the variant
//   figures (class letter 241), so both machines show the same spirits.
//
// Both come only from the host; summon_receive.h applies them on the other machines.
#pragma once

#include <cstdint>

constexpr int kMsgLoadSingleUnit = 41;
constexpr int kMsgSummonGhost = 54;
constexpr int kLoadSingleUnitBytes = 24;
constexpr int kSpiritFigures = 10;
// LOAD_SINGLE_UNIT: unit type, reference troop, slot, column, row (i32), then the side byte.
constexpr int kLoadSingleUnitSide = 20;
// SUMMON_GHOST: new troop, summoner, count (i32), then columns, rows and figures (i16 each).
constexpr int kSpiritColumns = 12;
constexpr int kSpiritRows = kSpiritColumns + 2 * kSpiritFigures;
constexpr int kSpiritFigureIndexes = kSpiritRows + 2 * kSpiritFigures;
constexpr int kSummonGhostBytes = kSpiritFigureIndexes + 2 * kSpiritFigures;

struct SpiritMessage {
  int troop = 0;
  int caster = 0;
  int count = 0;  // negative: the variant figures
  int rows[kSpiritFigures] = {};
  int cols[kSpiritFigures] = {};
  int figures[kSpiritFigures] = {};
};

void send_load_single_unit(int unitType, int side, int col, int row, int summoner, int troop);
void send_summon_ghost(const SpiritMessage& m);

void write_summon_ghost(uint8_t (&out)[kSummonGhostBytes], const SpiritMessage& m);
