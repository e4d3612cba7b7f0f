/*
 * Runs the camp screen in which the active army is viewed, replenished, promoted, decorated and
 * sold. On opening, a troop is created for each army unit and linked to it through troopSlot; the
 * screen works on the troop, while the unit is what the army keeps, so changes are written to
 * both. Gold belongs to the army, and SyncGold must follow any change to refresh the screen's
 * copy. Actions that cost or earn something ask through campaignConfirmPurchase before anything is
 * altered.
 */
#include "campaign/troop_management.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "battle/troops/item_table.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_tables.h"
#include "campaign/camp_values.h"
#include "campaign/campaign.h"
#include "core/text_table.h"
#include "data/anim_cache.h"
#include "data/create_troop.h"
#include "data/ghlib.h"
#include "data/level_army.h"
#include "data/level_unload.h"
#include "data/unit_graphics.h"
#include "data/unit_type.h"
#include "ui/battle/command_bar.h"

CTroopManagement* troopManagementScreen = nullptr;

namespace {

constexpr int kHeroSort = 5;
constexpr int kPromotionLevelCap = 3;  // heroes and mages
constexpr int kExperiencePerHeroLevel = 750;
// Indexed by difficulty 0 to 3: the higher it is, the less a sale brings.
constexpr int kUnitSalePercent[4] = {95, 75, 50, 25};
constexpr int kItemSalePercent[4] = {95, 90, 80, 75};

// The order a troop has received (the level loader sets the same word for a decorated unit).
le16& order_flag(Troop& t) { return t.unitValues377[2]; }

// The individual name when it is given and differs from the type name, else the type name.
const char* shown_name(const Troop& t) {
  return t.text[0] && strncasecmp(t.text, t.name, sizeof t.text) != 0 ? t.text : t.name;
}

// The question of a language text: its first "%s" takes the name and its first "%d" the price; the
// text comes from a file, so it is never used as a printf format.
std::string question_text(const char* key, const char* name, int32_t price) {
  std::string out = lngTable2.LookupText(key);
  if (const size_t s = out.find("%s"); s != std::string::npos) out.replace(s, 2, name);
  if (const size_t d = out.find("%d"); d != std::string::npos) out.replace(d, 2, std::to_string(price));
  return out;
}

bool ask(const char* key, const Troop& t, int32_t price) {
  // One byte longer than the field, so a name that fills it completely is still terminated.
  char name[sizeof t.text + 1] = {};
  std::memcpy(name, shown_name(t), strnlen(shown_name(t), sizeof t.text));
  return campaignConfirmPurchase(question_text(key, name, price).c_str());
}

void clear_troop(int slot) {
  Troop* t = troop_at(slot);
  if (!t) return;
  // Goes by full strength rather than living figures, so the entries of fallen members are cleared
  // as well.
  for (int i = 0; i < troop_full_strength(*t); ++i) {
    const int f = troop_member(*t, i);
    if (f < 1 || f >= kFigureSlots) continue;
    // The tables' pointers are cleared here; no memory is freed.
    figures[f] = nullptr;
    figureMotions[f] = nullptr;
  }
  troops[slot] = nullptr;
  troopPaths[slot] = nullptr;
}

// Clears the target first, so the copy is terminated and no old bytes remain. The source may lack
// a terminator within fromSize; size must be at least 1.
void copy_name(char* to, size_t size, const char* from, size_t fromSize) {
  std::memset(to, 0, size);
  std::memcpy(to, from, std::min(strnlen(from, fromSize), size - 1));
}

}  // namespace

// The difficulty is held in bits 7 and 8 of the settings: flags of 0x100 give 2. The mask keeps it
// between 0 and 3, which the percentage tables need.
int campaign_difficulty() { return static_cast<int>((settingsFlags.load() >> 7) & 3); }

int32_t item_sale_price(int item, int difficulty) {
  if (item < 1 || item >= kItemTypes) return 0;
  // A price of 200 at difficulty 2 brings 80 percent, 160; fractions are dropped.
  return itemTypes[item].price * kItemSalePercent[difficulty & 3] / 100;
}

int32_t unit_sale_price(int32_t value, int figures, int maxFigures, int difficulty) {
  // The value shrinks with the losses before the percentage applies: 300 with 7 of 20 figures is
  // 105, and at difficulty 1 that brings 78. Single figures keep their whole value, which also
  // avoids dividing by 0.
  const int32_t whole = maxFigures > 1 ? value * figures / maxFigures : value;
  return whole * kUnitSalePercent[difficulty & 3] / 100;
}

CTroopManagement::CTroopManagement() {
  // Raised before StartScreen, so code that runs while the screen opens already sees the flag.
  troopManagement = true;
  opened = StartScreen();
  if (opened) Init();
}

