/*
 * Exercises the global campaign object directly: start and reset, army slots, recorded sequences,
 * shop groups, purchases, and the loss and evaluation statistics. Tests set its public fields,
 * call one method and read the fields back. The script reader and the sequence player are replaced
 * through global hooks, and purchase answers come from the fixture's queue. Purchase and loss
 * tests also use the global troop table, which links a bought unit or a loss to its side and
 * figures.
 */
#include "campaign/campaign.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "battle/control/mission_opcodes.h"
#include "campaign_fixture.h"

namespace campaign_test {
namespace {

using camptest::answers;
using camptest::CampaignTest;
using camptest::questions;

// ---- Start, accessors, map ----

int32_t startingGold = 0;
// Stands in for the script reader: it leaves an army in slot 1 holding startingGold, so whatever
// Start adds or takes afterwards shows in that army's gold.
bool script_with_army(const char*) {
  campaign.armies[1] = std::make_unique<CArmy>(1, "Haupt");
  campaign.armies[1]->SetGold(startingGold);
  campaign.SetActiveArmy(1);
  return true;
}

TEST_F(CampaignTest, ANewCampaignsGoldFollowsTheDifficulty) {
  const uint32_t saved = settingsFlags.load();
  // From 500 gold, difficulties 0 to 3 come out as +200, 0, -150 and -200.
  const int32_t expected[4] = {700, 500, 350, 300};
  campaignScriptReader = script_with_army;
  for (uint32_t difficulty = 0; difficulty < 4; ++difficulty) {
    // The difficulty occupies bits 7 and 8, the mask 0x180, and the other settings keep their
    // saved values. Difficulty 3 gives 3 << 7 = 0x180, both bits set.
    settingsFlags = (saved & ~0x180u) | (difficulty << 7);
    startingGold = 500;
    campaign.Start("imperium1.kmp", true);
    ASSERT_NE(campaign.GetActiveArmy(), nullptr);
    EXPECT_EQ(campaign.GetActiveArmy()->GetGold(), expected[difficulty]) << difficulty;
    EXPECT_TRUE(campaign.IsActive());
    EXPECT_NE(campaign.heap, nullptr);
  }
  startingGold = 100;
  // The flags still hold difficulty 3, which would take 200 from a new campaign, so an unchanged
  // 100 shows that passing false skips the adjustment.
  campaign.Start("imperium1.kmp", false);
  EXPECT_EQ(campaign.GetActiveArmy()->GetGold(), 100) << "a loaded campaign keeps its gold";
  settingsFlags = (saved & ~0x180u) | (3u << 7);
  startingGold = 50;
  campaign.Start("imperium1.kmp", true);
  EXPECT_EQ(campaign.GetActiveArmy()->GetGold(), -150) << "the gold may go below zero";
  settingsFlags = saved;
  // This reader succeeds without creating an army, so Start has to cope with an empty active slot
  // and still mark the campaign active.
  campaignScriptReader = [](const char*) { return true; };
  campaign.Start("leer.kmp", true);
  EXPECT_EQ(campaign.GetActiveArmy(), nullptr);
  EXPECT_TRUE(campaign.IsActive());
}

TEST_F(CampaignTest, ResetForgetsArmiesShopsAndPathButKeepsPositionsAndStatistics) {
  make_army(2, 10);
  campaign.positionCount = 3;
  campaign.positions[0].Init(7, "Anfang");
  // These two get values other than zero so that a Reset clearing them would be noticed.
  // positions[0] likewise keeps its title although positionCount drops to 0.
  campaign.currentIndex = 2;
  campaign.ownLossCount[1] = 4;
  campaign.active = 1;
  campaign.AddShopGroup("Ritter", offer("Ritter", 100, 3));
  campaign.mapPath.push_back({1, 2, 3});
  campaign.Reset();
  for (int i = 0; i < kArmySlots; ++i) EXPECT_EQ(campaign.GetArmy(i), nullptr) << i;
  EXPECT_EQ(campaign.positionCount, 0);
  EXPECT_EQ(campaign.groupCount, 0);
  EXPECT_TRUE(campaign.mapPath.empty());
  EXPECT_FALSE(campaign.IsActive());
  EXPECT_EQ(campaign.activeArmy, 0);
  EXPECT_EQ(campaign.currentIndex, 2);
  EXPECT_EQ(campaign.ownLossCount[1], 4);
  EXPECT_STREQ(campaign.positions[0].GetTitle(), "Anfang");
}

TEST_F(CampaignTest, ArmySlotsOutsideZeroToFourAreNone) {
  make_army(4);
  // Both calls have to be ignored, not clamped: clamping -1 would leave slot 0 active instead of
  // 4.
  campaign.SetActiveArmy(5);
  campaign.SetActiveArmy(-1);
  EXPECT_EQ(campaign.activeArmy, 4);
  EXPECT_NE(campaign.GetActiveArmy(), nullptr);
  EXPECT_EQ(campaign.GetArmy(5), nullptr);
  EXPECT_EQ(campaign.GetArmy(-1), nullptr);
  // Slot 0 is in range but empty, so the switch is accepted and there is no active army.
  campaign.SetActiveArmy(0);
  EXPECT_EQ(campaign.GetActiveArmy(), nullptr);
}

TEST_F(CampaignTest, TheBattleResultAndTheLastCommandGoToTheCurrentPosition) {
  campaign.currentIndex = 1;
  CampaignPosition& p = campaign.positions[1];
  p.codeOffset = 40;
  p.commandCount = 6;
  p.lastCommandOffset = 32;
  p.lastCommandCount = 5;
  campaign.SetBattleResult(1);
  // Steps the position back by one command: offset 40 becomes 32 again and the count 6 becomes 5,
  // both from the last-command fields.
  campaign.RestorePositionState();
  EXPECT_EQ(p.battleResult, 1);
  EXPECT_EQ(p.codeOffset, 32);
  EXPECT_EQ(p.commandCount, 5);
  // One past the last valid index. SetBattleResult must then do nothing, as there is no current
  // position to write to.
  campaign.currentIndex = kMaxPositions;
  campaign.SetBattleResult(0);
  EXPECT_EQ(campaign.CurrentPosition(), nullptr);
}

TEST_F(CampaignTest, TheMapScrollsToTheLastPathPoint) {
  int32_t x = 0, y = 0;
  campaign.MapScrollTarget(&x, &y);
  EXPECT_EQ(x, 2000);
  EXPECT_EQ(y, 1000);
  // Only the last point counts: 900, 700 gives the target 630, 500, which is 270 to its left and
  // 200 above it.
  campaign.mapPath = {{1, 100, 100}, {2, 900, 700}};
  campaign.MapScrollTarget(&x, &y);
  EXPECT_EQ(x, 630);
  EXPECT_EQ(y, 500);
  // Starting from -1 proves that both sizes are written even when there is no picture to return.
  int32_t w = -1, h = -1;
  EXPECT_EQ(campaign.GetMapPicture(&w, &h), nullptr);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

// ---- Sequences ----

std::vector<std::pair<int, int>> played;
// Notes the position's id, not its index, so a test can see that the recorded index was resolved
// to the right position.
void record_play(CampaignPosition& position, int offset) { played.emplace_back(position.GetId(), offset); }

TEST_F(CampaignTest, SequencesAreRecordedUpToAHundredWithTheirChapterClamped) {
  // The arguments are position index, code offset and chapter. Chapters are held within 1 to 6, so
  // 9 is stored as 6 and 0 as 1.
  campaign.RecordSequence(0, 10, 9);
  campaign.RecordSequence(0, 20, 0);
  campaign.RecordSequence(0, 30, 4);
  EXPECT_EQ(campaign.sequences[0].chapter, 6);
  EXPECT_EQ(campaign.sequences[1].chapter, 1);
  EXPECT_EQ(campaign.sequences[2].chapter, 4);
  // Offsets 3 to 100 are 98 further calls, 101 in all. The last one finds the list full and is
  // dropped, so entry 99 holds offset 99.
  for (int i = 3; i < 101; ++i) campaign.RecordSequence(1, i, 2);
  EXPECT_EQ(campaign.sequenceCount, 100);
  EXPECT_EQ(campaign.sequences[99].codeOffset, 99);
  // The count is lowered first so that a full list cannot be the reason why the replay records
  // nothing.
  campaign.sequenceCount = 1;
  campaign.replayingSequence = 1;
  campaign.RecordSequence(0, 40, 1);
  EXPECT_EQ(campaign.sequenceCount, 1) << "a replay records nothing";
}

TEST_F(CampaignTest, TheSequenceListWalksTheRecordedPositionsAndReplaysOne) {
  campaign.positions[0].Init(5, "Der Anfang");
  campaign.positions[2].Init(6, "Die Schlacht");
  // Position 2 is recorded before position 0, so the walk below shows recording order and not
  // position order.
  campaign.RecordSequence(2, 12, 3);
  campaign.RecordSequence(0, 4, 1);
  int chapter = 0;
  // Passing true rewinds the walk: it returns no title but already reports the first entry's
  // chapter. Each call with false then returns one title, and null after the last.
  EXPECT_EQ(campaign.NextSequence(true, &chapter), nullptr);
  EXPECT_EQ(chapter, 3);
  EXPECT_STREQ(campaign.NextSequence(false, &chapter), "Die Schlacht");
  EXPECT_STREQ(campaign.NextSequence(false, &chapter), "Der Anfang");
  EXPECT_EQ(chapter, 1);
  EXPECT_EQ(campaign.NextSequence(false, &chapter), nullptr);

  played.clear();
  campaignSequencePlayer = record_play;
  // With two entries recorded, 2 is just past the end. A refused index must also leave
  // replayingSequence at 0, because RecordSequence ignores calls while it is set.
  campaign.PlaySequence(2);
  campaign.PlaySequence(-1);
  EXPECT_TRUE(played.empty());
  EXPECT_EQ(campaign.replayingSequence, 0);
  campaign.PlaySequence(0);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0], std::make_pair(6, 12));
  EXPECT_EQ(campaign.replayingSequence, 1);
}

// ---- Shops ----

TEST_F(CampaignTest, ShopGroupsAreFoundByNameInAnyCaseAndKeepOneOfferPerType) {
  campaign.AddShopGroup("Ritter", offer("Ritter", 100, 3));
  campaign.AddShopGroup("RITTER", offer("Lanze", 50, 4));
  // This offer repeats id 3 within the same group, so the group still has two entries and Lanze
  // stays at index 1.
  campaign.AddShopGroup("ritter", offer("Ritter II", 80, 3));
  ASSERT_EQ(campaign.groupCount, 1);
  ASSERT_EQ(campaign.groups[0].size(), 2u);
  EXPECT_STREQ(campaign.groups[0][1].text, "Lanze");
  // Ritter already takes index 0, so G1 to G9 fill indexes 1 to 9 and G10 is the one dropped.
  for (int g = 1; g <= 10; ++g) campaign.AddShopGroup(("G" + std::to_string(g)).c_str(), offer("x", 1, g));
  EXPECT_EQ(campaign.groupCount, 10) << "an eleventh group is dropped";
  EXPECT_STREQ(campaign.groupNames[9], "G9");
}

TEST_F(CampaignTest, DeletingAGroupMovesTheLaterOnesDown) {
  campaign.AddShopGroup("A", offer("a", 1, 1));
  campaign.AddShopGroup("B", offer("b", 1, 2));
  campaign.AddShopGroup("C", offer("c", 1, 3));
  // A name that matches no group changes nothing, while "a" below finds group A.
  campaign.DeleteShopGroup("x");
  EXPECT_EQ(campaign.groupCount, 3);
  campaign.DeleteShopGroup("a");
  ASSERT_EQ(campaign.groupCount, 2);
  EXPECT_STREQ(campaign.groupNames[0], "B");
  EXPECT_STREQ(campaign.groupNames[1], "C");
  EXPECT_EQ(campaign.groups[0][0].id, 2);
  EXPECT_EQ(campaign.groups[1][0].id, 3);
  // The slot freed at the end has to be emptied after the shift, or C would remain at index 2 as
  // well as at index 1.
  EXPECT_TRUE(campaign.groups[2].empty());
  EXPECT_STREQ(campaign.groupNames[2], "");
}

TEST_F(CampaignTest, DeletingAnArmyGroupTakesItsUnitTypesFromTheActiveArmy) {
  CArmy& army = make_army(0);
  army.AddUnits(3, 1, 1, "a");
  army.AddUnits(4, 1, 1, "b");
  army.AddUnits(5, 1, 1, "c");
  army.GetUnit(0).items[0] = 9;
  // Ritter offers types 3 and 5, so deleting it takes the first and third unit and leaves the one
  // of type 4.
  campaign.AddShopGroup("Ritter", offer("r", 1, 3));
  campaign.AddShopGroup("Ritter", offer("l", 1, 5));
  campaign.AddShopGroup("Bogen", offer("b", 1, 4));
  campaign.AddShopGroup("Noch", offer("b2", 1, 4));
  campaign.DeleteArmyGroup("RITTER");
  ASSERT_EQ(army.GetUnits().size(), 1u);
  EXPECT_EQ(army.GetUnit(0).unitTypeId, 4);
  EXPECT_TRUE(army.GetItems().empty()) << "the removed units' items are gone";
  EXPECT_EQ(campaign.groupCount, 2);
  // Type 4 is offered in both remaining groups, and the call has to clear it from each of them as
  // well as from the army.
  campaign.DeleteArmyUnit(4);
  EXPECT_TRUE(army.GetUnits().empty());
  EXPECT_TRUE(campaign.groups[0].empty());
  EXPECT_TRUE(campaign.groups[1].empty());
}

// Gives player 0 an active army with 500 gold and one shop group: entry 0 offers type 1, the
// knight with six figures, and entry 1 offers type 0.
class PurchaseTest : public CampaignTest {
 protected:
  void SetUp() override {
    CampaignTest::SetUp();
    testdata::UnitType knight = unit_of(6, 1);
    testdata::put8(knight, 212, 7);  // melee
    testdata::put8(knight, 199, 4);  // short-range value
    testdata::put8(knight, 211, 3);  // initiative
    write_archive({unit_of(1), knight});
    // Differs from the side 1 of the knight's troop, so a bought unit shows which of the two it
    // was given.
    playerSide[0] = 3;
    make_army(0, 500);
    campaign.AddShopGroup("Ritter", offer("Ritter", 0, 1));
    campaign.AddShopGroup("Ritter", offer("Garde", 150, 0));
  }
  void TearDown() override {
    playerSide[0] = -1;
    CampaignTest::TearDown();
  }
};

TEST_F(PurchaseTest, AStandingOfferStaysAndTheUnitJoinsTheBattle) {
  answers = {true};
  // The gold taken is the price passed here, not the 0 stored in the offer: 500 - 120 = 380.
  campaign.BuyUnit(1, 120, "Ritter", 0, 0);
  ASSERT_EQ(questions.size(), 1u);
  // The escape is a single byte, the Latin-1 code of the umlaut u. It ends before the r, which is
  // no hex digit.
  EXPECT_EQ(questions[0], "Wollen Sie die Einheit Ritter f\xfcr 120 Gold kaufen?");
  CArmy& army = *campaign.GetActiveArmy();
  EXPECT_EQ(army.GetGold(), 380);
  ASSERT_EQ(army.GetUnits().size(), 1u);
  const ArmyUnit& u = army.GetUnit(0);
  ASSERT_NE(u.troopSlot, kArmyUnitAbsent);
  const Troop& t = *troops[u.troopSlot];
  EXPECT_STREQ(t.text, "Ritter");
  EXPECT_EQ(u.fullStrength, 6);
  EXPECT_EQ(u.alive, t.figureCount);
  // The troop's start values may add bonuses to the type's 7 and 4.
  EXPECT_EQ(u.meleeTotal, t.melee + t.meleeBonus);
  EXPECT_EQ(u.rangedTotal, t.shortRangedValue + t.rangedBonus);
  EXPECT_GE(u.meleeTotal, 7);
  EXPECT_EQ(u.initiative, 3);
  EXPECT_EQ(u.side, 1) << "the troop's side code replaces player 0's";
  EXPECT_EQ(campaign.groups[0].size(), 2u);
}

TEST_F(PurchaseTest, AOneOffOfferLeavesTheShop) {
  answers = {true};
  campaign.BuyUnit(0, 150, "Garde", 0, 1);
  EXPECT_EQ(campaign.GetActiveArmy()->GetGold(), 350);
  ASSERT_EQ(campaign.groups[0].size(), 1u);
  EXPECT_STREQ(campaign.groups[0][0].text, "Ritter");
}

TEST_F(PurchaseTest, NoGoldOrACancelLeavesEverything) {
  // One gold more than the army has, so the purchase ends before the question.
  campaign.BuyUnit(1, 501, "Ritter", 0, 0);
  EXPECT_TRUE(questions.empty()) << "too little gold asks nothing";
  answers = {false};
  campaign.BuyUnit(0, 150, "Garde", 0, 1);
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(campaign.GetActiveArmy()->GetGold(), 500);
  EXPECT_TRUE(campaign.GetActiveArmy()->GetUnits().empty());
  EXPECT_EQ(campaign.groups[0].size(), 2u);
  // With a price of 0 and a yes waiting, the missing army is the only thing left to stop the
  // purchase.
  campaign.armies[0].reset();
  answers = {true};
  campaign.BuyUnit(1, 0, "Ritter", 0, 0);
  EXPECT_EQ(questions.size(), 1u) << "without an active army nothing is bought";
}

TEST_F(PurchaseTest, AUnitWithoutATroopSlotStaysInTheArmy) {
  // Occupies every regiment slot, so the purchase finds no free one for its troop. The unit then
  // keeps player 0's side, and its strength stays 0.
  for (int s = 0; s < kRegimentSlots; ++s) ASSERT_TRUE(alloc_troop(s));
  answers = {true};
  campaign.BuyUnit(1, 100, "Ritter", 0, 5);
  ASSERT_EQ(campaign.GetActiveArmy()->GetUnits().size(), 1u);
  EXPECT_EQ(campaign.GetActiveArmy()->GetUnit(0).side, 3) << "player 0's side code";
  EXPECT_EQ(campaign.GetActiveArmy()->GetUnit(0).fullStrength, 0);
  EXPECT_EQ(campaign.groups[0].size(), 2u) << "an entry out of range removes nothing";
}

// ---- Statistics ----

TEST_F(CampaignTest, LossesAreBookedBySideAndCategory) {
  struct Case {
    uint8_t side;
    uint8_t controller;
    const int32_t* count;
    const int32_t* value;
  };
  const CCampaign& c = campaign;
  // Index 2 matches the category passed to CountTroop below. The side alone does not decide: side
  // 3 books to the own losses under controller 1 but to the dwarf losses under controller 2.
  const Case cases[] = {
      {1, 2, &c.ownLossCount[2], &c.ownLossValue[2]},     {3, 1, &c.ownLossCount[2], &c.ownLossValue[2]},
      {3, 2, &c.dwarfLossCount[2], &c.dwarfLossValue[2]}, {4, 1, &c.orcLossCount[2], &c.orcLossValue[2]},
      {11, 3, &c.side11Loss.count, &c.side11Loss.value},  {10, 1, &c.side10Loss.count, &c.side10Loss.value},
      {8, 2, &c.monsterLoss.count, &c.monsterLoss.value}, {6, 2, &c.otherLoss.count, &c.otherLoss.value},
  };
  ASSERT_TRUE(alloc_troop(0));
  for (const Case& k : cases) {
    reset_campaign_state();
    troops[0]->side = k.side;
    troops[0]->controller = k.controller;
    // Each call books one figure and its value, so two calls make a count of 2 and a value of 40 +
    // 2 = 42.
    campaign.CountTroop(1, 0, 0, 40, 2);
    campaign.CountTroop(1, 0, 0, 2, 2);
    EXPECT_EQ(*k.count, 2) << int(k.side) << "/" << int(k.controller);
    EXPECT_EQ(*k.value, 42) << int(k.side) << "/" << int(k.controller);
  }
  reset_campaign_state();
  const CCampaign fresh;
  troops[0]->side = 12;
  campaign.CountTroop(1, 0, 0, 40, 2);
  troops[0]->side = 1;
  campaign.CountTroop(1, 0, 0, 40, 7);
  campaign.CountTroop(1, 900, 0, 40, 2);
  // Comparing the whole head with a fresh one also catches a booking that lands in an unexpected
  // counter.
  EXPECT_EQ(std::memcmp(static_cast<const CampaignHead*>(&campaign), static_cast<const CampaignHead*>(&fresh),
                        sizeof(CampaignHead)),
            0)
      << "side 12, a category past the columns and a missing troop book nothing";
}

TEST_F(CampaignTest, TheEvaluationSumsTheActiveArmyByClass) {
  testdata::UnitType regiment = unit_of(10, 1);
  testdata::put16(regiment, 225, 200);  // value
  testdata::UnitType hero = unit_of(1, 1);
  testdata::put8(hero, 161, 20);  // unit kind: hero
  testdata::put16(hero, 225, 90);
  write_archive({regiment, hero});
  CArmy& army = make_army(0);
  army.AddUnits(0, 1, 1, "neu");
  army.AddUnits(1, 1, 1, "held");
  // The veteran already carries a value and a category. Its 300 has to be kept, while the newly
  // added units take both from their type.
  ArmyUnit veteran{};
  veteran.unitTypeId = 0;
  veteran.fullStrength = 10;
  // More figures alive than the full strength of 10: the sum takes all 12, and only then is the
  // unit cut to 10.
  veteran.alive = 12;
  veteran.value = 300;
  veteran.category = 2;
  army.GetUnits().push_back(veteran);
  // A leftover in a class that no unit here belongs to, which shows that the sums are cleared
  // before counting.
  campaign.classFigures[6] = 99;
  campaign.SumEvaluation();
  EXPECT_EQ(army.GetUnit(0).category, 2);
  EXPECT_EQ(army.GetUnit(0).value, 200);
  EXPECT_EQ(army.GetUnit(1).category, 0);
  EXPECT_EQ(campaign.classFigures[2], 10 + 12) << "figures are counted before the cap";
  EXPECT_EQ(campaign.classValues[2], 200 + 300);
  EXPECT_EQ(army.GetUnit(2).alive, 10);
  EXPECT_EQ(campaign.classFigures[0], 1);
  EXPECT_EQ(campaign.classValues[0], 90);
  EXPECT_EQ(campaign.classFigures[6], 0);
}

}  // namespace
}  // namespace campaign_test
