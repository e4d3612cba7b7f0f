// The army camp's catalogue, purchases and hand-over to the level loader.
#include <set>
#include <string>
#include <vector>

#include "battle/troops/item_table.h"
#include "battle/troops/troop_tables.h"
#include "camp_fixture.h"
#include "campaign/roster_handover.h"

namespace camptest {
namespace {

std::vector<std::string> category_names() {
  std::vector<std::string> names;
  for (int c = 0; c < armyCamp.categoryCount; ++c) names.emplace_back(armyCamp.categoryNames[c]);
  return names;
}

// Returns the position in the category's list, which is what Buy expects, not the id. Callers
// assert on the -1 first, because Buy ignores a negative position and a missing offer would look
// like a refused purchase.
int find_offer(int category, int32_t id) {
  const std::vector<ShopEntry>& list = armyCamp.catalogue[category];
  for (size_t k = 0; k < list.size(); ++k)
    if (list[k].id == id) return static_cast<int>(k);
  return -1;
}

TEST_F(CampTest, EachRealmOpensWithItsCategories) {
  // \344 is the single Latin-1 byte for the a-umlaut. Typed directly in a UTF-8 source it would
  // become two bytes and no longer match the name.
  const std::vector<std::string> human = {"Helden",  "Magier",   "Kavallerie",      "Einheiten",
                                          "Spezial", "Ger\344t", "Magische Waffen", "Artefakte"};
  const struct {
    int realm;
    std::vector<std::string> names;
  } cases[] = {{1, human},          {3, human},         {4, human}, {2, {"Monster", "D\344monen", "Untote"}},
               {10, {"R\344uber"}}, {11, {"Amazonen"}}, {5, {}},    {0, {}}};
  for (const auto& c : cases) {
    // Without the reset the camp would bring back the army of the realm before.
    armyCamp.Reset();
    armyCamp.Open(c.realm, 1000);
    EXPECT_EQ(category_names(), c.names) << "realm " << c.realm;
    armyCamp.Close();
  }
  // The lists offer only the types that the archive holds, in the list's order.
  armyCamp.Open(1, 1000);
  // Type ids missing from the archive leave gaps in this sequence but keep its order, which is why
  // entry 8 is id 27.
  std::vector<int32_t> heroes;
  for (const ShopEntry& e : armyCamp.catalogue[0]) heroes.push_back(e.id);
  EXPECT_EQ(heroes, (std::vector<int32_t>{0, 2, 4, 6, 8, 10, 12, 14, 27, 29, 31}));
  EXPECT_STREQ(armyCamp.catalogue[0][8].text, " 300  Held");
}

TEST_F(CampTest, RealmThreesItemsAreSplitByTheirWeaponValues) {
  armyCamp.Open(3, 1000);
  std::set<int> weapons, artefacts;
  // Items are listed under the complement of their id, so item 5 appears as -6. That keeps them
  // apart from unit types, whose ids start at 0; ~ turns the entry back into the item id.
  for (const ShopEntry& e : armyCamp.catalogue[6]) weapons.insert(~e.id);
  for (const ShopEntry& e : armyCamp.catalogue[7]) artefacts.insert(~e.id);
  for (int id = 1; id < kItemTypes - 1; ++id) {
    const ItemType& it = itemTypes[id];
    // Items of side 0 are offered here as well as the realm's own. A melee or a ranged value above
    // 0 is enough to make an item a weapon.
    const bool realms = it.side == 0 || it.side == 3;
    const bool weapon = it.melee > 0 || it.ranged > 0;
    EXPECT_EQ(weapons.count(id), realms && weapon ? 1u : 0u) << id;
    EXPECT_EQ(artefacts.count(id), realms && !weapon ? 1u : 0u) << id;
  }
  // If both lists were empty, the price loop below would pass without checking anything.
  EXPECT_FALSE(weapons.empty());
  EXPECT_FALSE(artefacts.empty());
  for (const ShopEntry& e : armyCamp.catalogue[6]) EXPECT_EQ(e.price, itemTypes[~e.id].price);
}

TEST_F(CampTest, TheHeroMageTypeIsBoughtFromEitherCategory) {
  armyCamp.Open(1, 700);
  // The same type has its own position in each list, so both must be looked up.
  const int asHero = find_offer(0, kHero), asMage = find_offer(1, kHero);
  ASSERT_GE(asHero, 0);
  ASSERT_GE(asMage, 0);
  armyCamp.Buy(0, asHero);
  armyCamp.Buy(1, asMage);
  ASSERT_EQ(armyCamp.roster.size(), 2u);
  // Two purchases at 300 each leave 100 of the 700.
  EXPECT_EQ(armyCamp.GetGold(), 100);
  for (const ArmyUnit& u : armyCamp.roster) {
    EXPECT_EQ(u.unitTypeId, kHero);
    ASSERT_NE(troop_at(u.troopSlot), nullptr);
    EXPECT_EQ(u.fullStrength, 1);
    EXPECT_EQ(u.alive, 1);
  }
  // Each purchase puts up its own troop; a shared slot would make two roster units describe the
  // same one.
  EXPECT_NE(armyCamp.roster[0].troopSlot, armyCamp.roster[1].troopSlot);
  // 100 gold covers neither.
  armyCamp.Buy(0, asHero);
  EXPECT_EQ(armyCamp.roster.size(), 2u);
  EXPECT_EQ(armyCamp.GetGold(), 100);
}

TEST_F(CampTest, AnItemBoughtWithExactlyItsPriceLeavesNoGold) {
  armyCamp.Open(4, 0);
  const int sword = find_offer(6, ~5);
  ASSERT_GE(sword, 0);
  const int price = itemTypes[5].price;
  // One gold short must change neither pool nor purse, and the exact price must be accepted: the
  // limit lies between these two calls.
  armyCamp.SetGold(price - 1);
  armyCamp.Buy(6, sword);
  EXPECT_TRUE(armyCamp.itemPool.empty());
  EXPECT_EQ(armyCamp.GetGold(), price - 1);
  armyCamp.SetGold(price);
  armyCamp.Buy(6, sword);
  // The pool holds the plain id, neither the complement used in the catalogue nor the id plus one
  // used in a unit's slots.
  EXPECT_EQ(armyCamp.itemPool, (std::vector<uint16_t>{5}));
  EXPECT_EQ(armyCamp.GetGold(), 0);
  // Offers out of range buy nothing.
  for (auto [c, k] : {std::pair{-1, 0}, {8, 0}, {6, -1}, {6, 999}}) armyCamp.Buy(c, k);
  EXPECT_EQ(armyCamp.itemPool.size(), 1u);
}

TEST_F(CampTest, TheRosterHoldsNoMoreUnitsThanTheHandOver) {
  // Enough gold that the size of the roster and not the purse stops the last purchase.
  armyCamp.Open(1, 1000000);
  const int offer = find_offer(0, 0);
  ASSERT_GE(offer, 0);
  for (int i = 0; i < kMaxRosterUnits; ++i) armyCamp.Buy(0, offer);
  ASSERT_EQ(armyCamp.roster.size(), static_cast<size_t>(kMaxRosterUnits));
  const int32_t gold = armyCamp.GetGold();
  armyCamp.Buy(0, offer);
  EXPECT_EQ(armyCamp.roster.size(), static_cast<size_t>(kMaxRosterUnits));
  EXPECT_EQ(armyCamp.GetGold(), gold);
  armyCamp.Close();
  EXPECT_EQ(rosterCount, kRosterEntries);
  EXPECT_EQ(own_army_count(), kRosterEntries);
  // Type 0 without items packs to 0, just like an unused entry, so only the count tells that this
  // entry is filled.
  EXPECT_EQ(own_army_entry(kRosterEntries - 1), 0u);
}

TEST_F(CampTest, CloseHandsTypesAndTheFirstTwoItemsOver) {
  armyCamp.Open(1, 0);
  add_unit(kRegiment, 5, 20);
  add_unit(kHero, 0, 37);
  add_unit(2, 5);
  armyCamp.roster[2].items[2] = 20 + 1;  // slot 3 does not travel
  armyCamp.Close();
  EXPECT_EQ(rosterPresent, 1);
  ASSERT_EQ(own_army_count(), 3);
  // An entry packs the type into the low bits, the first item slot from bit 16 and the second from
  // bit 24, both as id plus one. Items 5 and 20 therefore travel as 6 and 21.
  EXPECT_EQ(own_army_entry(0), static_cast<uint32_t>(kRegiment | 6 << 16 | 21 << 24));
  EXPECT_EQ(own_army_entry(1), static_cast<uint32_t>(kHero | 38 << 24));
  EXPECT_EQ(own_army_entry(2), static_cast<uint32_t>(2 | 6 << 16));
  EXPECT_EQ(own_army_entry(3), 0u);
  // The roster stays for the loader's names; the load consumes the hand-over.
  ASSERT_NE(armyCamp.GetRosterUnit(2), nullptr);
  EXPECT_EQ(armyCamp.GetRosterUnit(3), nullptr);
  EXPECT_EQ(armyCamp.GetRosterUnit(-1), nullptr);
  // Clearing drops the count and also destroys the level heap that held the camp's troops, so the
  // troop table must be emptied with it.
  clear_own_army();
  EXPECT_EQ(own_army_count(), 0);
  EXPECT_EQ(levelHeap, nullptr);
  EXPECT_EQ(troops[0], nullptr) << "no table entry points into the destroyed heap";
}

TEST_F(CampTest, AnEmptyRosterHandsNothingOver) {
  armyCamp.Open(1, 500);
  armyCamp.Close();
  EXPECT_EQ(rosterPresent, 0);
  EXPECT_EQ(own_army_count(), 0);
}

TEST_F(CampTest, APeersCountIsCutToTheTable) {
  rosterPresent = 1;
  // A count from outside may be larger than the table or negative. It is cut to 0..kRosterEntries,
  // so a loop over it stays inside, and an index past the end reads as 0.
  rosterCount = 1000;
  rosterTable[kRosterEntries - 1] = 7;
  EXPECT_EQ(own_army_count(), kRosterEntries);
  EXPECT_EQ(own_army_entry(kRosterEntries - 1), 7u);
  EXPECT_EQ(own_army_entry(kRosterEntries), 0u);
  rosterCount = -5;
  EXPECT_EQ(own_army_count(), 0);
  // Stops the build when a changed field alters the size of the hand-over.
  static_assert(sizeof(RosterHandOver) == 1208);
}

TEST_F(CampTest, ReopeningWithoutResetBringsTheSameArmyBack) {
  armyCamp.Open(1, 2000);
  armyCamp.Buy(0, find_offer(0, kHero));
  armyCamp.Buy(3, find_offer(3, kRegiment));
  ASSERT_EQ(armyCamp.roster.size(), 2u);
  // The reference stays valid because both purchases are done; another one could make the vector
  // move its units.
  ArmyUnit& hero = armyCamp.roster[0];
  std::snprintf(hero.name, sizeof hero.name, "Arnulf");
  hero.items[0] = 37 + 1;
  hero.items[1] = 5 + 1;
  hero.level = 2;
  hero.value = 450;
  hero.meleeTotal = 9;
  // A copy, since Close and Open work on the roster itself.
  const std::vector<ArmyUnit> before = armyCamp.roster;
  const int32_t gold = armyCamp.GetGold();
  armyCamp.Close();

  // A gold value of -1 keeps the purse as it was, where 0 or more sets it.
  armyCamp.Open(1, -1);
  EXPECT_EQ(armyCamp.GetGold(), gold);
  ASSERT_EQ(armyCamp.roster.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    const ArmyUnit& u = armyCamp.roster[i];
    EXPECT_STREQ(u.name, before[i].name);
    EXPECT_EQ(u.unitTypeId, before[i].unitTypeId);
    EXPECT_EQ(u.items[0], before[i].items[0]);
    EXPECT_EQ(u.items[1], before[i].items[1]);
    // The slot is read from the reopened unit and not compared with the earlier one, because the
    // troop is looked up afresh.
    const Troop* t = troop_at(u.troopSlot);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::string(t->text), std::string(u.name));
    EXPECT_EQ(t->level, u.level);
    // Compared with the reopened unit's totals, not with those in before: troop and roster have to
    // agree with each other.
    EXPECT_EQ(t->melee + t->meleeBonus, u.meleeTotal);
    EXPECT_EQ(t->shortRangedValue + t->rangedBonus, u.rangedTotal);
    EXPECT_EQ(t->value.get(), before[i].value.get());
  }
  // A fresh purchase starts empty.
  armyCamp.Close();
  // Close alone keeps the army for the next Open; only Reset makes the camp start empty.
  armyCamp.Reset();
  armyCamp.Open(1, 100);
  EXPECT_TRUE(armyCamp.roster.empty());
  EXPECT_EQ(rosterPresent, 0);
}

}  // namespace
}  // namespace camptest
