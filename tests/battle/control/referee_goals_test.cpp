/*
 * Drives the referee's goal bookkeeping through AddGoal and HandleEvent and checks the bits and
 * operands they leave in the referee's data. A test sets up players and troops with the fixture,
 * adds goals, sets the clock or counts it needs, and then hands in an event with a troop slot (or
 * -1) and a value whose meaning depends on the event. Goals are addressed by player and by the
 * order in which they were added, so met(0, 1) asks about player 0's second AddGoal call. The area
 * tests call CountForces between adding the goals and the first event, so that the events start
 * from counted troops.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/message_ticker.h"
#include "referee_fixture.h"

using Referee = RefereeTest;

TEST_F(Referee, AddingGoalsFillsSlotsInOrderAndRefusesANinth) {
  // Nine adds meet eight slots: subjects 40 to 47 land in slots 0 to 7, which sets the low eight
  // bits of the mask. The ninth, 48, has to be dropped, since there is no slot left for it.
  for (int j = 0; j < 9; ++j) referee.AddGoal(2, 0, G_FIND_ITEM, 40 + j);
  RefereeData& d = referee.data;
  EXPECT_EQ(d.goalCount[2], 8);
  EXPECT_EQ(d.goalMask[2], 0x00ff);
  EXPECT_EQ(d.P_Ziele[2][7].subject, 47);
  EXPECT_EQ(d.P_Ziele[3][0].kind, 0) << "nothing written past player 2's slots";
  EXPECT_EQ(d.secondaryMask[2], 0);
  EXPECT_TRUE(itemGoalsOn);
}

TEST_F(Referee, AddingGoalsPresetsKindsStoresOperandsAndRaisesTheirFlags) {
  referee.Reset();
  // Cleared by hand so that the check at the end can pass only if one of the AddGoal calls below
  // raises it.
  lossEventsOn = 0;
  referee.AddGoal(0, 0, G_TIME_LIMIT, 5);
  referee.AddGoal(0, 0, G_CARRY_ITEM, 8, 0x10);
  referee.AddGoal(0, 0, G_TUT_DOOR, 2, 7, 9);
  referee.AddGoal(0, 1, G_PROTECT_OBJECT, 3, 4);
  referee.AddGoal(0, 1, G_TIME_LIMIT, 5);
  referee.AddGoal(1, 0, G_ENTER_AREA, 3, 20);
  const RefereeData& d = referee.data;
  EXPECT_EQ(d.doneMask[0], 0x0001) << "only the time limit starts met";
  // The secondary time limit sits in slot 1 and would make this 0x0003 if it were preset as met
  // the way the primary one is.
  EXPECT_EQ(d.secondaryDoneMask[0], 0x0001) << "of secondary goals only the protected object";
  EXPECT_EQ(d.P_Ziele[0][1].param1, 0x10);
  EXPECT_EQ(d.P_Ziele[0][1].param2, 0xffff) << "no carrier yet";
  EXPECT_EQ(d.P_Ziele[0][2].param2, 7);
  EXPECT_EQ(d.P_Ziele[0][2].param3, 9);
  EXPECT_EQ(d.secondaryGoals[0][0].param1, 4);
  EXPECT_EQ(d.P_Ziele[1][0].param1, 20);
  // The carry goal hands over its area as a ready bit mask, 0x10. The enter-area goal names area
  // number 3, which becomes bit 1 << (3 - 1) = 0x04.
  EXPECT_EQ(d.goalAreaBits[0], 0x10);
  EXPECT_EQ(d.goalAreaBits[1], 0x04);
  EXPECT_TRUE(timeGoalsOn && carryGoalsOn && tutorialGoals && objectGoalsOn && areaGoalsOn && lossEventsOn);
}

TEST_F(Referee, ATimeLimitStopsCountingAsMetAtTheFirstClockEventAfterItsMinutes) {
  add_players(2);
  referee.AddGoal(0, 0, G_TIME_LIMIT, 2);
  // Elapsed time is the counter minus this start: 130 - 10 = 120 seconds equals the two minutes
  // and still counts as met, while 131 gives 121 and exceeds them.
  referee.data.startSeconds = 10;
  gameClock.SetCounters(130, 0, 0, 0);
  referee.HandleEvent(RE_CLOCK, -1, 0);
  EXPECT_TRUE(met(0, 0)) << "exactly two minutes";
  gameClock.SetCounters(131, 0, 0, 0);
  referee.HandleEvent(RE_CLOCK, -1, 0);
  EXPECT_FALSE(met(0, 0));
}

TEST_F(Referee, EnteringAnAreaMeetsAStayGoalAtOnceOrAfterItsSeconds) {
  add_players(2);
  area_column(1, 2);
  owned_troop(3, 0, 2, 1);
  referee.AddGoal(0, 0, G_ENTER_AREA, 2, 0);
  referee.AddGoal(0, 0, G_ENTER_AREA, 2, 5);
  referee.SetInfoText(0, 0, 1, "Gebiet erreicht");
  referee.CountForces();
  // The stay is counted from the entry event, so the clock must stand at 100 before it. The goal
  // with 5 seconds then needs more than 105.
  gameClock.SetCounters(100, 0, 0, 0);

  // Area n is bit n - 1 in the event's value, so 1 << 1 reports area 2. One event serves both
  // goals, which differ only in the stay they ask for.
  referee.HandleEvent(RE_AREA_CHANGE, 3, 1 << 1);
  EXPECT_TRUE(met(0, 0)) << "no stay needed";
  EXPECT_FALSE(met(0, 1));
  bool shown = false;
  // The ticker picks the line itself, so all lines are searched; a line without text comes back
  // null and must not reach strcmp.
  for (int i = 0; i < CMessageTicker::MAX_LINES; ++i) {
    const char* line = messageTicker.GetLine(i);
    if (line && std::strcmp(line, "Gebiet erreicht") == 0) shown = true;
  }
  EXPECT_TRUE(shown);

  gameClock.SetCounters(105, 0, 0, 0);
  referee.HandleEvent(RE_CLOCK, -1, 0);
  EXPECT_FALSE(met(0, 1)) << "five seconds are not more than five";
  gameClock.SetCounters(106, 0, 0, 0);
  referee.HandleEvent(RE_CLOCK, -1, 0);
  EXPECT_TRUE(met(0, 1));
}

TEST_F(Referee, AreaEventsMatchOnlyTheOwnersTroopsAndTheAreaNumber) {
  add_players(2);
  area_column(2, 4);
  owned_troop(1, 0, 1, 0);
  owned_troop(2, 1, 1, 2);
  referee.AddGoal(0, 0, G_REACH_AREA, 4);
  referee.AddGoal(0, 0, G_TROOP_REACH_AREA, 1, 4);
  referee.CountForces();
  // The area is right, bit 3 for area 4, but troop 2 belongs to player 1, so neither of player 0's
  // goals may react.
  referee.HandleEvent(RE_AREA_CHANGE, 2, 1 << 3);
  EXPECT_FALSE(met(0, 0)) << "another player's troop";
  referee.HandleEvent(RE_AREA_CHANGE, 1, 1 << 2);
  EXPECT_FALSE(met(0, 0)) << "another area";
  // Bits 3 and 6 name areas 4 and 7. Only the lowest counts, so both goals for area 4 are met;
  // reading the highest bit would miss them.
  referee.HandleEvent(RE_AREA_CHANGE, 1, 1 << 3 | 1 << 6);
  EXPECT_TRUE(met(0, 0)) << "the lowest area bit names the area";
  EXPECT_TRUE(met(0, 1));
}

TEST_F(Referee, AnItemEventMeetsTheFindGoalOfAnyPlayerAndItemZeroIsIgnored) {
  add_players(2);
  owned_troop(1, 0, 1);
  referee.AddGoal(1, 0, G_FIND_ITEM, 7);
  referee.AddGoal(1, 0, G_FIND_ITEM, 0);
  // Slot 1 holds a goal for item 0, so this event would match it if zero were compared like any
  // other item.
  referee.HandleEvent(RE_ITEM, 1, 0);
  EXPECT_EQ(referee.data.doneMask[1], 0);
  referee.HandleEvent(RE_ITEM, 1, 7);
  EXPECT_TRUE(met(1, 0)) << "player 0's troop found player 1's item";
  EXPECT_FALSE(met(1, 1));
}

TEST_F(Referee, ExplosionsInTheAreaMeetAllGoalsOfThePowderGoalsOwner) {
  add_players(2);
  // The first operand is a mask of area bits and the second the number of explosions needed there.
  referee.AddGoal(1, 0, G_POWDER_BLAST, 1 << 2, 2);
  referee.AddGoal(1, 0, G_FIND_ITEM, 9);
  referee.HandleEvent(RE_EXPLOSION, -1, 0x6000 | 1 << 3);
  referee.HandleEvent(RE_EXPLOSION, -1, 0x6000 | 1 << 2);
  EXPECT_EQ(referee.data.doneMask[1], 0) << "one explosion in the area, one elsewhere";
  referee.HandleEvent(RE_EXPLOSION, -1, 0x6000 | 1 << 2);
  // The blast sets all eight bits though only two slots hold goals; the item goal becomes met
  // without any item event.
  EXPECT_EQ(referee.data.doneMask[1], 0x00ff);
}

TEST_F(Referee, BeatenOpponentsMeetEveryGoalAtALossUnlessKillAllIsOff) {
  for (const bool off : {false, true}) {
    SCOPED_TRACE(off);
    referee.Reset();
    playerTable.Clear();
    add_players(2);
    killAllOff = off;
    referee.AddGoal(0, 0, G_FIND_ITEM, 9);
    // The force figures are written directly instead of being counted, so the opponent is beaten
    // at 1 percent although two troops are still listed.
    referee.data.remainingPercent[0] = 100;
    referee.data.troopCount[0] = 3;
    referee.data.remainingPercent[1] = 1;
    referee.data.troopCount[1] = 2;
    referee.HandleEvent(RE_LOSS, -1, -1);
    EXPECT_EQ(referee.data.doneMask[0], off ? 0 : 0x00ff);
    uint8_t won = 0;
    EXPECT_EQ(referee.Evaluate(&won, nullptr, nullptr, nullptr), !off);
    EXPECT_EQ(won, off ? 0 : 1);
  }
}

TEST_F(Referee, AProtectedTroopFailsItsGoalAtItsFirstLoss) {
  add_players(2);
  owned_troop(4, 0, 3);
  owned_troop(5, 0, 3);
  referee.AddGoal(0, 0, G_TROOP_MUST_LIVE, 4);
  referee.CountForces();
  // Both troops have the same owner. Only the loss of the troop named as the goal's subject may
  // break the goal.
  referee.HandleEvent(RE_LOSS, 5, -1);
  EXPECT_TRUE(met(0, 0));
  referee.HandleEvent(RE_LOSS, 4, -1);
  EXPECT_FALSE(met(0, 0));
  EXPECT_EQ(referee.data.failed[0], 1);
}

TEST_F(Referee, TroopsReachingTheGatheringAreaLeaveTheFieldUntilAllAreThere) {
  add_players(2);
  area_column(3, 5);
  owned_troop(1, 0, 2, 3);
  owned_troop(2, 0, 2, 0);
  owned_troop(6, 1, 1, 7);
  referee.AddGoal(0, 0, G_ALL_REACH_AREA, 5);
  referee.CountForces();
  EXPECT_EQ(referee.data.areaCount[0][5], 1) << "troops, not figures";

  // Area 5 is bit 4. Troop 1 is taken off the field on arrival, but the goal stays open while
  // troop 2 is outside.
  referee.HandleEvent(RE_AREA_CHANGE, 1, 1 << 4);
  EXPECT_TRUE(troops[1]->mapFlags & kTroopWithdrawn);
  EXPECT_EQ(cells[3].figureSlots[0], 0) << "its figures left their cell";
  EXPECT_FALSE(met(0, 0)) << "troop 2 is still out";

  // No movement runs here, so the arrival of troop 2 is entered by hand in both its figure's area
  // mask and the area count. The clock event alone then has to notice it.
  figureMotions[troops[2]->figureList[0]]->areaMask = 1 << 4;
  referee.data.areaCount[0][5] += 1;
  referee.HandleEvent(RE_CLOCK, -1, 0);
  EXPECT_TRUE(troops[2]->mapFlags & kTroopWithdrawn);
  EXPECT_TRUE(met(0, 0));
}

TEST_F(Referee, GoalProgressShowsTimeGoalsAsSevenSteps) {
  add_players(1);
  referee.AddGoal(0, 0, G_TIME_LIMIT, 1);
  referee.AddGoal(0, 0, G_FIND_ITEM, 3);
  referee.AddGoal(0, 0, G_MIN_TIME, 2);
  referee.data.startSeconds = 0;
  gameClock.SetCounters(30, 0, 0, 0);
  GoalProgressItem items[kGoalSlots];
  ASSERT_TRUE(referee.ListGoalProgress(0, items));
  EXPECT_EQ(items[0].active, 1);
  EXPECT_EQ(items[0].total, 60);
  // Elapsed time is scaled to seven steps and rounded down: 30 * 7 / 60 = 3.5 gives 3 here, and 30
  // * 7 / 120 = 1.75 gives 1 for the two-minute goal in slot 2.
  EXPECT_EQ(items[0].step, 3);
  EXPECT_EQ(items[1].active, 0);
  EXPECT_EQ(items[2].step, 1);
  EXPECT_FALSE(referee.ListGoalProgress(1, items)) << "no such player";
}

TEST_F(Referee, ACarryGoalFollowsItsCarrierInAndOutOfTheArea) {
  add_players(2);
  Troop* carrier = owned_troop(1, 0, 1);
  Troop* other = owned_troop(2, 0, 1);
  carrier->items[2] = 0x80 | 9;  // used up: the low seven bits still name the item
  other->items[0] = 9;
  referee.AddGoal(0, 0, G_CARRY_ITEM, 9, 1 << 3);
  // An exact copy of the first goal, so an event that met every matching goal at once would show
  // 0x3 instead of 0x1.
  referee.AddGoal(0, 0, G_CARRY_ITEM, 9, 1 << 3);
  RefereeGoal* goals = referee.data.P_Ziele[0];

  referee.HandleEvent(RE_CARRIER_MOVED, 1, 1 << 3 | 1 << 4);
  EXPECT_EQ(referee.data.doneMask[0], 0) << "the area bits must be equal";
  referee.HandleEvent(RE_CARRIER_MOVED, 1, 1 << 3);
  EXPECT_EQ(referee.data.doneMask[0], 0x1) << "one goal per event";
  EXPECT_EQ(goals[0].param2, 1);
  // Troop 2 carries item 9 as well, but param2 of the met goal names troop 1 as its carrier, and
  // only that troop's leaving can undo it.
  referee.HandleEvent(RE_CARRIER_MOVED, 2, 1 << 4);
  EXPECT_TRUE(met(0, 0)) << "another troop leaving does not take the goal";
  referee.HandleEvent(RE_CARRIER_MOVED, 1, 0);
  EXPECT_FALSE(met(0, 0));
  EXPECT_EQ(goals[0].param2, 0xffff);
}
