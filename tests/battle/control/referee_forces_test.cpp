/*
 * Checks how the referee keeps account of the forces: which troops may be deployed, what each
 * player starts with, and how losses, flights and joining troops change that. CountForces sets the
 * baseline from the owned troops on the map, so it has to run before losses are booked; CountLoss
 * and AddTroop then adjust strength, percentages and statistics. The numbers follow from the
 * fixture, where a figure is worth 10 and the figures of a troop are numbered from 10 * slot + 1.
 */
#include <gtest/gtest.h>

#include "battle/troops/figure_damage.h"
#include "battle/troops/hooks.h"
#include "battle/troops/morale.h"
#include "referee_fixture.h"

using RefereeForces = RefereeTest;

namespace {

// Both kinds of engine share class 27 and differ in rangedKind: in the test below, 27 makes the
// troop artillery and 0 a large engine.
void make_engine(Troop* t, int rangedKind) {
  t->troopClass = 27;
  t->rangedKind = static_cast<uint8_t>(rangedKind);
}

}  // namespace

TEST_F(RefereeForces, OneEngineProhibitionAloneIsLiftedByTheBattlePreparation) {
  struct Case {
    const char* name;
    bool noArtillery, noLarge, artilleryOk, largeOk;
  };
  const Case cases[] = {
      {"no rule", false, false, true, true},
      {"artillery only", true, false, true, true},
      {"large engines only", false, true, true, true},
      {"both", true, true, false, false},
  };
  make_engine(owned_troop(1, 0, 1), 27);
  make_engine(owned_troop(2, 0, 1), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    referee.Reset();
    if (c.noArtillery) referee.SetDeploymentLimit(0, 14);
    if (c.noLarge) referee.SetDeploymentLimit(0, 15);
    // Has to follow the limits, since it is the step that lifts a lone prohibition. With both
    // rules set it leaves them standing.
    referee.PrepareBattle();
    EXPECT_EQ(referee.CanDeploy(1, 0), c.artilleryOk);
    EXPECT_EQ(referee.CanDeploy(2, 0), c.largeOk);
  }
}

TEST_F(RefereeForces, AWorkerOnFootNeedsRoomUnderWorkersAndFootAndIsBookedAsWorker) {
  Troop* worker = owned_troop(1, 0, 3);
  worker->troopClass = kWorkerClass;
  // Rule 13 limits workers and rule 12 foot troops, each to 1 here. The worker must pass both
  // limits but is booked under workers alone.
  for (const int rule : {13, 12}) {
    SCOPED_TRACE(rule);
    referee.Reset();
    referee.SetDeploymentLimit(0, rule, 1);
    EXPECT_TRUE(referee.CanDeploy(1, 0));
    referee.CountDeployed(1, 0);
    const DeploymentRules& r = referee.data.rules[0];
    // Troops are counted, not figures: this one has three figures and adds 1.
    EXPECT_EQ(r.deployedWorkers, 1);
    EXPECT_EQ(r.deployedFoot, 0);
    EXPECT_EQ(r.deployedUnits, 1);
    if (rule == 13) {
      EXPECT_FALSE(referee.CanDeploy(1, 0)) << "worker maximum reached";
    } else {
      // Set by hand because deploying the worker does not raise the foot count, so the foot limit
      // would otherwise never be reached.
      referee.data.rules[0].deployedFoot = 1;
      EXPECT_FALSE(referee.CanDeploy(1, 0)) << "foot maximum reached";
    }
  }
  // The state is that of the last pass, with one worker booked. The second call finds nothing left
  // to take back.
  referee.UncountDeployed(1, 0);
  referee.UncountDeployed(1, 0);
  EXPECT_EQ(referee.data.rules[0].deployedWorkers, 0) << "never below zero";
  EXPECT_EQ(referee.data.rules[0].deployedUnits, 0);
}

