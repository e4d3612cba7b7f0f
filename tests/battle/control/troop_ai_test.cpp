/*
 * Checks the decisions of computer troops away from structures: fleeing, arcs, spread attacks,
 * hunting, waiting, flying, casting and reacting to a near enemy. Most tests place a few troops,
 * set a stance or module mode and call decide, which runs one decision for one troop. The outcome
 * shows in the recorded moves and abilities and in the troop's state and target. Targets and
 * stances stay between calls, so a second decision builds on the first. The last tests call
 * ai_react_to_enemy and find_friendly_near directly.
 */
#include "battle/control/troop_ai.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai_fixture.h"
#include "battle/control/ai_troop_fields.h"
#include "battle/control/siege.h"
#include "battle/troops/battle_dice.h"
#include "battle/troops/hex_geometry.h"

namespace {

class TroopAiTest : public AiTest {
 protected:
  int decide(int troop) { return decide_troop_action(module, troop); }
  // A nonzero handle is enough for the slot to count as loaded; no real animation stands behind
  // it.
  static void load_animation(Figure& f, int slot) { f.anims[slot].raw = 20000; }
  bool on_edge(const Move& m) const { return m.col == 0 || m.row == 0 || m.col == kWidth - 1 || m.row == kHeight - 1; }
};

TEST_F(TroopAiTest, AMemberOfAnotherTroopsBattleGroupDecidesNothingUnlessItHunts) {
  Troop* leader = own(10, 5, 5, 1);
  Troop* member = own(11, 6, 5, 2);
  enemy(20, 9, 5, 3);
  // The upper half of the link names the leader, troop 10, in both troops. The lower half names
  // the next member, and 0xffff ends the chain.
  leader->groupLink = (10 << 16) | 11;
  member->groupLink = (10 << 16) | 0xffff;
  decide(11);
  EXPECT_EQ(member->state, B_NIX);
  EXPECT_EQ(member->targetTroop, -1);

  // Hunting takes the troop out of its group and lets it attack within the same decision.
  member->aiStance = kAiModeHunt;
  decide(11);
  EXPECT_EQ(member->groupLink, 0);
  EXPECT_EQ(member->state, B_ATTACK);
  EXPECT_EQ(member->targetTroop, 20);
}

TEST_F(TroopAiTest, AFleeingTroopAlwaysRunsToACellOnTheMapEdge) {
  Troop* t = own(10, 20, 15, 1);
  t->aiStance = kAiModeFlee;
  t->facing = 4;
  bool sawLeftEdge = false, sawOtherEdge = false;
  // The edge cell is drawn with the battle dice, so many seeds are tried. Each must give an edge
  // cell, and together they must reach the left edge and some other one.
  for (unsigned seed = 1; seed <= 60; ++seed) {
    seed_battle_dice(seed);
    moves.clear();
    decide(10);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(on_edge(moves[0])) << moves[0].col << "," << moves[0].row;
    EXPECT_EQ(moves[0].state, B_FLUCHT_2);
    // The troop turns its back: 4 plus 3 of the six directions is 7, which wraps to 1.
    EXPECT_EQ(moves[0].facing, 1);
    (moves[0].col == 0 ? sawLeftEdge : sawOtherEdge) = true;
  }
  EXPECT_TRUE(sawLeftEdge);
  EXPECT_TRUE(sawOtherEdge);
  EXPECT_EQ(t->state, B_FLUCHT_2);
}

TEST_F(TroopAiTest, AnArcPointBeyondTheRightEdgeIsClampedToTheLastColumn) {
  Troop* engine = own(10, 5, 5, 1);
  engine->troopClass = 111;
  engine->aiStance = kAiModeArc;
  // These two centres put the arc point to the right of the map, where an unclamped column would
  // name no cell.
  module->goalCol = 25, module->goalRow = 25;
  module->ownCol = 39, module->ownRow = 12;
  decide(10);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].col, kWidth - 1);
  EXPECT_EQ(moves[0].state, B_BEWEGEN);
}

TEST_F(TroopAiTest, ATroopArrivedOnItsArcWithoutEnemiesWaitsTwiceThenHunts) {
  Troop* mage = caster(10, 20, 10, 1);
  mage->melee = 3;
  mage->aiStance = kAiModeArc;
  module->goalCol = 20, module->goalRow = 10;  // both centres on the mage: it stands on its place
  module->ownCol = 20, module->ownRow = 10;
  decide(10);
  // The count of waits has to survive between calls: two decisions change nothing and the third
  // changes the stance.
  decide(10);
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(mage->aiStance, kAiModeArc);
  decide(10);
  EXPECT_EQ(mage->aiStance, kAiModeHunt);
}

