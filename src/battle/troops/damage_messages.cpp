#include "battle/troops/damage_messages.h"

#include <cstring>
#include <initializer_list>

#include "battle/troops/burn_marks.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_use.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/structure_damage.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kSendToAll = 2;
constexpr int kLastFigure = 3999;  // figures of the special troop copies never travel

void send_words(int type, std::initializer_list<int> words) {
  uint8_t payload[16] = {};
  int at = 0;
  for (int w : words) {
    write_le32(payload + at, static_cast<uint32_t>(w));
    at += 4;
  }
  troopsHooks.gamecomSend(kSendToAll, payload, at, type);
}

int word(const uint8_t* payload, int i) { return static_cast<int32_t>(read_le32(payload + 4 * i)); }

bool figure_ok(int figure) { return figure >= 1 && figure <= kLastFigure; }
bool troop_ok(int troop) { return troop >= 0 && troop < kTroopSlots; }
// An acting troop of a message: a troop index, or -1 for none.
bool actor_ok(int actor) { return actor == -1 || troop_ok(actor); }

}  // namespace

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

bool receive_damage_message(int type, const uint8_t* payload, int size) {
  const auto fits = [&](int bytes) { return payload && size >= bytes; };
  switch (type) {
    case MSG_SUB_HP:
      if (fits(kSubHpBytes) && actor_ok(word(payload, 0)) && figure_ok(word(payload, 1)))
        if (damage_figure(kActorRemote, word(payload, 1), word(payload, 2)) < 1)
          kill_figure_from_peer(word(payload, 0), word(payload, 1), -1);
      return true;
    case MSG_DEL_BASE:
      if (fits(kDelBaseBytes) && actor_ok(word(payload, 0)) && figure_ok(word(payload, 1)))
        kill_figure_from_peer(word(payload, 0), word(payload, 1), word(payload, 2));
      return true;
    case MSG_ADD_MUNI:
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
