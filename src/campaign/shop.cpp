// The campaign's shop groups and the purchase of an offer during a battle.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/control/mission_opcodes.h"
#include "battle/troops/troop_tables.h"
#include "campaign/campaign.h"
#include "data/create_troop.h"
#include "display/dxdriver.h"
#include "render/primitives/render_target.h"
#include "ui/screen/message_boxes.h"
#include "ui/screen/modal_dialog.h"

namespace {}  // namespace

// The confirmation box runs over the battle frame: the back buffer is unlocked for it and locked
// again afterwards, with the render target pointed at the new lock.
bool confirm_purchase_with_box(const char* question) {
  if (dxDispDev) dxDispDev->unlockBack();
  run_modal_dialog(confirm_box_proc, const_cast<char*>(question));
  plat::dd::LockInfo lock;
  // The lock may return another address or pitch than before, so drawing must go through the
  // values of this lock; 0 means it succeeded.
  if (dxDispDev && dxDispDev->lockBack(&lock) == 0) set_render_target(lock.pixels, lock.pitch, lock.width, lock.height);
  return dialogResult != 0;
}

namespace {

int find_group(const CCampaign& c, const char* name) {
  // The count is cut to the table's size, so a count that is too high cannot lead the search past
  // the names.
  for (int g = 0; g < std::min(c.groupCount, kShopGroups); ++g)
    if (strcasecmp(c.groupNames[g], name) == 0) return g;
  return -1;
}

// The new unit's troop in the running battle takes the unit's state, and the unit the troop's.
void join_battle(ArmyUnit& u) {
  const int slot = create_troop(u.unitTypeId, CREATE_BATTLE);
  Troop* t = slot >= 0 && slot < kRegimentSlots ? troop_at(slot) : nullptr;
  // Without a troop the unit stays in the army and simply takes no part in the running battle.
  if (!t) return;
  u.troopSlot = static_cast<uint16_t>(slot);
  // A full strength of 0 marks a unit whose values were never filled in, so it takes them from the
  // troop. Otherwise the unit's figures count, held to what a troop can have.
  if (u.fullStrength == 0) {
    u.alive = t->figureCount;
    u.fullStrength = t->fullStrength;
    // The unit stores totals, base plus bonus; CTroopManagement::RestoreTroops takes them apart
    // again.
    u.meleeTotal = static_cast<uint16_t>(t->melee + t->meleeBonus);
    u.rangedTotal = static_cast<uint16_t>(t->shortRangedValue + t->rangedBonus);
    u.initiative = t->initiative;
    u.level = t->level;
  } else {
    t->figureCount = std::min<uint8_t>(u.alive, kMaxTroopFigures);
  }
  u.side = t->side;
  t->experience = u.experience;
  std::memset(t->text, 0, sizeof t->text);
  // Copies one byte less than the field holds, so the zeros set before always leave a terminator.
  std::memcpy(t->text, u.name, strnlen(u.name, sizeof t->text - 1));
}

}  // namespace

// A replaceable hook through which purchases here and the questions of troop management are asked;
// true means the player agreed.
bool (*campaignConfirmPurchase)(const char*) = confirm_purchase_with_box;

// Checks the gold, asks, takes the price, adds the unit to the active army and puts it into the
// battle. Refusal or too little gold changes nothing.
void CCampaign::BuyUnit(int unitType, int price, const char* name, int group, int entry) {
  CArmy* army = GetActiveArmy();
  if (!army || army->GetGold() < price) return;
  char question[256];
  std::snprintf(question, sizeof question, "Wollen Sie die Einheit %s f\xfcr %d Gold kaufen?", name ? name : "", price);
  if (!campaignConfirmPurchase(question)) return;
  army->SetGold(army->GetGold() - price);
  // Comparing sizes shows whether AddUnits appended a unit; without the check, back() could be an
  // older unit that would join the battle twice.
  const size_t before = army->GetUnits().size();
  army->AddUnits(unitType, 1, playerSide[0], name);
  if (army->GetUnits().size() > before) join_battle(army->GetUnits().back());
  if (group < 0 || group >= kShopGroups) return;
  std::vector<ShopEntry>& offers = groups[group];
  // Offers with a price above 0 are sold once and vanish; the others stay for further purchases.
  // An entry outside the list removes nothing.
  if (entry >= 0 && static_cast<size_t>(entry) < offers.size() && offers[static_cast<size_t>(entry)].price > 0)
    offers.erase(offers.begin() + entry);
}

void CCampaign::AddShopGroup(const char* name, const ShopEntry& offer) {
  const int g = find_group(*this, name);
  if (g >= 0) {
    std::vector<ShopEntry>& offers = groups[g];
    // An existing group takes an offer only if no other has the same unit type, so a repeated call
    // neither doubles it nor changes its price.
    if (std::none_of(offers.begin(), offers.end(), [&](const ShopEntry& e) { return e.id == offer.id; }))
      offers.push_back(offer);
    return;
  }
  if (groupCount < 0 || groupCount >= kShopGroups) return;
  std::snprintf(groupNames[groupCount], kShopGroupNameSize, "%s", name);
  // assign drops whatever the unused slot still held.
  groups[groupCount].assign(1, offer);
  ++groupCount;
}

void CCampaign::DeleteShopGroup(const char* name) {
  const int g = find_group(*this, name);
  if (g < 0) return;
  // Closes the gap by moving the later groups up one place, so their order stays but their indices
  // drop by one: after deleting group 2, the former group 3 is group 2.
  for (int k = g; k + 1 < kShopGroups; ++k) {
    std::memcpy(groupNames[k], groupNames[k + 1], kShopGroupNameSize);
    groups[k] = std::move(groups[k + 1]);
  }
  std::memset(groupNames[kShopGroups - 1], 0, kShopGroupNameSize);
  // A moved-from vector has no specified content, so the last slot is emptied explicitly.
  groups[kShopGroups - 1].clear();
  --groupCount;
}

namespace {

void remove_units_of_type(CArmy* army, int unitType) {
  if (!army) return;
  std::erase_if(army->GetUnits(), [&](const ArmyUnit& u) { return u.unitTypeId == unitType; });
}

}  // namespace

void CCampaign::DeleteArmyGroup(const char* name) {
  for (int g = 0; g < std::min(groupCount, kShopGroups); ++g) {
    if (strcasecmp(groupNames[g], name) != 0) continue;
    // The offers say which units leave the army, so this has to happen before the group is
    // deleted.
    for (const ShopEntry& e : groups[g]) remove_units_of_type(GetActiveArmy(), e.id);
  }
  DeleteShopGroup(name);
}

void CCampaign::DeleteUnit(int unitType) {
  // Goes through the whole table; a group that loses its last offer remains as an empty group.
  for (auto& offers : groups) std::erase_if(offers, [&](const ShopEntry& e) { return e.id == unitType; });
}

void CCampaign::DeleteArmyUnit(int unitType) {
  remove_units_of_type(GetActiveArmy(), unitType);
  DeleteUnit(unitType);
}
