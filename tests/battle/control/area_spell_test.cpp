/*
 * Runs three area spells, the swarm, the blight and the fire trail, against figures placed at
 * known cells and compares hit points, ground graphics and effect slots after counted passes. Each
 * test launches a spell from the troop kCaster and then drives it with tick_effect_slots, whose
 * first argument is the ticks per pass and whose second is the running pass number. The pass
 * numbers therefore go on rising through a test. Damage is read as the loss from 100 hit points.
 */
#include "battle/control/area_spell_kinds.h"

#include <gtest/gtest.h>

#include "battle/control/player_table.h"
#include "battle/control/realm_hostility.h"
#include "battle/troops/terrain_change.h"
#include "summon_fixture.h"

namespace {

constexpr int kCaster = 5;
constexpr int kBurnt = 500;  // ground graphic of the final burnt ground

class AreaSpellTest : public SummonTest {
 protected:
  void SetUp() override {
    SummonTest::SetUp();
    // Scorched cells end up with this graphic, which makes them easy to tell from the rest;
    // TearDown resets the tables so the entry does not reach other tests.
    transitionBaseTiles[0] = kBurnt;
    soldier(kCaster, 20, 3, 3)->hp = 100;
    troops[kCaster]->owner = 0;
    troops[kCaster]->magic = 3;
  }
  void TearDown() override {
    reset_transition_tables();
    SummonTest::TearDown();
  }
  // A one-figure troop of an owner on a cell (figure 100 + slot).
  Figure* figure_of(int slot, int owner, int col, int row, int side = 1) {
    Figure* f = soldier(slot, 100 + slot, col, row);
    troops[slot]->owner = static_cast<uint8_t>(owner);
    troops[slot]->side = static_cast<uint8_t>(side);
    return f;
  }
};

TEST_F(AreaSpellTest, ASwarmWithNineFiguresInReachHitsEachOnceEveryElevenStepsButNeverTheCastersOwn) {
  // The swarm is aimed at the caster's own cell: it drifts down a pixel a step and its damaged area
  // is centred one row below the caster, (3, 4).
  std::vector<Figure*> others;
  // Fills columns 5 to 8 of rows 3 and 4, for example i = 5 gives (6, 4). With the friendly troop
  // below that makes nine targets.
  for (int i = 0; i < 8; ++i) others.push_back(figure_of(10 + i, 1, 5 + i % 4, 3 + i / 4));
  others.push_back(figure_of(30, 0, 2, 6));  // a friendly troop
  Figure* beyond = figure_of(31, 1, 11, 4);  // ring 8
  const int slot = launch_swarm(kCaster, 3, 3, 10);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(swarmCell(effectSlots[slot].x, effectSlots[slot].y).row, 4);
  int pass = 0;
  for (; pass < 11; ++pass) tick_effect_slots(1, pass);
  for (Figure* f : others) EXPECT_EQ(f->hp, 100) << "no volley in the first 11 steps";
  for (int volley = 1; volley <= 3; ++volley) {
    tick_effect_slots(1, pass++);
    for (Figure* f : others) EXPECT_EQ(f->hp, 100 - volley) << "volley " << volley;
    // Each of the nine figures hit costs one point of the budget: 500, then 491, 482 and 473.
    EXPECT_EQ(effectSlots[slot].arcB, 500 - 9 * volley);
    // Ten quiet passes plus the volley's own make the interval of eleven.
    for (int i = 0; i < 10; ++i) tick_effect_slots(1, pass++);
    for (Figure* f : others) EXPECT_EQ(f->hp, 100 - volley) << "none between volleys";
  }
  EXPECT_EQ(figures[20]->hp, 100) << "the caster's own figure";
  EXPECT_EQ(beyond->hp, 100);
}

TEST_F(AreaSpellTest, ASwarmEndsWhenItsBudgetIsSpentOrAfterAThousandSteps) {
  struct Case {
    int budget, passes;
  } cases[] = {{500, 1001}, {1, 12}};
  // The first case has no target in reach, so nothing is spent and the step limit ends the swarm.
  // In the second, the first volley comes in pass 12 and uses up the single point. The order
  // matters, because the target stays on the map once placed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.budget);
    if (c.budget == 1) figure_of(10, 1, 4, 4);
    const int slot = launch_swarm(kCaster, 3, 3, 10);
    effectSlots[slot].arcB = static_cast<int16_t>(c.budget);
    EXPECT_EQ(run_until_free(slot, 1, 2000), c.passes);
  }
}

