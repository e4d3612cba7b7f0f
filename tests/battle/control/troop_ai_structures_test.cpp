/*
 * Checks how the computer's troops use structures: mages occupy them, infantry guards or storms
 * breaches, artillery bombards and a ram goes for a gate. Each test enters structures in the
 * module's own or other tile list and lets single troops decide. The results are read from the
 * recorded moves, the troops' states and the goal tiles. The tiles are shared by the module, so a
 * troop's choice depends on what earlier ones entered there, and the order of the decide calls
 * matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ai_fixture.h"
#include "battle/control/ai_troop_fields.h"
#include "battle/control/tile_properties.h"
#include "battle/control/troop_ai.h"

namespace {

class StructureModeTest : public AiTest {
 protected:
  void SetUp() override {
    AiTest::SetUp();
    make_structures(8);
  }
  // Structure s anchored at the cell with an AI value and damage state, entered in a tile list.
  void structure(std::vector<GoalTile>& list, int s, int col, int row, int aiValue, int state = 0) {
    Complex& c = structures[static_cast<size_t>(s)];
    c.anchorCol = static_cast<uint16_t>(col);
    c.anchorRow = static_cast<uint16_t>(row);
    c.complexState = static_cast<uint8_t>(state);
    set_complex_ai_value(c, static_cast<uint8_t>(aiValue));
    GoalTile g{};
    g.structure = static_cast<int16_t>(s);
    g.troopA = kNoGoalTroop;
    g.troopB = kNoGoalTroop;
    list.push_back(g);
  }
  int decide(int troop) { return decide_troop_action(module, troop); }
};

TEST_F(StructureModeTest, MagesHoldingStructuresTakeTheFreeOnesNearestToTheGoalOneEach) {
  // Structures 3 and 4 lie closer to the goal than structure 1, at 2 and 1 cells, but their AI
  // value and state rule them out. That leaves distances 4, 6 and 16.
  module->goalCol = 14, module->goalRow = 10;
  structure(module->ownTiles, 1, 10, 10, 5);     // 4 from the goal
  structure(module->ownTiles, 2, 20, 10, 5);     // 6 from the goal
  structure(module->ownTiles, 3, 12, 10, 45);    // gate-like: never occupied
  structure(module->ownTiles, 4, 13, 10, 5, 4);  // destroyed
  structure(module->ownTiles, 5, 30, 10, 5);     // farther
  // Cell (19, 10) lies beside structure 2 on the side of the goal. Its different terrain forces
  // the second mage onto the anchor itself.
  cells[static_cast<size_t>(10 * kWidth + 19)].terrain = 6;
  for (int i = 0; i < 2; ++i) {
    Troop* mage = caster(10 + i, 5, 20 + i, 1 + i);
    mage->melee = 3;
    mage->aiStance = kAiModeHold;
  }
  decide(10);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].col, 11) << "beside the anchor, toward the goal";
  EXPECT_EQ(moves[0].row, 10);
  EXPECT_EQ(moves[0].state, B_BEWEGEN);
  EXPECT_EQ(module->ownTiles[0].status, 1);

  // Structure 1 now has status 1, so the second mage has to take the next nearest, and structure 5
  // stays free.
  decide(11);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1].col, 20) << "onto the anchor when the cell beside it is other ground";
  EXPECT_EQ(module->ownTiles[1].status, 1);
  EXPECT_EQ(module->ownTiles[4].status, 0);
}

TEST_F(StructureModeTest, InfantryGuardsTheBreachesOfItsOwnStructures) {
  module->goalCol = 30, module->goalRow = 10;
  structure(module->ownTiles, 1, 10, 10, 5, 4);
  structure(module->ownTiles, 2, 20, 10, 5, 4);
  Troop* a = own(10, 5, 20, 1);
  Troop* b = own(11, 6, 20, 2);
  a->aiStance = b->aiStance = kAiModeHold;
  decide(10);
  // A single guard enters itself at both breaches and gets a move to each; the second guard then
  // finds only the troopB places open.
  EXPECT_EQ(module->ownTiles[0].troopA, 10);
  EXPECT_EQ(module->ownTiles[1].troopA, 10);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves.back().col, 20) << "the last move given stands";
  decide(11);
  EXPECT_EQ(module->ownTiles[0].troopB, 11);
  EXPECT_EQ(module->ownTiles[0].status, 2);

  enemy(20, 8, 21, 3);
  // The troop is made idle again, as its earlier order would otherwise still stand when it meets
  // the enemy.
  troops[10]->state = B_NIX;
  decide(10);
  EXPECT_EQ(module->ownTiles[0].troopA, kNoGoalTroop) << "it leaves its breach to fight";
  EXPECT_EQ(a->state, B_ATTACK);
}

TEST_F(StructureModeTest, BesiegingInfantryKeepsItsModesUntilAThirdOfTheModuleIsEngaged) {
  module->mode = kAiModeSiege;
  structure(module->otherTiles, 1, 20, 20, 5);
  structure(module->otherTiles, 2, 25, 20, 5, 4);
  structure(module->otherTiles, 3, 30, 20, 5);
  // Six troops put the threshold of a third at two. The first decision engages one and leaves all
  // stances alone, the second turns the whole module to hunting.
  for (int i = 0; i < 6; ++i) own(10 + i, 3 + 2 * i, 3, 1 + i);
  decide(10);
  // Only tile 1 is a breach, and it is chosen although the intact structure in tile 0 is nearer.
  EXPECT_EQ(module->otherTiles[1].status, 3);
  EXPECT_EQ(module->otherTiles[1].troopA, 10);
  EXPECT_EQ(module->otherTiles[1].mark, 1);
  EXPECT_EQ(module->otherTiles[0].mark, 0);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].state, B_LAUFEN);
  EXPECT_EQ(ai_mark(*troops[10]), 2);
  EXPECT_EQ(siege_flags(*troops[10]) & 1, 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(troops[10 + i]->aiStance, 0) << "one of six engaged";

  decide(11);
  EXPECT_EQ(module->otherTiles[1].troopB, 11);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(troops[10 + i]->aiStance, kAiModeHunt) << "two of six engaged";
}

TEST_F(StructureModeTest, ASmallBesiegingArmyAttacksAtOnce) {
  module->mode = kAiModeSiege;
  structure(module->otherTiles, 1, 25, 20, 5, 4);
  // One engaged troop of three is already a third, so the first decision is enough.
  for (int i = 0; i < 3; ++i) own(10 + i, 3 + 2 * i, 3, 1 + i);
  decide(10);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(troops[10 + i]->aiStance, kAiModeHunt);
}

TEST_F(StructureModeTest, ArtilleryWalksIntoRangeOfItsStructureThenBombardsIt) {
  structure(module->otherTiles, 1, 30, 10, 5);
  structure(module->otherTiles, 2, 36, 20, 49);  // an intact main gate (AI value 49) is never chosen
  Troop* far = own(10, 5, 10, 1);
  far->rangedKind = 27, far->longRange = 20, far->troopClass = 111, far->aiStance = kAiModeSiege;
  decide(10);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].state, B_BEWEGEN);
  // The engine aims for two thirds of its range: 20 * 2 / 3 is 13 in whole numbers, and 25 - 13 =
  // 12 cells of walking lead to column 17, give or take 3.
  EXPECT_NEAR(moves[0].col, 5 + (25 - 20 * 2 / 3), 3);
  EXPECT_EQ(module->otherTiles[0].status, 1);
  EXPECT_EQ(module->otherTiles[0].troopA, 10);

  // From column 20 the structure is 10 cells away and within range, so this engine fires without
  // moving.
  Troop* near = own(11, 20, 10, 2);
  near->rangedKind = 27, near->longRange = 20, near->troopClass = 111, near->aiStance = kAiModeSiege;
  decide(11);
  EXPECT_EQ(module->otherTiles[0].status, 2);
  EXPECT_EQ(near->state, B_BESCHUSS);
  // The target cell holds the row in the upper 16 bits and the column in the lower ones.
  EXPECT_EQ(near->targetCell, (10 << 16) | 30);
}

TEST_F(StructureModeTest, ARamGoesForTheNearestGateAndSendsIdleInfantryToAttack) {
  // Structure 1 is 20 cells away but counts as 60 with the addition, so structure 2 at 24 cells
  // wins.
  structure(module->otherTiles, 1, 30, 10, 20);  // no gate: 40 further
  structure(module->otherTiles, 2, 34, 10, 5);
  Troop* ram = own(10, 10, 10, 1);
  ram->troopClass = 111, ram->aiStance = kAiModeSiege;
  for (int i = 0; i < 5; ++i) own(11 + i, 3 + 2 * i, 25, 2 + i);
  // Troop 15 is the last of the five; being on the move, it must keep its stance, which leaves
  // four to hunt.
  troops[15]->state = B_BEWEGEN;
  decide(10);
  EXPECT_EQ(ai_mark(*ram), 1);
  int hunting = 0;
  for (int i = 0; i < 5; ++i) hunting += troops[11 + i]->aiStance == kAiModeHunt;
  EXPECT_EQ(hunting, 4);
  EXPECT_EQ(troops[15]->aiStance, 0) << "a busy troop is not sent";
  EXPECT_EQ(module->otherTiles[1].status, 1);
  EXPECT_EQ(module->otherTiles[1].troopB, 10);
  ASSERT_FALSE(moves.empty());
  // The ram halts one column short of the anchor at 34.
  EXPECT_EQ(moves[0].col, 33);
  EXPECT_EQ(moves[0].facing, 2);
}

}  // namespace
