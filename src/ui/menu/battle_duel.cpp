/*
 * Runs a requested duel from the draw of the challenger to its consequences. The drawn direction
 * goes by address into the challenge dialog; dialogResult then packs both heroes' troop slots, and
 * the settlement unpacks them and changes morale or experience in the shared troops table.
 */
#include "ui/menu/battle_duel.h"

#include "base/shared_flags.h"
#include "battle/control/mission_opcodes.h"
#include "battle/troops/battle_dice.h"
#include "battle/troops/troop_records.h"
#include "battle/troops/troop_tables.h"
#include "core/text_table.h"
#include "ui/battle/choice_dialogs.h"
#include "ui/screen/message_boxes.h"
#include "ui/screen/modal_dialog.h"

namespace {

bool hero_in_use(int troop) { return troop >= 0 && troop < kTroopSlots && troops[troop] != nullptr; }

// Dereferences the troop, so hero_in_use must hold first. The hero is member 0; an index out of
// range or an empty figure slot counts as fallen too.
bool fallen(int troop) {
  const int f = troop_member(*troops[troop], 0);
  return f <= 0 || f >= kFigureSlots || !figures[f] || figures[f]->hp.get() <= 0;
}

void show_message(const char* key) {
  const char* text = lngTable2.LookupText(key);
  run_modal_dialog(message_box_proc, const_cast<char*>(text ? text : key));
}

void raise_morale(int owner) {
  for (Troop* t : troops)
    if (t && t->owner == owner && t->morale < 255) ++t->morale;
}

}  // namespace

// 0x0032001E holds 50 and 30: a first draw of 50 returns 0, a higher one leads to a fresh draw,
// where 30 returns 1.
int duel_direction(uint32_t word) {
  const int first = static_cast<int>(word >> 16), second = static_cast<int>(word & 0xFFFF);
  if (battle_die() % 101 <= first) return 0;
  if (battle_die() % 101 <= second) return 1;
  return battle_die() % 2;
}

void run_battle_duel() {
  if (duelWord == 0) return;
  int32_t direction = duel_direction(duelWord);
  run_modal_dialog(duel_challenge_proc, &direction);
  plat::flags_clear(runFlags, RF_TIMER_EVENTS);
  settle_duel(dialogResult);
}

void settle_duel(int32_t result) {
  if (result <= 0) return;
  const int a = result >> 16, b = result & 0xFFFF;
  if (!hero_in_use(a) || !hero_in_use(b)) return;
  const bool aFell = fallen(a), bFell = fallen(b);
  if (aFell != bFell) {
    const Troop& loser = *troops[aFell ? a : b];
    const int owner = loser.owner;
    raise_morale(owner);
    show_message(owner == 0 ? "YOULOSE" : "YOUWIN");
  } else if (!aFell) {
    if (troops[a]->owner == 0) show_message("NIXDUELL");
    // Whole-number division drops the remainder: 199 becomes 169.
    troops[b]->experience = static_cast<uint16_t>(troops[b]->experience.get() * 85 / 100);
  }
}
