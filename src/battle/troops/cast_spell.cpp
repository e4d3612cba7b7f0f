/*
 * Packs a troop's target, attack cell, spell code and fail flag into a fixed little-endian record
 * and sends it; a troop that does not exist sends nothing.
 */
#include "battle/troops/cast_spell.h"

#include <cstring>

#include "battle/troops/hooks.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kSendToAll = 2;

}  // namespace

bool cast_spell_payload(int troop, uint8_t out[kCastSpellBytes]) {
  const Troop* t = troop_at(troop);
  if (!t) return false;
  // Clearing first keeps the bytes that no store below writes, 11, 14 and 15, at zero.
  std::memset(out, 0, kCastSpellBytes);
  store_le<int32_t>(out, troop);
  store_le<int16_t>(out + 4, t->spellTarget);
  store_le<int16_t>(out + 6, t->attackCol);
  store_le<int16_t>(out + 8, t->attackRow);
  out[10] = t->attackFlags;
  store_le<uint16_t>(out + 12, static_cast<uint16_t>(t->castFails & 1u));
  return true;
}

void send_cast_spell(int troop) {
  uint8_t payload[kCastSpellBytes];
  if (cast_spell_payload(troop, payload)) troopsHooks.gamecomSend(kSendToAll, payload, kCastSpellBytes, kMsgCastSpell);
}
