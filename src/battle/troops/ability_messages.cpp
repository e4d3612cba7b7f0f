/*
 * Takes two message types from the peers of a network game and replays them on the local troops.
 * `receive_ability_message` filters by type and size under the world lock; then a reader checks
 * the indices and hands over to `use_ability` or `take_over_figure`.
 */
#include "battle/troops/ability_messages.h"

#include "base/world_lock.h"
#include "battle/troops/ability_table.h"
#include "battle/troops/ability_use.h"
#include "battle/troops/cast_spell.h"
#include "battle/troops/melee_ghost.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kLastFigure = 3999;

int word(const uint8_t* payload, int i) { return static_cast<int32_t>(read_le32(payload + 4 * i)); }
bool regiment(int troop) { return troop >= 0 && troop < kRegimentSlots && troops[troop]; }
bool figure_ok(int figure) { return figure >= 1 && figure <= kLastFigure && figures[figure]; }

void receive_cast_spell(const uint8_t* p) {
  const int troop = word(p, 0);
  const int code = p[10];
  // The high nibble carries ability + 1: code 0x31 gives 3 - 1 = ability 2, and a zero nibble
  // gives -1, which is dropped below.
  const int ability = (code >> 4) - 1;
  if (!regiment(troop) || ability < 0 || ability >= kAbilities) return;
  Troop& t = *troops[troop];
  t.spellTarget = load_le<int16_t>(p + 4);
  t.attackCol = load_le<int16_t>(p + 6);
  t.attackRow = load_le<int16_t>(p + 8);
  // Only bit 0 comes from the sender; the other bits of `castFails` keep their local values.
  t.castFails = static_cast<uint16_t>((t.castFails & ~1u) | (load_le<uint16_t>(p + 12) & 1u));
  t.attackFlags = static_cast<uint8_t>(code);
  // The complement makes `use_ability` keep the fail bit just stored instead of throwing dice.
  use_ability(ability, ~troop);
}

void receive_ghost_takeover(const uint8_t* p) {
  const int troop = word(p, 0), figure = word(p, 1), owner = word(p, 2), victim = word(p, 3);
  if (regiment(troop) && regiment(owner) && figure_ok(figure) && figure_ok(victim))
    take_over_figure(troop, figure, owner, victim);
}

}  // namespace

bool receive_ability_message(int type, const uint8_t* payload, int size) {
  if (type != kMsgCastSpell && type != kMsgGhostTakeover) return false;
  WorldLockGuard lock(worldLock);  // one message is applied as a whole
  if (!payload || size < (type == kMsgCastSpell ? kCastSpellBytes : kGhostTakeoverBytes)) return true;
  if (type == kMsgCastSpell)
    receive_cast_spell(payload);
  else
    receive_ghost_takeover(payload);
  return true;
}
