/*
 * Packs map changes into fixed-size byte arrays and passes them to the game's send hook. Each
 * sender fills a local buffer through its matching writer, so a layout is written down in one
 * place only. The offsets are the message format itself: moving one changes what peers receive.
 */
#include "battle/troops/map_messages.h"

#include <cstring>

#include "battle/troops/hooks.h"
#include "platform/sys/byte_order.h"

namespace {

void put32(uint8_t* out, int at, int value) { write_le32(out + at, static_cast<uint32_t>(value)); }
// Keeps the low 16 bits only: 70000 goes out as 4464.
void put16(uint8_t* out, int at, int value) { write_le16(out + at, static_cast<uint16_t>(value)); }

}  // namespace

void write_make_fire(uint8_t (&out)[kMakeFireBytes], int actor, int col, int row, int strength, int kind, int variant) {
  // Bytes 18 and 19 are written by no field below and would otherwise carry leftover stack
  // contents.
  std::memset(out, 0, sizeof out);
  put32(out, 0, actor);
  put32(out, 4, col);
  put32(out, 8, row);
  put32(out, 12, strength);
  put16(out, 16, variant);
  put32(out, 20, kind);
}

void write_add_hasch(uint8_t (&out)[kAddHaschBytes], int type, int p1, int p2, int p3, int graphic, int mode, int col,
                     int row, int extra) {
  std::memset(out, 0, sizeof out);
  const int words[8] = {type, p1, p2, p3, graphic, mode, col, row};
  // The eight words fill bytes 0 to 31, which puts the extra value at 32.
  for (int i = 0; i < 8; ++i) put32(out, 4 * i, words[i]);
  put16(out, 32, extra);
}

void write_del_hasch(uint8_t (&out)[kDelHaschBytes], int col, int row, int index, int mode) {
  // No clearing is needed here, since the four fields cover all 16 bytes.
  put32(out, 0, col);
  put32(out, 4, row);
  put32(out, 8, index);
  put32(out, 12, mode);
}

void write_make_krater(uint8_t (&out)[kMakeKraterBytes], int actor, int col, int row) {
  put32(out, 0, actor);
  put32(out, 4, col);
  put32(out, 8, row);
}

void send_make_fire(int actor, int col, int row, int strength, int kind, int variant) {
  uint8_t payload[kMakeFireBytes];
  write_make_fire(payload, actor, col, row, strength, kind, variant);
  // The payload dies when this function returns, so the hook must not keep a pointer to it.
  troopsHooks.gamecomSend(2, payload, kMakeFireBytes, MSG_MAKE_FIRE);
}

void send_add_hasch(int type, int p1, int p2, int p3, int graphic, int mode, int col, int row, int extra) {
  uint8_t payload[kAddHaschBytes];
  write_add_hasch(payload, type, p1, p2, p3, graphic, mode, col, row, extra);
  troopsHooks.gamecomSend(2, payload, kAddHaschBytes, MSG_ADD_HASCH);
}

void send_del_hasch(int col, int row, int index, int mode) {
  uint8_t payload[kDelHaschBytes];
  write_del_hasch(payload, col, row, index, mode);
  troopsHooks.gamecomSend(2, payload, kDelHaschBytes, MSG_DEL_HASCH);
}

void send_make_krater(int actor, int col, int row) {
  uint8_t payload[kMakeKraterBytes];
  write_make_krater(payload, actor, col, row);
  troopsHooks.gamecomSend(2, payload, kMakeKraterBytes, MSG_MAKE_KRATER);
}