TEST_F(RefereeForces, RulesSetTheirFieldsAndIgnoreBadRulesAndAreas) {
  referee.Reset();
  referee.SetDeploymentLimit(1, 0, 3);
  // Rule 0 adds an area to the deployment mask. Area -1, the unknown rule 18 and player 5 must
  // leave no trace, so the mask keeps bit 3 alone and maxHeroes its value from Reset.
  referee.SetDeploymentLimit(1, 0, -1);
  referee.SetDeploymentLimit(1, 18, 5);
  referee.SetDeploymentLimit(5, 8, 5);
  referee.SetDeploymentLimit(1, 8, 2);
  referee.SetDeploymentLimit(1, 16);
  EXPECT_EQ(referee.GetDeployMask(1), 1 << 3);
  EXPECT_EQ(referee.data.rules[1].maxUnits, 2);
  EXPECT_EQ(referee.data.rules[1].noArtilleryFire, 1);
  EXPECT_EQ(referee.data.rules[1].maxHeroes, 800);
}

TEST_F(RefereeForces, CountingTheForcesSetsTheBaselineAndDropsAnEmptyPlayer) {
  add_players(3);
  // Puts area 3 on column 2, where the worker stands. Troop 2 in column 5 is in no area and is
  // counted under counter 0.
  area_column(2, 3);
  Troop* worker = owned_troop(1, 0, 2, 2);
  worker->troopClass = kWorkerClass;
  owned_troop(2, 0, 4, 5);
  owned_troop(3, 1, 1, 6);
  owned_troop(4, 1, 2, 6)->mapFlags = kTroopWithdrawn;
  gameClock.SetCounters(77, 0, 0, 0);
  referee.CountForces();
  const RefereeData& d = referee.data;
  EXPECT_EQ(d.troopCount[0], 2);
  // Two figures and four figures at 10 each: 20 + 40 = 60.
  EXPECT_EQ(d.strengthTotal[0], 60);
  EXPECT_EQ(d.strengthLeft[0], 60);
  EXPECT_EQ(d.remainingPercent[0], 100);
  EXPECT_EQ(d.workersAtStart[0], 1);
  EXPECT_EQ(d.areaCount[0][3], 1);
  EXPECT_EQ(d.areaCount[0][0], 1);
  EXPECT_EQ(d.troopCount[1], 1) << "the withdrawn troop does not count";
  // Areas are numbered from 1 but stored as bits from 0, so area 3 is bit 2. Figure 12 is the
  // worker's second figure.
  EXPECT_EQ(figureMotions[12]->areaMask, 1 << 2);
  EXPECT_EQ(d.presentCount[2][0], 3);
  EXPECT_EQ(d.startSeconds, 77);
  EXPECT_EQ(playerTable.players[2].controllerId, 0) << "player 2 had nothing";
}

TEST_F(RefereeForces, ALossIsBookedOnceWithStatisticsAndTheKillersExperience) {
  add_players(2);
  Troop* victim = owned_troop(1, 0, 4, 1);
  Troop* archer = owned_troop(2, 1, 2, 6);
  referee.CountForces();
  rlog.campaign = true;
  archer->state = B_FERNKAMP;
  figures[11]->figureFlags = kFigureKilledMark;
  referee.CountLoss(2, 1, 11);
  // Repeats the same figure on purpose: the strength drops once, from 40 to 30, which is 75
  // percent.
  referee.CountLoss(2, 1, 11);
  const RefereeData& d = referee.data;
  EXPECT_EQ(d.strengthLeft[0], 30);
  EXPECT_EQ(d.remainingPercent[0], 75);
  EXPECT_EQ(d.killedCount[2][0], 1);
  EXPECT_EQ(d.killedValue[2][0], 10);
  EXPECT_EQ(archer->experience, 1) << "a tenth for a ranged killer";
  EXPECT_EQ(rlog.campaignKills, std::vector<int>{10});
  EXPECT_EQ(d.troopCount[0], 1) << "three figures are left";

  archer->state = B_KAMPF;
  // CountLoss expects a figure count that still includes the lost figure. At 4 the troop stayed in
  // the count; at 1 this loss is its last, and the troop leaves the troop and area counts.
  victim->figureCount = 1;
  figures[12]->figureMarks = 0x01;  // a casting phase, not the killed mark
  referee.CountLoss(2, 1, 12);
  // In close combat the full value counts: 1 + 10 = 11.
  EXPECT_EQ(archer->experience, 11);
  EXPECT_EQ(d.lostCount[2][0], 1) << "no killed mark";
  EXPECT_EQ(d.killedCount[2][0], 1) << "a caster's casting bit is no killed mark";
  EXPECT_EQ(d.troopCount[0], 0);
  EXPECT_EQ(d.areaCount[0][0], 0);
  EXPECT_EQ(d.valueBalanceBySide[0], 0) << "both sides are in group 0";

  referee.CountLoss(2, 900, 13);
  referee.CountLoss(2, 1, 4100);
  EXPECT_EQ(d.strengthLeft[0], 20) << "bad indices book nothing";
}