TEST_F(AreaSpellTest, TheBlightScorchesTheCellBelowItsTargetAndHurtsOnlyHostileTroops) {
  // Target (10, 10); its area is centred on (11, 11).
  Figure* enemy = figure_of(10, 1, 12, 11, kSideHostileToAll);
  Figure* friendly = figure_of(11, 0, 10, 11);
  Figure* ally = figure_of(12, 2, 11, 12);  // another owner, allied with the caster's
  playerTable.SetRelation(0, 2, kRelationAllied);
  const int slot = start_blight(kCaster, 10, 10, 6);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(effectSlots[slot].distX, 11);
  EXPECT_EQ(effectSlots[slot].distY, 11);
  EXPECT_EQ(cell(11, 11).graphic, kBurnt);
  // The centre and its six neighbours are scorched, seven cells in all.
  for (int dir = 0; dir < 6; ++dir) {
    const HexCell n = hex_neighbour({11, 11}, dir);
    EXPECT_EQ(cell(n.col, n.row).graphic, kBurnt) << dir;
  }
  for (int pass = 0; pass < 10; ++pass) tick_effect_slots(10, pass);
  EXPECT_EQ(enemy->hp, 100) << "it waits 100 ticks";
  tick_effect_slots(10, 10);
  EXPECT_EQ(enemy->hp, 98);
  // Three more passes bring 30 ticks, enough for one further interval of 21 but not for two, so
  // the loss grows from 2 to 4.
  for (int pass = 11; pass < 14; ++pass) tick_effect_slots(10, pass);
  EXPECT_EQ(enemy->hp, 96) << "every 21 ticks";
  EXPECT_EQ(friendly->hp, 100);
  EXPECT_EQ(ally->hp, 100);
  EXPECT_EQ(figures[20]->hp, 100);
}

TEST_F(AreaSpellTest, TheBlightScorchesItsCellsEvenWithoutAFreeSlot) {
  fill_slots();
  // The return value -1 means no lasting effect was started, yet the ground has already changed.
  EXPECT_EQ(start_blight(kCaster, 10, 10, 6), -1);
  EXPECT_EQ(cell(11, 11).graphic, kBurnt);
}

TEST_F(AreaSpellTest, AFireTrailAimedAtTheCastersCellSmouldersAtOnceAndBurnsFiguresOnlyWithAList) {
  struct Case {
    int n, hp;
  } cases[] = {{0, 100}, {4, 97}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Both cases use the same cells, so the burnt ground and the figure entries of the first are
    // wiped before the second.
    for (MapCell& m : cells) m.graphic = 0;
    for (auto& f : cell(5, 3).figureSlots) f = 0;
    Figure* enemy = figure_of(10, 1, 5, 3);
    const int slot = launch_fire_trail(kCaster, 3, 3, c.n);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(effectSlots[slot].length, 0) << "no steps to go";
    tick_effect_slots(11, 0);
    EXPECT_EQ(cell(3, 3).graphic, kBurnt);
    EXPECT_EQ(effectSlots[slot].step, 1) << "smouldering";
    EXPECT_EQ(figures[20]->hp, 100) << "the caster stands in the fire";
    tick_effect_slots(11, 1);
    // With a list the loss is 3, the magic level given to the caster in SetUp.
    EXPECT_EQ(enemy->hp, c.hp) << "the caster's magic";
    EXPECT_EQ(cell(5, 3).graphic == kBurnt, c.n > 1) << "a listed figure's cell is scorched";
    int passes = 2;
    while (effect_slot_kind(slot) != kEffectFree && passes < 200) tick_effect_slots(11, passes++);
    // One pass to arrive, then 1000 ticks at 11 a pass need 91 more: 90 passes would give only
    // 990.
    EXPECT_EQ(passes, 92) << "1000 ticks of smouldering";
  }
}

TEST_F(AreaSpellTest, AFireTrailHitsTheFiguresOfTheCellsItCrosses) {
  Figure* enemy = figure_of(10, 1, 9, 3);
  const int slot = launch_fire_trail(kCaster, 14, 3, 4);
  ASSERT_GE(slot, 0);
  // From column 3 to column 14 are 11 cells of 42 pixels, 462 in all.
  EXPECT_EQ(effectSlots[slot].length, 42 * 11);
  int passes = 0;
  while (effectSlots[slot].step == 0 && passes < 100) tick_effect_slots(4, passes++);
  // Four ticks of 3 pixels cover 12 a pass; adding 11 rounds 462 / 12 = 38.5 up to 39.
  EXPECT_EQ(passes, (42 * 11 + 11) / 12) << "3 pixels a tick";
  EXPECT_EQ(cell(9, 3).graphic, kBurnt);
  EXPECT_LT(enemy->hp, 100);
  EXPECT_EQ(enemy->hp % 10, 0) << "hit for 10 while the trail crossed";
}

}  // namespace