TEST_F(TroopAiTest, SpreadAttackWaitsWhileTheEngagedTroopsShareTooFewTargets) {
  module->mode = kAiModeSpread;
  // All ten stand in row 10 on columns 5 to 14, around enemy 30 and far from enemy 31, so their
  // targets fall on one enemy.
  for (int i = 0; i < 10; ++i) own(10 + i, 5 + i, 10, 1 + i);
  enemy(30, 10, 12, 20);
  enemy(31, 30, 25, 21);
  decide(10);
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(troops[10]->state, B_NIX);
  // The target is noted even though the attack is held back, which lets later decisions count how
  // widely the targets are spread.
  EXPECT_EQ(troops[10]->targetTroop, 30) << "the enemy stands within its reach";
  for (int i = 1; i < 10; ++i) EXPECT_NE(troops[10 + i]->targetTroop, 31);
}

TEST_F(TroopAiTest, SpreadAttackHuntsAnUntargetedEnemyWhenTargetsAreSpread) {
  module->mode = kAiModeSpread;
  // Each of the two troops has an enemy of its own in reach, so the targets are not shared and
  // troop 10 need not wait. It takes the enemy near it, not 31 or 32.
  own(10, 5, 5, 1);
  own(11, 20, 5, 2);
  enemy(30, 6, 12, 3);   // within reach of troop 10
  enemy(31, 21, 7, 4);   // within reach of troop 11
  enemy(32, 35, 25, 5);  // nobody's
  troops[10]->facing = 0;
  troops[30]->facing = 0;
  decide(10);
  EXPECT_EQ(troops[10]->state, B_ATTACK);
  EXPECT_EQ(troops[10]->targetTroop, 30);
}

TEST_F(TroopAiTest, HuntingTroopsAttackWithinReachElseCloseInOnAnUntargetedEnemy) {
  Troop* hunter = own(10, 5, 5, 1);
  Troop* other = own(11, 6, 20, 2);
  hunter->aiStance = other->aiStance = kAiModeHunt;
  hunter->facing = 1;
  enemy(20, 30, 5, 3);
  enemy(21, 36, 5, 4);
  decide(10);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].col, 30);
  EXPECT_EQ(moves[0].facing, 4);
  EXPECT_EQ(moves[0].state, B_ATTACK);
  EXPECT_EQ(hunter->targetTroop, 20);

  // The next move order is refused. The target must be kept all the same, and it is 21 because
  // troop 10 already hunts 20.
  moveResults = {0};
  decide(11);
  EXPECT_EQ(other->targetTroop, 21) << "the enemy nobody hunts yet";
  EXPECT_EQ(siegeThrottle, 1) << "a refused move asks the siege routine";

  // A new enemy within reach displaces the distant target 20, and the hunter attacks it.
  enemy(22, 8, 7, 5);
  decide(10);
  EXPECT_EQ(hunter->targetTroop, 22);
  EXPECT_EQ(hunter->state, B_ATTACK);
}

TEST_F(TroopAiTest, WhenEveryEnemyIsHuntedAHunterPicksOneAtRandom) {
  Troop* a = own(10, 5, 5, 1);
  Troop* b = own(11, 5, 25, 2);
  a->aiStance = b->aiStance = kAiModeHunt;
  enemy(20, 35, 15, 3);
  decide(10);
  // Troop 10 already hunts the only enemy, so the random pick has one candidate and the result
  // needs no seed.
  decide(11);
  EXPECT_EQ(b->targetTroop, 20);
}

TEST_F(TroopAiTest, AWaitingTroopHuntsOnceATroopOfItsModuleFights) {
  Troop* waiting = own(10, 5, 5, 1);
  Troop* other = own(11, 25, 25, 2);
  waiting->aiStance = kAiModeWait;
  decide(10);
  EXPECT_EQ(waiting->aiStance, kAiModeWait);
  // The fighting troop stands far off at (25, 25); belonging to the same module is enough. The
  // waiting troop only changes its stance here and moves no earlier than its next decision.
  other->state = B_KAMPF;
  decide(10);
  EXPECT_EQ(waiting->aiStance, kAiModeHunt);
  EXPECT_TRUE(moves.empty());
}

