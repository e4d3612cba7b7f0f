// The network messages of map-object changes, burn marks and craters: byte-exact payload writers
// and the senders that queue them to every peer (mode 2) through `troopsHooks.gamecomSend`.
// Payload integers are little-endian; every spare byte is zero.
#pragma once

#include <cstdint>

constexpr int MSG_MAKE_FIRE = 11;
constexpr int MSG_ADD_HASCH = 17;
constexpr int MSG_DEL_HASCH = 18;
constexpr int MSG_MAKE_KRATER = 25;

constexpr int kMakeFireBytes = 24;
constexpr int kAddHaschBytes = 36;
constexpr int kDelHaschBytes = 16;
constexpr int kMakeKraterBytes = 12;

// 0 actor, 4 column, 8 row, 12 strength, 16 u16 colour variant, 18 two spare bytes, 20 burn kind.
void write_make_fire(uint8_t (&out)[kMakeFireBytes], int actor, int col, int row, int strength, int kind, int variant);
// 0 type, 4/8/12 the three parameters, 16 graphic, 20 mode, 24 column, 28 row, 32 u16 extra,
// 34 two spare bytes.
void write_add_hasch(uint8_t (&out)[kAddHaschBytes], int type, int p1, int p2, int p3, int graphic, int mode, int col,
                     int row, int extra);
// 0 column, 4 row, 8 object index (positive), 12 mode.
void write_del_hasch(uint8_t (&out)[kDelHaschBytes], int col, int row, int index, int mode);
// 0 actor, 4 column, 8 row.
void write_make_krater(uint8_t (&out)[kMakeKraterBytes], int actor, int col, int row);

void send_make_fire(int actor, int col, int row, int strength, int kind, int variant);
void send_add_hasch(int type, int p1, int p2, int p3, int graphic, int mode, int col, int row, int extra);
void send_del_hasch(int col, int row, int index, int mode);
void send_make_krater(int actor, int col, int row);
