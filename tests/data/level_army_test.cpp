/*
 * Checks how loading a level adds the player's own units to its troops, either from the list of
 * bought units or from the campaign's army. SetUp opens an archive with one regiment and points
 * the data hooks at the lists army, bought and peace. The hooks' lambdas capture nothing, so these
 * lists are static and have to be cleared before each test. A test fills them, calls use_campaign
 * first if it wants the campaign's army, loads a level and checks the troops and what was written
 * back to the lists.
 */
#include "data/level_army.h"

#include <vector>

#include "battle/troops/map_tables.h"
#include "data/army_unit.h"
#include "data/ghlib.h"
#include "data/level_tables.h"
#include "level_fixture.h"
#include "platform/testing/dialog_recorder.h"
#include "testdata/unit_files.h"

namespace {

using testdata::LevelRecipe;

// A unit archive whose entry 0 is a regiment of two figures (side 3, 10 hit points) and a level
// without troops; the army comes from hooks.
class LevelArmyTest : public unittest::LevelFixture {
 protected:
  static inline std::vector<ArmyUnit> army;
  static inline std::vector<uint32_t> bought;
  static inline std::vector<std::pair<int, int>> peace;
  static inline int randomValue = 3;

  void SetUp() override {
    LevelFixture::SetUp();
    army.clear();
    bought.clear();
    peace.clear();
    randomValue = 3;
    testdata::UnitType u;
    testdata::put_text(u, 0, "Unit");
    testdata::put8(u, 160, 3);
    testdata::put16(u, 227, 10);
    testdata::put8(u, 171, 2);
    testdata::put8(u, 212, 4);  // melee
    u.figures.resize(2);
    const std::string dat = path("new_unit.dat"), key = path("new_unit.key");
    ASSERT_TRUE(testdata::write_archive(dat, key, {{"", testdata::unit_entry_bytes(u), true}}, false));
    open_lib(&unitLib, dat.c_str(), key.c_str(), 0);
    dataHooks.random = [] { return randomValue; };
    dataHooks.ownArmyCount = [] { return static_cast<int>(bought.size()); };
    dataHooks.ownArmyEntry = [](int k) { return bought[static_cast<size_t>(k)]; };
    dataHooks.clearOwnArmy = [] { bought.clear(); };
    // Returns an address inside the vector, and null past its end.
    dataHooks.rosterUnit = [](int k) { return k < static_cast<int>(army.size()) ? &army[k] : nullptr; };
    dataHooks.armyUnit = [](int k) { return k < static_cast<int>(army.size()) ? &army[k] : nullptr; };
    dataHooks.clearHostility = [](int a, int b) { peace.emplace_back(a, b); };
  }
  void use_campaign() {
    dataHooks.campaignActive = [] { return true; };
    dataHooks.hasActiveArmy = [] { return true; };
  }
  // The reference holds only until the next add_unit, which may move the vector, so a unit's
  // fields are set before another one is added.
  static ArmyUnit& add_unit(const char* name) {
    ArmyUnit u{};
    std::snprintf(u.name, sizeof u.name, "%s", name);
    army.push_back(u);
    return army.back();
  }
};

TEST_F(LevelArmyTest, BoughtUnitsWaitOffTheMapWithTheirNamesAndItems) {
  add_unit("Roland");
  // The upper two bytes carry the items: 05 goes to items[0] and the top byte 06 to items[1].
  bought = {0x06050000u};
  ASSERT_EQ(load(LevelRecipe{}), 1);
  ASSERT_NE(troops[0], nullptr);
  const Troop& t = *troops[0];
  EXPECT_STREQ(t.text, "Roland");
  EXPECT_EQ(t.items[0], 5);
  EXPECT_EQ(t.items[1], 6);
  EXPECT_EQ(t.mapFlags, 1);
  EXPECT_TRUE(bought.empty()) << "the list is emptied";
  EXPECT_EQ(loadProgress, 512);
}

TEST_F(LevelArmyTest, PlacementFallsBackToAScanAfterItsRandomTries) {
  bought = {0, 0};
  randomValue = 3;  // column 3 of 4: the second figure would stand off the map
  ASSERT_EQ(load(LevelRecipe{}), 1);
  EXPECT_EQ(troops[0]->deployCol, 0);
  EXPECT_EQ(troops[0]->deployRow, 0);
  // No report means that the second unit found room as well, after the first had taken the place
  // at 0, 0.
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
}

TEST_F(LevelArmyTest, MapWithoutRoomIsReportedAndTheLoadGoesOn) {
  bought = {0};
  LevelRecipe r;
  // One cell cannot hold a regiment of two figures. The unit still becomes a troop, but stays off
  // the map with its flag set.
  r.width = 1;
  r.height = 1;
  ASSERT_EQ(load(r), 1);
  EXPECT_EQ(troops[0]->mapFlags, 1);
  EXPECT_EQ(plat::dialog_message_boxes().size(), 1u);
}

TEST_F(LevelArmyTest, CampaignUnitsBecomeTroopsOfThePlayer) {
  use_campaign();
  // Its strength and alive counts stay 0, which marks the unit as new, so the load fills them from
  // the troop.
  ArmyUnit& fresh = add_unit("Neu");
  fresh.items[2] = 9;
  fresh.experience = 7;
  ArmyUnit& weak = add_unit("Schwach");
  weak.fullStrength = 4;
  weak.alive = 1;
  ArmyUnit& veteran = add_unit("Alt");
  // One of two alive is exactly half and still enough, while the one of four above falls short.
  veteran.fullStrength = 2;
  veteran.alive = 1;
  veteran.meleeTotal = 40;
  veteran.initiative = 3;
  veteran.level = 2;
  veteran.fearless = 1;
  ASSERT_EQ(load(LevelRecipe{}), 1);

  EXPECT_EQ(army[0].troopSlot, 0);
  EXPECT_EQ(army[0].fullStrength, 2) << "a new unit takes the troop's values";
  EXPECT_EQ(army[0].alive, 2);
  const Troop& t0 = *troops[0];
  // For a new unit the total is worked out from the troop. For the veteran it goes the other way:
  // 40 is capped to 30 and the bonus is what the troop's own melee leaves, so a melee of 4 gives
  // 26.
  EXPECT_EQ(army[0].meleeTotal, t0.melee + t0.meleeBonus);
  EXPECT_EQ(t0.armyUnitRef, 1000);
  EXPECT_STREQ(t0.text, "Neu");
  EXPECT_EQ(t0.items[2], 9);
  EXPECT_EQ(t0.experience, 7);
  EXPECT_EQ(t0.controller, 1);
  EXPECT_EQ(t0.mapFlags, 1);

  EXPECT_EQ(army[1].troopSlot, kArmyUnitAbsent) << "fewer than half of its figures alive";

  // The absent unit leaves no gap in the troop table. armyUnitRef still counts it, as it is 1000
  // plus the index in the army: slot 1 refers to 1002.
  ASSERT_EQ(army[2].troopSlot, 1);
  const Troop& t2 = *troops[1];
  EXPECT_EQ(t2.armyUnitRef, 1002);
  EXPECT_EQ(t2.figureCount, 1);
  EXPECT_EQ(army[2].meleeTotal, 30) << "capped";
  EXPECT_EQ(t2.meleeBonus, 30 - t2.melee);
  EXPECT_EQ(t2.initiative, 3);
  EXPECT_EQ(t2.level, 2);
  EXPECT_EQ(t2.morale, 0) << "fearless";
  EXPECT_EQ(t2.unitValues377[2], 1);
  // Each unit that became a troop clears the hostility between its controller 1 and its side 3 in
  // both directions. Two units give four pairs; the absent one adds none.
  EXPECT_EQ(peace, (std::vector<std::pair<int, int>>{{1, 3}, {3, 1}, {1, 3}, {3, 1}}));
}

TEST_F(LevelArmyTest, RefusedLevelLeavesTheCampaignArmyAsItWas) {
  use_campaign();
  // This hook really erases, so a unit removed before the file is refused would show in the army's
  // size.
  dataHooks.removeArmyUnit = [](int k) { army.erase(army.begin() + k); };
  ArmyUnit& hero = add_unit("Held");
  hero.troopSlot = 0;  // from the battle before
  hero.fullStrength = 1;
  hero.alive = 1;
  LevelRecipe r;
  r.troops.push_back(testdata::level_troop(1, 0, 0));
  r.troops[0].troop.troopClass = 'q';
  r.troops.push_back(testdata::level_troop(1, 1, 0));
  r.troops[1].troop.figureCount = 2;  // more than its list: the file is refused
  EXPECT_EQ(load(r), 0);
  ASSERT_EQ(army.size(), 1u);
  EXPECT_EQ(army[0].alive, 1);
  EXPECT_EQ(army[0].troopSlot, 0);
}

TEST_F(LevelArmyTest, HeroMagicPointsFollowTheMagicLevel) {
  // Indexed by magic level: 1 to 3 give 25, 35 and 50 points, and the levels outside that range, 0
  // and 4, give none.
  const int expected[] = {0, 25, 35, 50, 0};
  for (int level = 0; level <= 4; ++level) {
    // Static, because the lambda captures nothing and must still see the level of the current
    // pass.
    static int current;
    current = level;
    dataHooks.heroMagicLevel = [](int) { return current; };
    EXPECT_EQ(get_hero_magic_points(0), expected[level]) << level;
  }
}

}  // namespace