TEST_F(TroopAiTest, TheDefaultModeAttacksOnlyWithinEightCells) {
  module->mode = 0;
  Troop* t = own(10, 5, 5, 1);
  // Column 13 is exactly 8 cells away and does not count as near; column 12, at 7 cells, does.
  enemy(20, 13, 5, 2);
  decide(10);
  EXPECT_EQ(t->state, B_NIX);
  enemy(21, 12, 5, 3);
  decide(10);
  EXPECT_EQ(t->state, B_ATTACK);
  EXPECT_EQ(t->targetTroop, 21);
}

TEST_F(TroopAiTest, ATroopThatCannotFightWalksAwayFromANearEnemy) {
  Troop* t = own(10, 20, 15, 1);
  t->melee = 0;
  enemy(20, 23, 15, 2);
  decide(10);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].state, B_LAUFEN);
  // The enemy starts 3 cells away, so the new place has to be at least 7 cells from it.
  EXPECT_GT(cell_distance(moves[0].col, moves[0].row, 23, 15), cell_distance(20, 15, 23, 15) + 3);
  EXPECT_TRUE(moves[0].col > 0 && moves[0].row > 0 && moves[0].col < kWidth - 1 && moves[0].row < kHeight - 1);

  moves.clear();
  // Giving the only enemy to the computer leaves none on the map, and the troop then walks
  // normally instead of running.
  troops[20]->owner = kComputer;
  decide(10);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].state, B_BEWEGEN);
}

TEST_F(TroopAiTest, AFlyingMonsterNearAnEnemyLandsAndFarFromOneFliesToTheGoal) {
  Troop* flyer = own(10, 5, 5, 1);
  flyer->unitKind = 217;
  load_animation(*figures[1], 9);
  figures[1]->figureFlags = 0x08;
  module->goalCol = 30, module->goalRow = 20;
  decide(10);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].col, 30);
  EXPECT_EQ(moves[0].state, B_BEWEGEN);

  enemy(20, 8, 5, 2);
  // The flag is set again so that the second decision starts from the same figure state as the
  // first, with the enemy as the only difference.
  figures[1]->figureFlags = 0x08;
  decide(10);
  EXPECT_EQ(flyer->state, B_LANDE);
}

TEST_F(TroopAiTest, AHunterOfBlockTroopsGoesForTheMostValuableOneNobodyHunts) {
  Troop* hunter = own(10, 5, 5, 1);
  load_animation(*figures[1], 9);
  Troop* cheap = enemy(20, 10, 10, 2);
  Troop* dear = enemy(21, 30, 20, 3);
  Troop* regiment = enemy(22, 12, 12, 4);
  // Only these two carry the flag of block troops. The regiment is worth more and stands closer
  // than the dear troop, but is passed over for lack of it.
  cheap->moveFlags = dear->moveFlags = 1;
  cheap->value = 50, dear->value = 300, regiment->value = 900;
  decide(10);
  EXPECT_EQ(hunter->targetTroop, 21);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].col, 30);
  EXPECT_EQ(moves[0].state, B_ATTACK);
}

TEST_F(TroopAiTest, ACasterSupportsAHurtFriendInMeleeTwiceAtMost) {
  Troop* mage = caster(10, 5, 5, 1);
  mage->melee = 3;
  mage->aiStance = 3;
  mage->attackFlags = 0x02;
  Troop* friendTroop = army(11, kComputer, {{8, 6}, {9, 6}}, 2);
  enemy(20, 10, 6, 4);
  friendTroop->state = B_KAMPF;
  friendTroop->targetTroop = 20;
  // The hurt figure is the friend's first, at (8, 6), and that cell becomes the target of the
  // spell.
  figures[2]->hp = 6;  // below 65 % of 10
  actions = {-1, 2, 4};
  decide(10);
  ASSERT_EQ(abilities.size(), 1u);
  EXPECT_EQ(abilities[0], std::make_pair(2, 10));
  EXPECT_EQ(mage->spellTarget, 11);
  EXPECT_EQ(mage->attackCol, 8);
  EXPECT_EQ(mage->attackRow, 6);
  // The cast adds 0x30 and keeps the 0x02 that was there before.
  EXPECT_EQ(mage->attackFlags, 0x32);

  figures[2]->hp = 10;  // healed: only the fighting friend remains
  decide(10);
  ASSERT_EQ(abilities.size(), 2u);
  EXPECT_EQ(abilities[1].first, 4);
  // The friend is still fighting, but after two casts the mage gives no further support.
  decide(10);
  EXPECT_EQ(abilities.size(), 2u);
}