CTroopManagement::~CTroopManagement() {
  release_camp_surfaces(*this);
  // This part undoes an opened screen and is skipped if StartScreen failed. The graphics and troop
  // tables are released before the heap is destroyed; keep that order.
  if (opened) {
    free_unit_graphics();
    close_lib(&grfmap);
    bind_figure_animation_from_archive(-1, -1, nullptr);
    reset_troop_tables();
    plat::heap_destroy(levelHeap);
    levelHeap = nullptr;
  }
  dragSprite = nullptr;
  commandBar.buttonCount = 0;
}

void CTroopManagement::Init() {
  army = campaign.GetActiveArmy();
  dragSprite = nullptr;
  // These point into the army's own lists, so the screen sees changes at once, but the army must
  // outlive it.
  units = army ? &army->GetUnits() : nullptr;
  items = army ? &army->GetItems() : nullptr;
  SyncGold();
  // The display reads gold through this pointer, so updating the member is enough to change the
  // shown amount.
  shownGold = &gold;
  if (army) RestoreTroops();
  Sort(kHeroSort);
  // -1 means that nothing is selected or dragged.
  selectedIndex = selectedTroop = dragPoolIndex = dragItem = -1;
  if (!army) return;
  // The roster is at least one tile wide, even for an army without units.
  create_camp_panels(*this, std::max(kTileWidth, camp_roster_columns(*this) * kTileWidth));
  rosterThumb = 0;
  scrollMomentum = 0;
  DrawLists(CAMP_ALL);
  Draw(CAMP_ALL);
}

void CTroopManagement::RestoreTroops() {
  for (ArmyUnit& u : army->GetUnits()) {
    const int slot = create_troop(u.unitTypeId, CREATE_PICTURE);
    if (slot < 0 || slot >= kRegimentSlots || !troops[slot]) {
      // Marks the unit as having no troop, so a slot number from an earlier battle or screen is
      // not taken for a current one.
      u.troopSlot = kArmyUnitAbsent;
      continue;
    }
    Troop& t = *troops[slot];
    u.troopSlot = static_cast<uint16_t>(slot);
    // A unit with a strength has a history, and its values go to the fresh troop. One with 0 is
    // new and is filled in the other direction, from the troop.
    if (u.fullStrength != 0) {
      // The caps come before the narrowing to 8 bits below and are written back to the unit.
      u.meleeTotal = std::min<uint16_t>(u.meleeTotal, kArmyMeleeCap);
      u.rangedTotal = std::min<uint16_t>(u.rangedTotal, kArmyRangedCap);
      u.initiative = std::min<uint16_t>(u.initiative, kArmyInitiativeCap);
      u.level = std::min<uint16_t>(u.level, kArmyLevelCap);
      t.figureCount = u.alive;
      t.initiative = static_cast<uint8_t>(u.initiative);
      t.level = static_cast<uint8_t>(u.level);
      // The bonus is what the total has above the type's base: a total of 6 over a base of 4 gives
      // 2.
      t.meleeBonus = static_cast<uint8_t>(u.meleeTotal - t.melee);
      t.rangedBonus = static_cast<uint8_t>(u.rangedTotal - t.shortRangedValue);
    } else {
      fill_new_unit(u, t);
    }
    u.side = t.side;
    t.experience = u.experience;
    copy_name(t.text, sizeof t.text, u.name, sizeof u.name);
  }
}

void CTroopManagement::SyncGold() { gold = army ? army->GetGold() : 0; }

bool CTroopManagement::CanPromote() const {
  const ArmyUnit* u = SelectedUnit();
  if (!u) return false;
  // The slot is used without a check here and in the methods below, which relies on SelectedUnit
  // returning units that have a troop.
  const int slot = u->troopSlot.get();
  const Troop& t = *troops[slot];
  // A unit with losses cannot be promoted; it has to be replenished first.
  if (t.figureCount < t.fullStrength || t.level >= kArmyLevelCap) return false;
  // Heroes and mages need 750 experience per level held, so 750 at level 1 and 1500 at level 2,
  // and stop at level 3. Regiments use their own table of needs.
  if (is_hero_troop(slot) || is_mage_troop(slot))
    return t.level < kPromotionLevelCap && t.experience.get() >= t.level * kExperiencePerHeroLevel;
  return t.experience.get() >= needed_experience(slot);
}

void CTroopManagement::Replenish() {
  ArmyUnit* u = SelectedUnit();
  if (!u || !army) return;
  Troop& t = *troops[u->troopSlot.get()];
  // The figure count is held to the maximum, so a surplus cannot give a negative cost.
  const int maximum = troop_full_strength(t), now = std::min(troop_figure_count(t), maximum);
  if (now >= maximum) return;
  // The missing share of the value is paid: 400 with 15 of 20 figures costs 100.
  const int32_t cost = t.value.get() * (maximum - now) / maximum;
  if (army->GetGold() < cost || !ask("AUFFRISCH", t, cost)) return;
  // Recruits bring no experience, so the total is thinned by the old share: 200 with 15 of 20
  // becomes 150.
  u->experience = static_cast<uint16_t>(u->experience.get() * now / maximum);
  army->SetGold(army->GetGold() - cost);
  u->alive = u->fullStrength;
  t.figureCount = t.fullStrength;
  t.experience = u->experience;
  SyncGold();
}

