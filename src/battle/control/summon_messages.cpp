/*
 * Packs the two summoning messages into byte buffers and sends them to all machines. Each buffer
 * is cleared first, so bytes that no field covers go out as 0.
 */
#include "battle/control/summon_messages.h"

#include <cstring>

#include "battle/troops/hooks.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kSendToAll = 2;

void put(uint8_t* p, int i, int v) { store_le<int32_t>(p + 4 * i, v); }

}  // namespace

void send_load_single_unit(int unitType, int side, int col, int row, int summoner, int troop) {
  uint8_t out[kLoadSingleUnitBytes];
  std::memset(out, 0, sizeof out);
  const int words[] = {unitType, summoner, troop, col, row};
  for (int i = 0; i < 5; ++i) put(out, i, words[i]);
  // Only byte 20 is written; bytes 21 to 23 stay 0.
  out[kLoadSingleUnitSide] = static_cast<uint8_t>(side);
  troopsHooks.gamecomSend(kSendToAll, out, kLoadSingleUnitBytes, kMsgLoadSingleUnit);
}

void write_summon_ghost(uint8_t (&out)[kSummonGhostBytes], const SpiritMessage& m) {
  std::memset(out, 0, sizeof out);
  put(out, 0, m.troop);
  put(out, 1, m.caster);
  put(out, 2, m.count);
  // Columns start at byte 12, rows at 32 and figure indexes at 52, 72 bytes in all. All ten
  // entries are written whatever the count, each cut to 16 bits.
  for (int i = 0; i < kSpiritFigures; ++i) {
    store_le<int16_t>(out + kSpiritColumns + 2 * i, static_cast<int16_t>(m.cols[i]));
    store_le<int16_t>(out + kSpiritRows + 2 * i, static_cast<int16_t>(m.rows[i]));
    store_le<int16_t>(out + kSpiritFigureIndexes + 2 * i, static_cast<int16_t>(m.figures[i]));
  }
}

void send_summon_ghost(const SpiritMessage& m) {
  uint8_t out[kSummonGhostBytes];
  write_summon_ghost(out, m);
  troopsHooks.gamecomSend(kSendToAll, out, kSummonGhostBytes, kMsgSummonGhost);
}