TEST_F(TroopAiTest, AnAmbushHidesUnseenAndStrikesOnceSeen) {
  Troop* t = own(10, 5, 5, 1);
  t->aiStance = kAiModeAmbush;
  enemy(20, 15, 5, 2);
  std::fill(log.sight[0].begin(), log.sight[0].end(), 0);  // the local player sees nothing
  // While unseen the troop marks itself as lying in ambush and stays idle, though an enemy is 10
  // cells away.
  ai_react_to_enemy(10);
  EXPECT_EQ(ai_mark(*t), 1);
  EXPECT_EQ(t->state, B_NIX);

  see_everything(0);
  // Sight is the only thing that changed; the mark is cleared and the attack follows in the same
  // call.
  ai_react_to_enemy(10);
  EXPECT_EQ(ai_mark(*t), 0);
  EXPECT_EQ(t->state, B_ATTACK);
  EXPECT_EQ(t->targetTroop, 20);
}

TEST_F(TroopAiTest, ReactionModesStrikeWithinTheirReach) {
  struct Case {
    int mode;
    int distance;
    bool ranged;
    bool attacks;
  };
  // The pairs sit on both sides of each limit: 4 and 5 for guarding in melee, 13 and 14 for
  // defending, 11 and 12 for standing. A ranged guard reaches further, and a hunter does not react
  // here even at 2.
  const std::vector<Case> cases = {
      {kAiModeGuard, 4, false, true},   {kAiModeGuard, 5, false, false},   {kAiModeGuard, 6, true, true},
      {kAiModeDefend, 13, false, true}, {kAiModeDefend, 14, false, false}, {kAiModeStand, 11, false, true},
      {kAiModeStand, 12, false, false}, {kAiModeHunt, 2, false, false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // Each case gets its own row, two troop slots and two figure numbers, because the troops of
    // earlier cases stay on the map.
    const int slot = 10 + 2 * static_cast<int>(i), row = 2 + 2 * static_cast<int>(i);
    Troop* t = own(slot, 5, row, 1 + 2 * static_cast<int>(i));
    t->aiStance = c.mode;
    if (c.ranged) t->rangedKind = 2, t->longRange = 20;
    enemy(slot + 1, 5 + c.distance, row, 2 + 2 * static_cast<int>(i));
    ai_react_to_enemy(slot);
    EXPECT_EQ(t->targetTroop == slot + 1, c.attacks) << "mode " << c.mode << " at " << c.distance;
    troops[slot + 1]->owner = kComputer;  // out of the later cases' way
  }
}

TEST_F(TroopAiTest, FindFriendlyNearKeepsTheNearestTroopThatPassesTheFilter) {
  own(10, 5, 5, 1);
  Troop* fighting = army(11, kComputer, {{10, 5}, {11, 5}}, 2);
  Troop* hurt = army(12, kComputer, {{8, 7}, {9, 7}}, 4);
  Troop* near = own(13, 6, 6, 6);
  enemy(20, 12, 5, 7);
  enemy(21, 7, 5, 8);
  fighting->state = hurt->state = B_KAMPF;
  fighting->targetTroop = hurt->targetTroop = 20;
  figures[4]->hp = 6;
  // The asking troop is not left out: at distance 0 it is the nearest friend itself.
  EXPECT_EQ(find_friendly_near(10, 5, 5, 12, kFriendAny), 10);
  near->effectRefs[0] = 1;
  // Seen from (6, 6), troop 12 is nearer than troop 11, and both fight. Troop 13 is closer still
  // but in no melee.
  EXPECT_EQ(find_friendly_near(10, 6, 6, 12, kFriendInMelee), 12);
  EXPECT_EQ(find_friendly_near(10, 5, 5, 12, kFriendWounded), 12);
  // 7 of 10 hit points are 70 % and no longer below the limit of 65 %, while the 6 before were.
  figures[4]->hp = 7;
  EXPECT_EQ(find_friendly_near(10, 5, 5, 12, kFriendWounded), -1);
  troops[20]->figureCount = 0;
  EXPECT_EQ(find_friendly_near(10, 5, 5, 12, kFriendInMelee), -1) << "friends whose enemy is dead";
  EXPECT_EQ(find_friendly_near(10, 5, 5, 3, kFriendAny), 10);
}

}  // namespace
