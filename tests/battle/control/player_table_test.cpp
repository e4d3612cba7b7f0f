/*
 * Checks the table of up to four players: its slots, relations, troop ownership, loot, computer
 * player modules and access to doors. A player is addressed either by slot (0..3) or by controller
 * id, and the methods ending in ById take the id and look up the slot. Assigning a troop touches
 * several places at once, namely the troop's owner and controller, the player's loot record and
 * the module's troop list. Many cases therefore use an index just outside a table and check that
 * nothing changed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "battle/control/ai_module.h"
#include "battle/control/player_loot.h"
#include "battle/control/player_table.h"
#include "battle/control/realm_hostility.h"
#include "battle/control/tile_properties.h"
#include "control_fixture.h"

using PlayerTable = ControlTest;

TEST_F(PlayerTable, AddPlayerFillsFourSlotsAndRefusesDuplicatesAndAFifth) {
  CPlayerTable& pt = playerTable;
  EXPECT_EQ(pt.AddPlayer(10, 1), 0);
  // The two refusals have different codes: -1 for a controller id already present, -2 for a full
  // table. Neither raises the count.
  EXPECT_EQ(pt.AddPlayer(11, 1), -1);  // controller 1 exists
  EXPECT_EQ(pt.count, 1);
  EXPECT_EQ(pt.AddPlayer(12, 3), 1);
  EXPECT_EQ(pt.AddPlayer(13, 5), 2);
  EXPECT_EQ(pt.AddPlayer(14, 2), 3);
  EXPECT_EQ(pt.AddPlayer(15, 4), -2);  // four players exist
  EXPECT_EQ(pt.count, 4);

  EXPECT_EQ(pt.aiModules[0], nullptr);  // the human
  ASSERT_NE(pt.aiModules[1], nullptr);  // a computer player
  EXPECT_EQ(pt.aiModules[1]->player, 1);
  EXPECT_EQ(pt.aiModules[1]->GetMode(), kDefaultAiMode);
  EXPECT_EQ(pt.aiModules[2], nullptr);  // a remote player gets no module
  EXPECT_NE(pt.aiModules[3], nullptr);

  ASSERT_NE(pt.GetPlayer(1), nullptr);
  EXPECT_EQ(pt.GetPlayer(1)->value, 12);
  EXPECT_EQ(pt.GetPlayer(1)->index, 1);
  // GetPlayer takes a slot, while FindPlayer and IndexOf take a controller id. Id 5 sits in slot
  // 2, and id 4 was refused above, so it is not found.
  EXPECT_EQ(pt.GetPlayer(4), nullptr);
  EXPECT_EQ(pt.GetPlayer(-1), nullptr);
  EXPECT_EQ(pt.FindPlayer(5), &pt.players[2]);
  EXPECT_EQ(pt.FindPlayer(4), nullptr);
  EXPECT_EQ(pt.IndexOf(2), 3);
  EXPECT_EQ(pt.IndexOf(9), -1);
}

TEST_F(PlayerTable, GetPlayerOfTheCountIsNullAndRemovingTheLastLowersTheCount) {
  CPlayerTable& pt = playerTable;
  pt.AddPlayer(0, 1);
  pt.AddPlayer(0, 2);
  EXPECT_EQ(pt.GetPlayer(pt.count), nullptr);
  // The count is the end of the used slots and not the number of players: with slot 0 emptied it
  // stays 2, so slot 1 remains reachable. Removing slot 1 then gives 1, although no player is
  // left.
  pt.RemovePlayer(0);  // not the last: the count stays
  EXPECT_EQ(pt.count, 2);
  EXPECT_EQ(pt.IndexOf(1), -1);
  pt.RemovePlayer(1);
  EXPECT_EQ(pt.count, 1);
  EXPECT_EQ(pt.aiModules[1], nullptr);
  pt.RemovePlayer(7);  // outside 0..3: nothing
  EXPECT_EQ(pt.count, 1);
}

TEST_F(PlayerTable, ResetKeepsModesAndRelations) {
  CPlayerTable& pt = playerTable;
  // The mode belongs to the slot and is set before a player exists; the module created by
  // AddPlayer takes it over.
  pt.aiMode[1] = 4;
  pt.SetRelation(0, 1, kRelationAllied);
  pt.AddPlayer(0, 1);
  pt.AddPlayer(0, 3);
  EXPECT_EQ(pt.aiModules[1]->GetMode(), 4);
  pt.Clear();
  EXPECT_EQ(pt.count, 0);
  EXPECT_EQ(pt.aiModules[1], nullptr);
  EXPECT_EQ(pt.aiMode[1], 4);
  // Set as (0, 1) and read as (1, 0): a relation holds in both directions.
  EXPECT_EQ(pt.GetRelation(1, 0), kRelationAllied);
}

TEST_F(PlayerTable, HostilityOfTroops) {
  CPlayerTable& pt = playerTable;
  pt.AddPlayer(0, 1);
  pt.AddPlayer(0, 2);
  pt.AddPlayer(0, 3);
  // Relations are between slots. The pairs not set here stay hostile, which the case of troops 0
  // and 2 depends on.
  pt.SetRelation(0, 2, kRelationAllied);
  make_troop(0, 1, {{1, 1}}, 1)->owner = 0;
  make_troop(1, 13, {{2, 2}}, 2)->owner = 0;  // same owner, hostile-to-all side
  make_troop(2, 4, {{3, 3}}, 3)->owner = 1;
  make_troop(3, 4, {{4, 4}}, 4)->owner = 2;
  make_troop(4, 4, {{5, 5}}, 5);  // no owner
  make_troop(5, 13, {{6, 6}}, 6)->owner = 2;

  struct Case {
    int a, b;
    bool hostile;
  };
  // The order of the rules shows in the pairs: a common owner settles it first, then side 13 makes
  // the pair hostile, and the owners' relation decides last. Troops 0 and 5 are hostile although
  // their owners 0 and 2 are allied.
  const Case cases[] = {
      {0, 1, false},   // one owner, even with side 13
      {0, 2, true},    // relation 1
      {0, 3, false},   // allied
      {0, 4, false},   // an owner outside 0..3 has no relation
      {4, 5, true},    // ... but side 13 still counts
      {0, 5, true},    // side 13 beats the alliance
      {0, 9, false},   // empty slot
      {-1, 0, false},  // outside the table
      {0, 810, false},
  };
  for (const Case& c : cases) EXPECT_EQ(pt.IsHostile(c.a, c.b), c.hostile) << c.a << " vs " << c.b;

  EXPECT_TRUE(pt.IsHostileToPlayer(0, 2));
  EXPECT_FALSE(pt.IsHostileToPlayer(0, 3));
  EXPECT_FALSE(pt.IsHostileToPlayer(0, 0));  // its own troop
  EXPECT_FALSE(pt.IsHostileToPlayer(3, 2));  // no such player
  EXPECT_FALSE(pt.IsHostileToPlayer(0, 4));  // no owner
  // Id 2 belongs to slot 1, whose relation to troop 0's owner is hostile; id 9 belongs to nobody.
  EXPECT_TRUE(pt.IsHostileToId(2, 0));
  EXPECT_FALSE(pt.IsHostileToId(9, 0));
}

TEST_F(PlayerTable, AssigningATroopSetsItsOwnerBooksItsItemsAndHandsItToTheModule) {
  CPlayerTable& pt = playerTable;
  pt.AddPlayer(0, 1);
  pt.AddPlayer(0, 3);
  Troop* t = make_troop(7, 4, {{1, 1}}, 1);
  // Item slots hold the item id + 1; bit 7 marks a used item, which still counts.
  t->items[0] = 47 + 1;
  // Items 47 and 52 are turned into gold, 150 together. Item 47 therefore leaves its item count at
  // 0, while item 12 is counted as an item.
  t->items[1] = 52 + 1;
  t->items[2] = (12 + 1) | 0x80;
  t->items[3] = 0;     // empty
  t->items[4] = 0x80;  // empty, used mark only
  playerLoot[1].gold = 5;

  pt.AssignTroop(1, 7);
  // The owner is the slot and the controller is the id, so one player appears here as 1 and as 3.
  EXPECT_EQ(t->owner, 1);
  EXPECT_EQ(t->controller, 3);
  EXPECT_EQ(playerLoot[1].gold.get(), 5 + 150);
  EXPECT_EQ(playerLoot[1].itemCount[12], 1);
  EXPECT_EQ(playerLoot[1].itemCount[47], 0);
  ASSERT_EQ(pt.aiModules[1]->troops.size(), 1u);
  EXPECT_EQ(pt.aiModules[1]->troops[0].troop.get(), 7);
  EXPECT_TRUE(pt.OwnsTroop(1, 7));
  EXPECT_TRUE(pt.OwnsTroopById(3, 7));
  EXPECT_FALSE(pt.OwnsTroopById(2, 7));

  pt.ReleaseTroop(1, 7);
  EXPECT_EQ(t->owner, kNoOwner);
  EXPECT_EQ(t->controller, kNoOwner);
  EXPECT_TRUE(pt.aiModules[1]->troops.empty());
}

TEST_F(PlayerTable, AddingAPlayerClearsItsLoot) {
  playerLoot[0].gold = 99;
  playerLoot[0].itemCount[3] = 2;
  playerTable.AddPlayer(0, 1);
  EXPECT_EQ(playerLoot[0].gold.get(), 0);
  EXPECT_EQ(playerLoot[0].itemCount[3], 0);
}

TEST_F(PlayerTable, SidesGoToAPlayerTogether) {
  CPlayerTable& pt = playerTable;
  pt.AddPlayer(0, 1);
  make_troop(0, 3, {{1, 1}}, 1);
  make_troop(5, 4, {{2, 1}}, 2);
  // 809 is the last troop slot, so the pass over a side has to reach both ends of the table.
  make_troop(809, 3, {{3, 1}}, 3);
  // Takes controller id 1, which is slot 0; ReleaseSide below takes the slot itself.
  pt.AssignSideById(1, 3);
  EXPECT_EQ(troops[0]->owner, 0);
  EXPECT_EQ(troops[809]->owner, 0);
  EXPECT_EQ(troops[5]->owner, kNoOwner);
  pt.ReleaseSide(0, 3);
  EXPECT_EQ(troops[0]->owner, kNoOwner);
  EXPECT_EQ(troops[809]->controller, kNoOwner);
}

TEST_F(PlayerTable, AMissingControllerIdNeverReachesALootRecordOrAModule) {
  CPlayerTable& pt = playerTable;
  pt.AddPlayer(0, 1);
  Troop* t = make_troop(2, 3, {{1, 1}}, 1);
  // An item worth gold, so that a booking into any of the four loot records would show in the
  // comparison.
  t->items[0] = 47 + 1;
  const PlayerLoot before[kPlayerSlots] = {playerLoot[0], playerLoot[1], playerLoot[2], playerLoot[3]};

  pt.AssignTroopById(4, 2);  // IndexOf(4) is -1
  pt.AssignSideById(4, 3);
  pt.AssignTroop(-1, 2);
  pt.AssignTroop(4, 2);
  EXPECT_EQ(t->owner, kNoOwner);
  EXPECT_EQ(std::memcmp(before, playerLoot, sizeof(before)), 0);
  pt.ReleaseTroopById(4, 2);
  pt.ReleaseSideById(4, 3);
  EXPECT_EQ(pt.RunTroopAi(2), 0);  // owner 255: no module
}

TEST_F(PlayerTable, RunTroopAiAsksTheOwnersModuleForLivingTroops) {
  CPlayerTable& pt = playerTable;
  pt.AddPlayer(0, 1);
  pt.AddPlayer(0, 2);
  make_troop(3, 4, {{1, 1}}, 1);
  pt.AssignTroop(1, 3);
  make_troop(4, 1, {{2, 1}}, 2);
  pt.AssignTroop(0, 4);
  EXPECT_EQ(pt.RunTroopAi(3), 7);
  EXPECT_EQ(pt.RunTroopAi(4), 0);  // the human has no module
  troops[3]->figureCount = 0;
  EXPECT_EQ(pt.RunTroopAi(3), 0);  // dead
  // A single entry: neither the human's troop nor the dead one got as far as a decision.
  EXPECT_EQ(log.decisions, std::vector<int>{3});
}

TEST_F(PlayerTable, DoorAccess) {
  make_structures(6);
  // Makes 10 the first definition number that is not loaded, as the last case needs.
  log.definitionCount = 10;
  realmHostility[2][1] = 1;
  realmHostility[3][1] = 0;
  struct Case {
    const char* what;
    uint8_t flags, state, side;
    uint16_t definition;
    int access;
  };
  const Case cases[] = {
      {"open door of no owner", 0x01, 0, 0, 1, 1},
      {"locked door of no owner", 0x03, 1, 0, 1, 0},
      {"door of a friendly realm", 0x01, 0, 3, 1, 1},
      {"door of a hostile realm", 0x01, 0, 2, 1, 2},
      {"wall", 0x00, 0, 2, 1, 2},
      {"damaged door", 0x01, 2, 0, 1, 0},
      {"definition not loaded", 0x01, 0, 0, 10, 0},
  };
  int i = 0;
  for (const Case& c : cases) {
    // Seven cases share six structures, so the last one reuses structure 0. That works because
    // each pass sets all four fields the case depends on.
    Complex& s = structures[static_cast<size_t>(i % 6)];
    s.complexFlags = c.flags;
    s.complexState = c.state;
    s.complexSide = c.side;
    s.definition = c.definition;
    EXPECT_EQ(playerTable.DoorAccess(1, i % 6), c.access) << c.what;
    ++i;
  }
  EXPECT_EQ(playerTable.DoorAccess(1, 6), 0);
  EXPECT_EQ(playerTable.DoorAccess(1, -1), 0);
}

TEST(RealmHostility, StartTable) {
  // A plain TEST has no fixture behind it, so it brings its own reset of the control state.
  gh2test::ResetState state{reset_control_state};
  EXPECT_FALSE(realms_hostile(1, 3));
  EXPECT_FALSE(realms_hostile(3, 1));
  EXPECT_FALSE(realms_hostile(4, 4));
  EXPECT_TRUE(realms_hostile(1, 4));
  EXPECT_TRUE(realms_hostile(13, 0));
  EXPECT_FALSE(realms_hostile(14, 0));
  EXPECT_FALSE(realms_hostile(0, -1));
}

TEST_F(PlayerTable, PickedUpAndDroppedItemsAndGoldAreCountedInTheirOwnRegions) {
  playerLoot[2].gold = 10;
  count_found_item(2, 0);
  count_found_item(2, 99);
  count_dropped_item(2, 99);
  count_dropped_item(2, 12);
  count_dropped_item(2, 12);
  add_loot_gold(2, 100);
  // Reads the record as raw bytes to pin the layout: found items count at 100 + id and dropped
  // items at 200 + id, so dropping item 12 twice gives 2 at byte 212.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&playerLoot[2]);
  EXPECT_EQ(bytes[100], 1);
  EXPECT_EQ(bytes[199], 1);
  EXPECT_EQ(bytes[212], 2);
  EXPECT_EQ(bytes[299], 1);
  EXPECT_EQ(playerLoot[2].gold.get(), 110);
  // Ids and players outside the record change nothing.
  const PlayerLoot before[kPlayerSlots] = {playerLoot[0], playerLoot[1], playerLoot[2], playerLoot[3]};
  // Ids run from 0 to 99. Without the check, found item 100 would land on byte 200, the count of
  // dropped item 0, and dropped item -1 on byte 199, the count of found item 99.
  count_found_item(2, 100);
  count_dropped_item(2, -1);
  count_found_item(4, 1);
  count_dropped_item(-1, 1);
  add_loot_gold(4, 50);
  EXPECT_EQ(std::memcmp(before, playerLoot, sizeof playerLoot), 0);
}