// The troops library marks the dead figure (its body lies on the field) before it books the loss: a
// kill in combat is booked as killed, a figure of a troop that escapes off the map as fled.
TEST_F(RefereeForces, TheTroopsOwnKillsAndEscapesAreBookedAsKilledAndFled) {
  add_players(2);
  // Routes the losses reported by the troops library into the referee, so the marks come from the
  // library's own code and not from the test.
  troopsHooks.countLoss = [](int killer, int troop, int figure) { referee.CountLoss(killer, troop, figure); };
  troopsHooks.random = [] { return 1; };  // the body lies on the field
  Troop* victim = owned_troop(1, 0, 4, 3);
  // Stands in column 0, at the edge of the map, which lets it escape instead of running on.
  Troop* fleeing = owned_troop(2, 0, 2, 0);
  owned_troop(3, 1, 2, 6);
  referee.CountForces();
  ASSERT_EQ(kill_figure(3, 11, -1), 1);
  EXPECT_EQ(referee.data.killedCount[2][0], 1);
  EXPECT_EQ(referee.data.lostCount[2][0], 0);

  fleeing->state = B_FLUCHT_2;
  fleeing->targetTroop = 3;
  fleeing->morale = 200;  // it will not rally
  ASSERT_EQ(rally_or_leave_map(2, true, 0), -1) << "at the map's edge the troop escapes";
  // Flight is booked per figure, so the troop of two gives 2.
  EXPECT_EQ(referee.data.fledCount[2][0], 2);
  EXPECT_EQ(referee.data.lostCount[2][0], 0);
  EXPECT_EQ(victim->figureCount, 3);
}

TEST_F(RefereeForces, AJoiningTroopRaisesStrengthAndClearsItsFigureMarks) {
  add_players(2);
  owned_troop(1, 0, 2, 1);
  referee.CountForces();
  referee.CountLoss(-1, 1, 11);
  owned_troop(7, 0, 2, 2);
  // A mark left over from an earlier figure 71. If it stayed set, the new figure's loss would be
  // taken for one already booked.
  referee.figureCounted[71] = 1;
  referee.AddTroop(7);
  const RefereeData& d = referee.data;
  EXPECT_EQ(referee.figureCounted[71], 0);
  // The loss left 10 of 20. The new troop adds 20 to both numbers, giving 30 of 40, or 75 percent.
  EXPECT_EQ(d.strengthTotal[0], 40);
  EXPECT_EQ(d.strengthLeft[0], 30);
  EXPECT_EQ(d.remainingPercent[0], 75);
  EXPECT_EQ(d.troopCount[0], 2);
  EXPECT_EQ(d.presentCount[2][0], 1) << "no statistics for a joining troop";
}

TEST_F(RefereeForces, AreaCountsGoToTheRecordOfTheTroopsPlayerOnly) {
  add_players(2);
  owned_troop(1, 1, 2);
  owned_troop(2, kNoOwner, 1);
  referee.AddAreaCount(1, 0, 2);
  referee.AddAreaCount(1, 12, 1);
  // A counter may go below zero: 1 - 3 = -2 is kept as it is.
  referee.AddAreaCount(1, 12, -3);
  EXPECT_EQ(referee.data.areaCount[1][0], 2);
  EXPECT_EQ(referee.data.areaCount[1][12], -2);
  // A counter outside the record, a troop without a player and an empty slot change nothing.
  referee.AddAreaCount(1, 13, 5);
  referee.AddAreaCount(1, -1, 5);
  referee.AddAreaCount(2, 0, 5);
  referee.AddAreaCount(7, 0, 5);
  // Goes through every counter of every player, so a stray write into another record would show
  // too.
  for (int p = 0; p < kRefereePlayers; ++p) {
    for (int c = 0; c < kAreaCounters; ++c) {
      const int expected = p == 1 && c == 0 ? 2 : p == 1 && c == 12 ? -2 : 0;
      EXPECT_EQ(referee.data.areaCount[p][c], expected) << p << " " << c;
    }
  }
}
