/*
 * Turns a network payload into calls on the damage, death, ammunition, item and structure code.
 * Each case checks the payload's length first, then the main indices it names, and makes its call
 * only when both hold. Calls such as damage_figure get kActorRemote as the actor and add_ammo gets
 * a complemented index, which keeps them from sending the change on.
 */
#include "battle/troops/damage_receive.h"

#include "base/world_lock.h"
#include "battle/troops/burn_marks.h"
#include "battle/troops/damage_messages.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/item_use.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/structure_damage.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kLastFigure = 3999;  // figures of the special troop copies never travel

// Word i starts at byte 4 * i. The cast keeps the sign, so the bytes ff ff ff ff give -1, the
// actor value for none.
int word(const uint8_t* payload, int i) { return static_cast<int32_t>(read_le32(payload + 4 * i)); }

bool figure_ok(int figure) { return figure >= 1 && figure <= kLastFigure; }
bool troop_ok(int troop) { return troop >= 0 && troop < kTroopSlots; }
// An acting troop of a message: a troop index, or -1 for none.
bool actor_ok(int actor) { return actor == -1 || troop_ok(actor); }

}  // namespace

bool receive_damage_message(int type, const uint8_t* payload, int size) {
  WorldLockGuard lock(worldLock);  // one message is applied as a whole
  // Stands first in every condition below, because word() must not read from a null or short
  // payload.
  const auto fits = [&](int bytes) { return payload && size >= bytes; };
  switch (type) {
    case MSG_SUB_HP:
      // A figure left below 1 hit point dies here unless its owner may still heal it; then the
      // owner's next message decides.
      if (fits(kSubHpBytes) && actor_ok(word(payload, 0)) && figure_ok(word(payload, 1)))
        if (damage_figure(kActorRemote, word(payload, 1), word(payload, 2)) < 1 && !owner_may_heal(word(payload, 1)))
          kill_figure_from_peer(word(payload, 0), word(payload, 1), -1);
      return true;
    case MSG_DEL_BASE:
      if (fits(kDelBaseBytes) && actor_ok(word(payload, 0)) && figure_ok(word(payload, 1)))
        kill_figure_from_peer(word(payload, 0), word(payload, 1), word(payload, 2));
      return true;
    case MSG_ADD_MUNI:
      // The complement marks a peer's change: figure 5 goes in as -6 and add_ammo turns it back.
      if (fits(kAddMuniBytes) && figure_ok(word(payload, 0))) add_ammo(~word(payload, 0), word(payload, 1));
      return true;
    case MSG_OBJEKT_TREFFER_FERN:
      if (fits(kObjektTrefferFernBytes) && word(payload, 3) >= 0 && word(payload, 3) < mapCellCount)
        damage_complex(kActorRemote, word(payload, 0), word(payload, 1), word(payload, 2), word(payload, 3));
      return true;
    case MSG_OBJ_AUFZU:
      if (fits(kObjAufzuBytes) && word(payload, 0) >= 0 && word(payload, 0) < complexCount)
        set_complex_damage(word(payload, 0), payload[4]);
      return true;
    case MSG_DING_BENUTZEN:
      if (fits(kDingBenutzenBytes) && word(payload, 0) >= 0 && word(payload, 0) < kRegimentSlots)
        use_item(~word(payload, 0), payload[8], word(payload, 1));
      return true;
    case MSG_HIT_STDOBJ:
      if (fits(kHitStdobjBytes) && actor_ok(word(payload, 0)) && word(payload, 1) >= 0 &&
          word(payload, 1) < mapCellCount)
        damage_cell_objects(kActorRemote, word(payload, 1), word(payload, 2));
      return true;
    default: return false;
  }
}
