/*
 * Drives the end of a battle: troops go back into the campaign army, items and gold are paid out,
 * and the level heap is let go. The campaign is a vector of units, an item pool and a gold count
 * behind data hooks. A test fills troops and units, calls return_campaign_army or the wider
 * unload_level, and reads the result from those. The last two tests unload without a level and
 * during a control pass.
 */
#include "data/level_unload.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/shared_flags.h"
#include "data/army_unit.h"
#include "data/ghlib.h"
#include "level_fixture.h"
#include "platform/testing/dialog_recorder.h"

namespace {

// A campaign whose active army the test fills, and troops made on a fresh level heap.
class LevelUnloadTest : public unittest::LevelFixture {
 protected:
  // Static, because the hook lambdas capture nothing; SetUp therefore has to reset these for every
  // test.
  static inline std::vector<ArmyUnit> army;
  static inline std::vector<int> pool;
  static inline int32_t gold = 0;
  static inline int samplesStopped = 0;

  void SetUp() override {
    LevelFixture::SetUp();
    army.clear();
    pool.clear();
    gold = 1000;
    samplesStopped = 0;
    levelHeap = plat::heap_create();
    dataHooks.campaignActive = [] { return true; };
    dataHooks.hasActiveArmy = [] { return true; };
    // Null past the last index is how the end of the army shows. The pointer goes into the vector,
    // so it must not be used after a removal or an append.
    dataHooks.armyUnit = [](int k) { return k >= 0 && k < static_cast<int>(army.size()) ? &army[k] : nullptr; };
    dataHooks.removeArmyUnit = [](int k) { army.erase(army.begin() + k); };
    dataHooks.appendArmyUnit = [](const ArmyUnit* u) { army.push_back(*u); };
    dataHooks.armyGold = [] { return gold; };
    dataHooks.setArmyGold = [](int32_t g) { gold = g; };
    dataHooks.addPoolItem = [](int id) { pool.push_back(id); };
    dataHooks.lootGold = [] { return 25; };
    dataHooks.ownsTroopById = [](int controller, int t) { return troops[t] && troops[t]->controller == controller; };
    dataHooks.stopAllSamples = [] { ++samplesStopped; };
  }

