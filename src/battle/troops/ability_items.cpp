// The item uses that share `use_ability`: ability 6 a fire potion (item 7), ability 7 the
// place-changing stone (item 35), ability 11 the spell of item 9.
#include "base/world_lock.h"
#include "battle/troops/ability_apply.h"
#include "battle/troops/cell_slots.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_table.h"
#include "battle/troops/troop_placement.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kFirePotionAbility = 6;
constexpr int kPlaceChangeAbility = 7;
constexpr int kItemSpellAbility = 11;
constexpr int kFirePotion = 7;
constexpr int kPlaceStone = 35;
constexpr int kSpellItem = 9;
// These counts go into `itemCooldown` through a uint8_t cast, so they have to stay at or below
// 255.
constexpr int kUsedUp = 250;
constexpr int kSpellItemPause = 130;
constexpr int kOrderChoosePlace = 0x1b;
constexpr int kOrderPlaceChosen = 0x19;
constexpr int kPlaceChangeSound = 54090;

// Marks the carried item used with this count; false when the troop carries none it may use.
bool spend_item(Troop& t, int troop, int item, int count) {
  const int slot = find_item_slot(troop, item);
  if (slot < 0) return false;
  t.itemCooldown[slot] = static_cast<uint8_t>(count);
  return true;
}

// Works in two steps: while the choosing order is pending, the call only moves it on to
// `kOrderPlaceChosen` and answers 0, leaving troop, dice and stone alone. Otherwise the troop goes
// to (`attackCol`, `attackRow`).
int change_place(int troop, Troop& t) {
  if (troopsHooks.pendingOrder() == kOrderChoosePlace) {
    troopsHooks.setPendingOrder(kOrderPlaceChosen);
    return 0;
  }
  if (const Figure* first = member_figure(t, 0))
    troopsHooks.playEventSound(first->col, first->row, first->cell, 7, troop, kPlaceChangeSound, 0);
  // The figures give up their old cells before the same figures are placed again.
  for (int i = 0; i < troop_figure_count(t); ++i) leave_cell(troop_member(t, i));
  place_troop_at(troop, t.attackCol, t.attackRow);
  // The throw lies in 1..10, so 9 and 10, two results in ten, cost the troop its figures. The loop
  // takes member 0 each time and stops when none is left or `kill_figure` answers false.
  if (troopsHooks.random() % 10 + 1 > 8)
    while (t.figureCount > 0 && kill_figure(-1, troop_member(t, 0), -1)) {
    }
  spend_item(t, troop, kPlaceStone, kUsedUp);
  return 1;
}

}  // namespace

int use_item_ability(int ability, int troop) {
  WorldLockGuard lock(worldLock);
  Troop* t = troop_at(troop);
  if (!t) return 0;
  switch (ability) {
    case kFirePotionAbility:
      // The potion is marked before the effect starts, so a troop without a usable one starts
      // nothing and answers 0.
      if (!spend_item(*t, troop, kFirePotion, kUsedUp)) return 0;
      create_effect(15, {troop, t->attackCol, t->attackRow, 5});
      return 1;
    case kPlaceChangeAbility: return change_place(troop, *t);
    case kItemSpellAbility:
      if (!spend_item(*t, troop, kSpellItem, kSpellItemPause)) return 0;
      create_effect(53, {troop, t->spellTarget, 0, 0});
      return 1;
    default: return 0;
  }
}
