/*
 * Packs battle events into byte messages and hands them to the network hook for sending. Most are
 * plain rows of 32-bit words built by send_words; the two with a byte-sized field have their own
 * writers, which fill a buffer of fixed size and can be used without sending.
 */
#include "battle/troops/damage_messages.h"

#include <cstring>
#include <initializer_list>

#include "battle/troops/hooks.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kSendToAll = 2;

// The buffer holds at most four words. `at` is both write position and final length, so three
// words send 12 bytes.
void send_words(int type, std::initializer_list<int> words) {
  uint8_t payload[16] = {};
  int at = 0;
  for (int w : words) {
    write_le32(payload + at, static_cast<uint32_t>(w));
    at += 4;
  }
  troopsHooks.gamecomSend(kSendToAll, payload, at, type);
}

}  // namespace

// Slot comes before item in the message, unlike in the parameter list, and only the low byte of
// the item is kept.
void write_ding_benutzen(uint8_t (&out)[kDingBenutzenBytes], int troop, int item, int slot) {
  std::memset(out, 0, sizeof out);
  write_le32(out, static_cast<uint32_t>(troop));
  write_le32(out + 4, static_cast<uint32_t>(slot));
  out[8] = static_cast<uint8_t>(item);
}

void write_obj_aufzu(uint8_t (&out)[kObjAufzuBytes], int complex, int state) {
  std::memset(out, 0, sizeof out);
  write_le32(out, static_cast<uint32_t>(complex));
  out[4] = static_cast<uint8_t>(state);
}

void send_sub_hp(int actor, int figure, int damage) { send_words(MSG_SUB_HP, {actor, figure, damage}); }
void send_del_base(int killer, int figure, int direction) { send_words(MSG_DEL_BASE, {killer, figure, direction}); }
void send_add_muni(int figure, int delta) { send_words(MSG_ADD_MUNI, {figure, delta}); }
void send_objekt_treffer_fern(int damage, int col, int row, int cell) {
  send_words(MSG_OBJEKT_TREFFER_FERN, {damage, col, row, cell});
}
void send_hit_stdobj(int actor, int cell, int damage) { send_words(MSG_HIT_STDOBJ, {actor, cell, damage}); }

void send_obj_aufzu(int complex, int state) {
  uint8_t payload[kObjAufzuBytes];
  write_obj_aufzu(payload, complex, state);
  troopsHooks.gamecomSend(kSendToAll, payload, kObjAufzuBytes, MSG_OBJ_AUFZU);
}

void send_ding_benutzen(int troop, int item, int slot) {
  uint8_t payload[kDingBenutzenBytes];
  write_ding_benutzen(payload, troop, item, slot);
  troopsHooks.gamecomSend(kSendToAll, payload, kDingBenutzenBytes, MSG_DING_BENUTZEN);
}