void CTroopManagement::RaiseValue(int32_t code) {
  ArmyUnit* u = SelectedUnit();
  if (!u) return;
  Troop& t = *troops[u->troopSlot.get()];
  // A promotion starts over at level 1 without experience and refreshes the unit's totals from the
  // troop. It returns early because no single value is raised with it.
  if (code == kRaisePromotion) {
    t.level = 1;
    t.experience = 0;
    u->level = 1;
    u->experience = 0;
    u->meleeTotal = static_cast<uint16_t>(t.melee + t.meleeBonus);
    u->rangedTotal = static_cast<uint16_t>(t.shortRangedValue + t.rangedBonus);
    u->initiative = t.initiative;
    return;
  }
  // The last branch below takes whatever is neither melee nor ranged for initiative, so other
  // codes must be stopped here. At the level cap nothing is raised.
  if (code < kRaiseMelee || code > kRaiseInitiative || t.level >= kArmyLevelCap) return;
  ++t.level;
  u->level = static_cast<uint16_t>(u->level.get() + 1);
  if (code == kRaiseMelee) {
    // The troop keeps base and bonus apart while the unit keeps the sum, so both rise by one and
    // stay in step.
    ++t.meleeBonus;
    u->meleeTotal = static_cast<uint16_t>(u->meleeTotal.get() + 1);
  } else if (code == kRaiseRanged) {
    ++t.rangedBonus;
    u->rangedTotal = static_cast<uint16_t>(u->rangedTotal.get() + 1);
  } else {
    ++t.initiative;
    u->initiative = static_cast<uint16_t>(u->initiative.get() + 1);
  }
}

int32_t CTroopManagement::UnitSalePrice() const {
  const ArmyUnit* u = SelectedUnit();
  if (!u) return 0;
  const int slot = u->troopSlot.get();
  if (is_hero_troop(slot) || is_mage_troop(slot)) return 0;
  const Troop& t = *troops[slot];
  return unit_sale_price(t.value.get(), troop_figure_count(t), troop_full_strength(t), campaign_difficulty());
}

bool CTroopManagement::SellSelected() {
  ArmyUnit* u = SelectedUnit();
  if (!u || !army) return false;
  // Copied before the sale because RemoveUnit takes the unit out of the list; u must not be used
  // after that call.
  const int slot = u->troopSlot.get();
  if (is_hero_troop(slot) || is_mage_troop(slot)) return false;
  const int32_t price = UnitSalePrice();
  if (!ask("EINVERK", *troops[slot], price)) return false;
  army->SetGold(army->GetGold() + price);
  army->RemoveUnit(selectedIndex);
  clear_troop(slot);
  // The later units have moved up, so the old indices would point at the wrong one.
  selectedIndex = selectedTroop = dragPoolIndex = dragItem = -1;
  SyncGold();
  return true;
}

bool CTroopManagement::SellItem(int poolIndex) {
  if (!army || poolIndex < 0 || static_cast<size_t>(poolIndex) >= army->GetItems().size()) return false;
  const int item = army->GetItem(poolIndex);
  const int32_t price = item_sale_price(item, campaign_difficulty());
  char key[16];
  // Item names are looked up under "DING" and the number, so item 17 uses "DING17".
  std::snprintf(key, sizeof key, "DING%d", item);
  if (!campaignConfirmPurchase(question_text("DINGVERK", lngTable1.LookupText(key), price).c_str())) return false;
  army->SetGold(army->GetGold() + price);
  // Removes this one entry; items behind it move down, so pool indices held elsewhere are out of
  // date.
  army->GetItems().erase(army->GetItems().begin() + poolIndex);
  SyncGold();
  return true;
}

bool CTroopManagement::CanAwardOrder() const {
  const ArmyUnit* u = SelectedUnit();
  if (!u) return false;
  Troop& t = *troops[u->troopSlot.get()];
  // Needs a unit of more than one living figure without an order, and a mission count other than
  // 0.
  return troop_figure_count(t) > 1 && order_flag(t).get() == 0 && campaign.GetMissionCount() != 0;
}

bool CTroopManagement::AwardOrder() {
  ArmyUnit* u = SelectedUnit();
  if (!u || !CanAwardOrder()) return false;
  Troop& t = *troops[u->troopSlot.get()];
  // An order is free, so the price is 0 and no gold changes hands.
  if (!ask("ORDENV", t, 0)) return false;
  // Spends the mission count, so CanAwardOrder refuses a further order until missions are counted
  // again.
  campaign.ClearMissionCount();
  // The troop carries the order as a flag for this screen, and the army unit keeps it as fearless.
  order_flag(t) = 1;
  u->fearless = 1;
  return true;
}
