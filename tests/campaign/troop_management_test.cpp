// The troop management screen on the campaign's active army: stored values, sales, orders,
// refills, promotions and value raises, with the questions answered from a script.
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "battle/troops/item_table.h"
#include "battle/troops/troop_tables.h"
#include "camp_fixture.h"
#include "campaign/troop_management.h"

namespace camptest {
namespace {

std::vector<std::string> questions;
bool answer = true;
bool scripted(const char* question) {
  questions.emplace_back(question);
  return answer;
}

class TroopManagementTest : public CampTest {
 protected:
  void SetUp() override {
    CampTest::SetUp();
    campaign.armies[0] = std::make_unique<CArmy>(0, "Haupt");
    campaign.activeArmy = 0;
    army().SetGold(1000);
    campaignConfirmPurchase = scripted;
    questions.clear();
    answer = true;
  }
  void TearDown() override {
    screen.reset();
    campaign.armies[0].reset();
    settingsFlags = 5;
    CampTest::TearDown();
  }
  CArmy& army() { return *campaign.armies[0]; }
  // A unit of the army, stored after a battle when `figures` is given (of `maxFigures`).
  ArmyUnit& add(int type, int figures = 0, int maxFigures = 0) {
    army().AddUnits(type, 1, -1, nullptr);
    ArmyUnit& u = army().GetUnits().back();
    u.alive = static_cast<uint8_t>(figures);
    u.fullStrength = static_cast<uint8_t>(maxFigures);
    return u;
  }
  void open() { screen = std::make_unique<CTroopManagement>(); }
  Troop& select(int index) {
    screen->selectedIndex = index;
    screen->selectedTroop = army().GetUnit(index).troopSlot.get();
    return *troops[screen->selectedTroop];
  }
  static void set_difficulty(int d) {
    settingsFlags = (settingsFlags.load() & ~0x180u) | static_cast<uint32_t>(d) << 7;
  }
  std::unique_ptr<CTroopManagement> screen;
};

TEST_F(TroopManagementTest, StoredValuesComeBackCappedAndNewUnitsTakeTheirTroopsValues) {
  ArmyUnit& stored = add(kRegiment, 4, 6);
  stored.meleeTotal = 34;
  stored.rangedTotal = 31;
  stored.initiative = 20;
  stored.level = 9;
  add(kCavalry);
  open();
  const ArmyUnit& s = army().GetUnit(0).unitTypeId == kRegiment ? army().GetUnit(0) : army().GetUnit(1);
  const ArmyUnit& n = army().GetUnit(0).unitTypeId == kRegiment ? army().GetUnit(1) : army().GetUnit(0);
  EXPECT_EQ(s.meleeTotal.get(), 30);
  EXPECT_EQ(s.rangedTotal.get(), 30);
  EXPECT_EQ(s.initiative.get(), 15);
  EXPECT_EQ(s.level.get(), 5);
  const Troop& t = *troops[s.troopSlot.get()];
  EXPECT_EQ(t.melee + t.meleeBonus, 30);
  EXPECT_EQ(t.figureCount, 4);
  const Troop& c = *troops[n.troopSlot.get()];
  EXPECT_EQ(n.fullStrength, c.fullStrength);
  EXPECT_EQ(n.meleeTotal.get(), c.melee + c.meleeBonus);
}

TEST_F(TroopManagementTest, SalePricesFollowFiguresAndDifficulty) {
  EXPECT_EQ(unit_sale_price(200, 5, 10, 2), 50);
  EXPECT_EQ(unit_sale_price(200, 1, 1, 0), 190);
  const struct { int difficulty, percent; } cases[] = {{0, 95}, {1, 90}, {2, 80}, {3, 75}};
  for (const auto& c : cases) EXPECT_EQ(item_sale_price(9, c.difficulty), itemTypes[9].price * c.percent / 100);
}

TEST_F(TroopManagementTest, SellingARegimentAsksAndPaysItsShareOfTheValue) {
  add(kRegiment, 3, 6);
  add(kHero, 1, 1);
  set_difficulty(2);
  open();
  const int regiment = army().GetUnit(0).unitTypeId == kRegiment ? 0 : 1;
  Troop& t = select(regiment);
  t.value = 200;
  answer = false;
  EXPECT_FALSE(screen->SellSelected());
  ASSERT_EQ(questions.size(), 1u);
  answer = true;
  ASSERT_TRUE(screen->SellSelected());
  EXPECT_EQ(army().GetGold(), 1050);
  EXPECT_EQ(army().GetUnits().size(), 1u);
  // A hero is not sold.
  select(0);
  EXPECT_FALSE(screen->SellSelected());
  EXPECT_EQ(questions.size(), 2u);
}

TEST_F(TroopManagementTest, AnItemSoldAtDifficultyThreeBringsThreeQuarters) {
  army().AddItems(9, 1);
  set_difficulty(3);
  open();
  ASSERT_TRUE(screen->SellItem(0));
  EXPECT_EQ(army().GetGold(), 1000 + itemTypes[9].price * 75 / 100);
  EXPECT_TRUE(army().GetItems().empty());
  EXPECT_FALSE(screen->SellItem(0));
}

TEST_F(TroopManagementTest, AnOrderGoesToOneRegimentOncePerMission) {
  add(kRegiment, 6, 6);
  add(kHero, 1, 1);
  open();
  const int regiment = army().GetUnit(0).unitTypeId == kRegiment ? 0 : 1;
  campaign.missionCount = 0;
  select(regiment);
  EXPECT_FALSE(screen->AwardOrder());  // before a mission
  campaign.CountMission();
  select(1 - regiment);
  EXPECT_FALSE(screen->AwardOrder());  // a single figure
  select(regiment);
  ASSERT_TRUE(screen->AwardOrder());
  EXPECT_EQ(army().GetUnit(regiment).fearless, 1);
  EXPECT_EQ(campaign.GetMissionCount(), 0);
  campaign.CountMission();
  EXPECT_FALSE(screen->AwardOrder());  // already decorated
  EXPECT_EQ(questions.size(), 1u);
}

TEST_F(TroopManagementTest, ReplenishingPaysForTheMissingFiguresAndDilutesExperience) {
  ArmyUnit& u = add(kRegiment, 4, 6);
  u.experience = 90;
  open();
  Troop& t = select(0);
  t.value = 300;
  screen->Replenish();
  EXPECT_EQ(army().GetGold(), 1000 - 300 * 2 / 6);
  EXPECT_EQ(army().GetUnit(0).experience.get(), 60);
  EXPECT_EQ(army().GetUnit(0).alive, army().GetUnit(0).fullStrength);
  EXPECT_EQ(t.figureCount, t.fullStrength);
  EXPECT_EQ(t.experience.get(), 60);
  screen->Replenish();  // nothing missing now
  EXPECT_EQ(questions.size(), 1u);
}

TEST_F(TroopManagementTest, HeroesArePromotedBelowLevelThreeAndValueRaisesStopAtFive) {
  add(kHero, 1, 1);
  open();
  Troop& t = select(0);
  t.level = 2;
  t.experience = 1500;
  EXPECT_TRUE(screen->CanPromote());
  t.level = 3;
  t.experience = 3000;
  EXPECT_FALSE(screen->CanPromote());
  t.level = 3;
  screen->RaiseValue(kRaiseMelee);
  screen->RaiseValue(kRaiseRanged);
  screen->RaiseValue(kRaiseInitiative);
  EXPECT_EQ(t.level, 5);
  EXPECT_EQ(army().GetUnit(0).level.get(), 2);  // the unit's level moved by the same two steps
  const int melee = army().GetUnit(0).meleeTotal.get();
  screen->RaiseValue(kRaiseMelee);
  EXPECT_EQ(army().GetUnit(0).meleeTotal.get(), melee);
  screen->RaiseValue(kRaisePromotion);
  EXPECT_EQ(t.level, 1);
  EXPECT_EQ(army().GetUnit(0).level.get(), 1);
  EXPECT_EQ(army().GetUnit(0).experience.get(), 0);
}

}  // namespace
}  // namespace camptest