  // A troop in `slot` of `count` figures with flag bytes `fallen` (1 = fallen for good); the first
  // `alive` of them count as living.
  static Troop& troop(int slot, uint8_t troopClass, const std::vector<uint8_t>& flags, int alive) {
    EXPECT_TRUE(alloc_troop(slot));
    Troop& t = *troops[slot];
    t.troopClass = troopClass;
    t.fullStrength = static_cast<uint8_t>(flags.size());
    t.figureCount = static_cast<uint8_t>(alive);
    t.hitPoints = 12;
    t.controller = 1;
    for (size_t i = 0; i < flags.size(); ++i) {
      // Numbers start at 1 and each slot gets twenty of its own, so slot 3 has 61 to 80. More than
      // twenty flags would run into the next slot.
      const int f = 1 + slot * 20 + static_cast<int>(i);
      EXPECT_TRUE(alloc_figure(f, 0));
      figures[f]->figureFlags = flags[i];
      // 3 against the troop's 12 lets a test see which figures were healed.
      figures[f]->hp = 3;
      t.figureList[i] = static_cast<uint16_t>(f);
    }
    return t;
  }
  // The reference points into the vector and may dangle once another unit is added, so set the
  // fields before the next call.
  static ArmyUnit& unit(int slot) {
    ArmyUnit u{};
    std::snprintf(u.name, sizeof u.name, "Einheit %d", slot);
    u.troopSlot = static_cast<uint16_t>(slot);
    u.fullStrength = 1;
    army.push_back(u);
    return army.back();
  }
};

// Item bytes hold the item id + 1.
constexpr uint8_t item(int id) { return static_cast<uint8_t>(id + 1); }

TEST_F(LevelUnloadTest, HeroLeavesTheArmyItsItemsGoToThePoolAndGoldBecomesGold) {
  Troop& hero = troop(0, 'q', {0}, 1);
  // 0x80 marks a used-up item: item(12) | 0x80 is 141, and without the mark 13 - 1 gives 12 again.
  const uint8_t items[5] = {item(47), item(52), item(10), item(61), static_cast<uint8_t>(item(12) | 0x80)};
  std::memcpy(hero.items, items, 5);
  unit(0);
  unload_level();
  EXPECT_TRUE(army.empty());
  EXPECT_EQ(pool, (std::vector<int>{10, 12})) << "powder is dropped, a used-up item still goes to the pool";
  EXPECT_EQ(gold, 1000 + 50 + 100 + 25) << "the gold items and player 0's loot";
}

TEST_F(LevelUnloadTest, FallenMembersWithFlagZeroReturnToTheFrontWithFullHitPoints) {
  // The figures are 61 to 65, the first two living. Of the fallen, 64 and 65 have flag 0 and move
  // forward while 63 stays behind, which gives 61, 62, 64, 65, 63 and a count of 4.
  Troop& t = troop(3, 'a', {0, 0, 1, 0, 0}, 2);
  t.experience = 40;
  const std::vector<uint16_t> before(t.figureList, t.figureList + 5);
  unit(3).fullStrength = 5;
  return_campaign_army();
  EXPECT_EQ(t.figureCount, 4);
  EXPECT_EQ(std::vector<uint16_t>(t.figureList, t.figureList + 5),
            (std::vector<uint16_t>{before[0], before[1], before[3], before[4], before[2]}));
  EXPECT_EQ(figures[before[3]]->hp, 12);
  EXPECT_EQ(figures[before[2]]->hp, 3) << "a member with a set flag byte stays fallen";
  ASSERT_EQ(army.size(), 1u);
  EXPECT_EQ(army[0].alive, 4);
  EXPECT_EQ(army[0].fullStrength, 5);
  EXPECT_EQ(army[0].experience, 40);
}

TEST_F(LevelUnloadTest, RegimentWithoutFiguresIsRemovedAndTheNextUnitIsStillVisited) {
  troop(0, 'a', {1, 1}, 0);
  troop(1, 'a', {0, 0}, 2);
  // Removing unit 0 moves the next one down to index 0, so a loop that stepped on regardless would
  // skip it and leave its `alive` at 0.
  unit(0);
  unit(1).experience = 1;
  ArmyUnit& absent = unit(1);
  absent.troopSlot = kArmyUnitAbsent;
  absent.experience = 99;
  return_campaign_army();
  ASSERT_EQ(army.size(), 2u);
  EXPECT_EQ(army[0].troopSlot, 1);
  EXPECT_EQ(army[0].alive, 2);
  EXPECT_EQ(army[1].experience, 99) << "a unit that did not take part is left unchanged";
  EXPECT_EQ(army[1].alive, 0);
}

TEST_F(LevelUnloadTest, LocalTroopMarkedToJoinBecomesACappedArmyUnit) {
  Troop& t = troop(5, 'a', {0, 0, 0}, 3);
  std::snprintf(t.text, sizeof t.text, "Neue Freunde");
  t.troopFlags = 0x80;
  // The sum 25 + 10 = 35 is capped at 30. In the same way initiative 20 becomes 15 and level 7
  // becomes 5.
  t.melee = 25;
  t.meleeBonus = 10;
  t.shortRangedValue = 3;
  t.initiative = 20;
  t.level = 7;
  t.value = 300;
  t.unitTypeId = 44;
  t.side = 6;
  t.items[0] = item(47);
  Troop& other = troop(6, 'a', {0}, 1);
  other.controller = 2;  // a computer player's troop
  Troop& leaving = troop(7, 'r', {0}, 1);
  leaving.troopFlags = 0x80;  // bound to this battle
  return_campaign_army();
  ASSERT_EQ(army.size(), 1u);
  const ArmyUnit& u = army[0];
  EXPECT_STREQ(u.name, "Neue Freunde");
  EXPECT_EQ(u.alive, 3);
  EXPECT_EQ(u.meleeTotal, 30);
  EXPECT_EQ(u.rangedTotal, 3);
  EXPECT_EQ(u.initiative, 15);
  EXPECT_EQ(u.level, 5);
  EXPECT_EQ(u.value, 300);
  EXPECT_EQ(u.unitTypeId, 44);
  EXPECT_EQ(u.side, 6);
  EXPECT_EQ(gold, 1000 + 50 + 25);
}

TEST_F(LevelUnloadTest, UnloadWithoutALevelStopsSoundsAndReopensTheMenuArchive) {
  plat::heap_destroy(levelHeap);
  levelHeap = nullptr;
  dataHooks.campaignActive = [] { return false; };
  inputEvent = -3;
  EXPECT_EQ(unload_level(), 1);
  EXPECT_EQ(samplesStopped, 1);
  EXPECT_NE(menuLib, nullptr);
  EXPECT_EQ(inputEvent, 0);
  EXPECT_TRUE(controlFlags.load() & CF_STOP_BATTLE);
}

TEST_F(LevelUnloadTest, HeapOfABusyControlThreadIsLeftAlive) {
  gh2test::FakeClockScope clock;
  plat::Heap* heap = levelHeap;
  void* block = plat::heap_alloc(heap, 64);
  // Nothing in the test clears this flag during the call, so unload_level must drop its pointer to
  // the heap without destroying it, as a running pass may still use the memory. The test then
  // clears the flag and frees the heap itself.
  controlFlags.fetch_or(CF_CONTROL_PASS);
  unload_level();
  EXPECT_EQ(levelHeap, nullptr);
  EXPECT_EQ(plat::heap_block_size(heap, block), 64u) << "the block is still there";
  EXPECT_FALSE(plat::dialog_debug_output().empty());
  controlFlags.fetch_and(~CF_CONTROL_PASS);
  plat::heap_destroy(heap);
}

}  // namespace
