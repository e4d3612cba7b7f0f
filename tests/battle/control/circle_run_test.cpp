/*
 * Checks the order that makes a troop run in a circle and, after it, the step of a casting troop.
 * start_circle_run writes a closed loop of directions either into the troop's path or into the
 * motion of each figure, and the tests compare what was written with the loop tables. The fixture
 * records path resets, and the `gotos` and `multibas` lists show what was told to the peers in a
 * network game.
 */
#include "battle/control/circle_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai_fixture.h"
#include "battle/control/magic_attack.h"
#include "battle/troops/troop_effects.h"

namespace {

class CircleRunTest : public AiTest {};

// The sense whose loop, started somewhere, gives these directions; -1 when neither does.
template <size_t N>
int loop_sense(const uint8_t (&loops)[2][N], const uint8_t* dirs) {
  for (int sense = 0; sense < 2; ++sense)
    for (size_t start = 0; start < N; ++start) {
      bool same = true;
      // The index wraps, so a loop may begin anywhere: with six entries and start 4 the order is
      // 4, 5, 0, 1, 2, 3. dirs must hold at least N entries.
      for (size_t k = 0; k < N && same; ++k) same = dirs[k] == loops[sense][(start + k) % N];
      if (same) return sense;
    }
  return -1;
}

TEST_F(CircleRunTest, ASingleFigureRunsTheTwelveDirectionLoopOfItsTroopPath) {
  Troop* t = own(10, 8, 9, 1);
  start_circle_run(10);
  EXPECT_EQ(t->state, B_LAUFEN);
  EXPECT_EQ(pathResets, std::vector<int>{10});
  const TroopPath& p = *troopPaths[10];
  // `last` is the index of the final direction, 11 for twelve steps; pathStatus below is 5 for six
  // steps in the same way.
  EXPECT_EQ(p.last, 11);
  EXPECT_EQ(p.step, 0);
  EXPECT_NE(loop_sense(circleLoop12, p.dirs), -1);
  // A closed loop ends where it began, so the target is the figure's own cell.
  EXPECT_EQ(figureMotions[1]->targetCol, 8);
  EXPECT_EQ(figureMotions[1]->targetRow, 9);
  EXPECT_TRUE(gotos.empty());
}

TEST_F(CircleRunTest, EveryFigureOfARegimentGetsItsOwnSixDirectionLoop) {
  army(10, kComputer, {{5, 5}, {6, 5}, {7, 5}, {5, 6}, {6, 6}, {7, 6}}, 1);
  // Set beforehand so that the last check proves the troop's path was left alone.
  troopPaths[10]->last = kPathNone;
  std::vector<std::vector<uint8_t>> loops;
  start_circle_run(10);
  for (int f = 1; f <= 6; ++f) {
    const FigureMotion& m = *figureMotions[f];
    EXPECT_EQ(m.pathStatus, 5);
    EXPECT_EQ(m.pathStep, 0);
    EXPECT_EQ(m.isLeader, 1);
    EXPECT_NE(loop_sense(circleLoop6, m.pathDirs), -1) << f;
    EXPECT_EQ(m.targetCol, figures[f]->col);
    loops.emplace_back(m.pathDirs, m.pathDirs + 6);
  }
  // std::unique drops only adjacent duplicates, hence the sort. More than one loop must remain, so
  // the figures do not all run alike.
  std::sort(loops.begin(), loops.end());
  EXPECT_GT(std::unique(loops.begin(), loops.end()) - loops.begin(), 1);
  EXPECT_EQ(troopPaths[10]->last, kPathNone);
}

TEST_F(CircleRunTest, ABlockTroopRunsOneLoopForAllItsFigures) {
  Troop* t = army(10, kComputer, {{5, 5}, {6, 5}}, 1);
  // This flag makes the troop move as a block: two figures, yet one twelve-step loop in the
  // troop's path and none for figure 2.
  t->moveFlags = 1;
  start_circle_run(10);
  EXPECT_EQ(troopPaths[10]->last, 11);
  EXPECT_EQ(figureMotions[2]->pathStatus, kPathNone);
}

TEST_F(CircleRunTest, InANetworkGameOnlyTheLocalPlayersTroopsRunAndTellThePeers) {
  log.network = true;
  Troop* peer = own(10, 5, 5, 1);
  peer->controller = 7;
  start_circle_run(10);
  EXPECT_EQ(peer->state, B_NIX);
  EXPECT_TRUE(pathResets.empty());

  army(11, kHuman, {{8, 8}, {9, 8}}, 2);
  start_circle_run(11);
  // A regiment sends one entry for each figure, here 2 and 3. The single figure below sends one
  // entry with figure 0, and the new state as well.
  EXPECT_EQ((std::vector<std::pair<int, int>>{{11, 2}, {11, 3}}), gotos);
  Troop* hero = army(12, kHuman, {{12, 8}}, 4);
  gotos.clear();
  start_circle_run(12);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{12, 0}}), gotos);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{12, B_LAUFEN}}), multibas);
  EXPECT_EQ(hero->state, B_LAUFEN);
}

class MagicAttackTest : public AiTest {};

TEST_F(MagicAttackTest, ACasterWhoseTargetLeftItsReachStopsCasting) {
  Troop* c = caster(10, 5, 5, 1);
  enemy(20, 25, 5, 2);
  c->state = B_MAGIE;
  c->targetTroop = 20;
  // The target stands 20 columns away, but that alone does not end the casting: with fightMode 0
  // the state stays, and only with 5 does the step give up. A cast at a target in reach sets that
  // 5, as the next test shows.
  c->fightMode = 0;
  magic_attack_step(10);
  EXPECT_EQ(c->state, B_MAGIE);
  c->fightMode = 5;
  magic_attack_step(10);
  EXPECT_EQ(c->state, B_NIX);
}

TEST_F(MagicAttackTest, ACastAtATargetInReachMarksTheTargetWithTheMagicEffect) {
  Troop* c = caster(10, 5, 5, 1);
  Troop* target = enemy(20, 8, 5, 2);
  c->state = B_MAGIE;
  c->targetTroop = 20;
  magic_attack_step(10);
  EXPECT_EQ(c->fightMode, 5);
  ASSERT_EQ(c->state, B_MAGIE) << "the bolt hit nobody";
  EXPECT_GE(figures[2]->hp, 9);
  EXPECT_NE(target->effectRefs[0], 0u);
  // The sub-kind is held in bits 24 to 27 of the reference.
  EXPECT_EQ((target->effectRefs[0] >> 24) & 0xf, 2u) << "sub-kind 2 for a troop of player 0";
}

}  // namespace
