/*
 * Checks how met goals, failures and losses become a decided battle, and what the referee reports
 * once it is decided. Evaluate works out the decision and the winners, while HandleEvent,
 * CountLoss, ForceResult and CheckVictory go on to post the end message and, on a network host,
 * send the state block; the fixture's rlog records that traffic. A decision stays in the data
 * until Reset, so tests that play two outcomes reset in between. The last tests cover the info
 * line, the debug text and the save block.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/message_ticker.h"
#include "referee_fixture.h"

using RefereeVictory = RefereeTest;
using Pair = std::pair<int, int>;

TEST_F(RefereeVictory, LosingEveryTroopInSinglePlayEndsTheBattleForTheHostileComputers) {
  add_players(3);
  // The relation is entered once for each direction, so that both computer players see the other
  // as an ally and can win together.
  playerTable.SetRelation(1, 2, kRelationAllied);
  playerTable.SetRelation(2, 1, kRelationAllied);
  owned_troop(1, 0, 1, 1);
  owned_troop(2, 1, 1, 5);
  owned_troop(3, 2, 1, 6);
  referee.AddGoal(0, 0, G_FIND_ITEM, 3);
  referee.CountForces();
  rlog.campaign = true;
  // Player 0's only figure was counted by CountForces. Emptying the troop before the loss is
  // reported leaves the player with nothing, which decides the battle although the item goal is
  // still open.
  troops[1]->figureCount = 0;
  referee.CountLoss(2, 1, 11);
  EXPECT_EQ(referee.data.decided, 1);
  EXPECT_EQ(referee.data.result[0], 0);
  EXPECT_EQ(referee.data.result[1], 1);
  EXPECT_EQ(referee.data.result[2], 1);
  // The second number of the pair is 1 when the local player has won and 0 when he has lost.
  EXPECT_EQ(end_messages(), (std::vector<Pair>{{1, 0}}));
  EXPECT_EQ(rlog.battleResults, std::vector<bool>{false});
  EXPECT_TRUE(rlog.sentBlocks.empty()) << "no network game";
}

TEST_F(RefereeVictory, MetGoalsWinAndPostTheMessageOnlyInBattleMode) {
  for (const int mode : {GM_BATTLE, GM_DEPLOYMENT}) {
    SCOPED_TRACE(mode);
    referee.Reset();
    playerTable.Clear();
    add_players(2);
    // Both passes are set up in battle mode and the mode changes only just before the event, so a
    // different outcome can come only from how the event is handled.
    gameMode = GM_BATTLE;
    referee.data.remainingPercent[0] = referee.data.remainingPercent[1] = 100;
    referee.data.troopCount[0] = referee.data.troopCount[1] = 1;
    referee.AddGoal(0, 0, G_FIND_ITEM, 5);
    gameMode = mode;
    referee.HandleEvent(RE_ITEM, -1, 5);
    if (mode != GM_BATTLE) {
      EXPECT_EQ(referee.data.decided, 0) << "events count only in battle";
      continue;
    }
    EXPECT_EQ(referee.data.decided, 1);
    EXPECT_EQ(referee.data.result[0], 1);
    EXPECT_EQ(end_messages(), (std::vector<Pair>{{1, 1}}));
  }
}

TEST_F(RefereeVictory, AlliedPlayersWinOnlyTogether) {
  add_players(3);
  playerTable.SetRelation(0, 1, kRelationAllied);
  playerTable.SetRelation(1, 0, kRelationAllied);
  RefereeData& d = referee.data;
  // Each player gets full strength and a troop, so nobody counts as beaten and the goals alone
  // decide.
  for (int p = 0; p < 3; ++p) d.remainingPercent[p] = 100, d.troopCount[p] = 1;
  referee.AddGoal(0, 0, G_FIND_ITEM, 5);
  referee.AddGoal(1, 0, G_FIND_ITEM, 6);
  d.doneMask[0] = 1;
  uint8_t won[4] = {};
  // Player 0 is already marked as a winner, yet the battle goes on, because his ally's goal in
  // doneMask[1] is still open.
  EXPECT_FALSE(referee.Evaluate(&won[0], &won[1], &won[2], &won[3]));
  EXPECT_EQ(won[0], 1);
  d.doneMask[1] = 1;
  EXPECT_TRUE(referee.Evaluate(&won[0], &won[1], &won[2], &won[3]));
  EXPECT_EQ(won[1], 1);
}

TEST_F(RefereeVictory, WithoutGoalsAndWithKillAllOffOnlyFailureEndsTheBattle) {
  add_players(2);
  RefereeData& d = referee.data;
  d.remainingPercent[0] = 100, d.troopCount[0] = 4;
  // Player 1 has nothing left, which would win the battle for player 0 if beating all opponents
  // counted; killAllOff takes that way out.
  d.remainingPercent[1] = 0, d.troopCount[1] = 0;
  killAllOff = 1;
  EXPECT_FALSE(referee.Evaluate(nullptr, nullptr, nullptr, nullptr)) << "an empty goal mask is not all met";
  // A failure ends the battle even without goals, and the win goes to the other side although its
  // own forces stand at zero.
  d.failed[0] = 1;
  uint8_t won[4] = {};
  EXPECT_TRUE(referee.Evaluate(&won[0], &won[1], &won[2], &won[3]));
  EXPECT_EQ(won[1], 1) << "the hostile computer player wins";
}

TEST_F(RefereeVictory, AForcedResultAddsTheLocalPlayerAndReportsIt) {
  // A nonzero argument makes the local player fail and zero makes him win. The player table is
  // still empty here, so the local player has to be added before a result can be stored for him.
  referee.ForceResult(1);
  EXPECT_EQ(playerTable.count, 1);
  EXPECT_EQ(playerTable.players[0].controllerId, kControllerLocal);
  EXPECT_EQ(referee.data.failed[0], 1);
  EXPECT_EQ(end_messages(), (std::vector<Pair>{{1, 0}}));

  referee.Reset();
  referee.ForceResult(0);
  EXPECT_EQ(playerTable.count, 1) << "the existing entry stays";
  EXPECT_EQ(end_messages(), (std::vector<Pair>{{1, 1}}));
  uint8_t won = 0;
  EXPECT_TRUE(referee.Evaluate(&won, nullptr, nullptr, nullptr));
  EXPECT_EQ(won, 1) << "a decided battle keeps its result";
}

TEST_F(RefereeVictory, InANetworkGameOnlyTheHostDecidesAndSendsTheBlockFirst) {
  log.network = true;
  referee.ForceResult(0);
  EXPECT_TRUE(rlog.sentBlocks.empty());
  EXPECT_TRUE(end_messages().empty()) << "a joining machine waits for the host";

  log.host = true;
  // The result forced above was held back on the joining machine. Once this machine is the host, a
  // plain check sends the block and posts the message without the result being forced again.
  referee.CheckVictory();
  ASSERT_EQ(rlog.sentBlocks.size(), 1u);
  ASSERT_EQ(rlog.sentBlocks[0].size(), 1869u);
  // The sent bytes are laid out like RefereeData itself, so offsetof finds a field in them. A
  // change to the struct changes the block that the other machines receive.
  EXPECT_EQ(rlog.sentBlocks[0][offsetof(RefereeData, decided)], 1);
  EXPECT_EQ(end_messages(), (std::vector<Pair>{{1, 1}}));
}

TEST_F(RefereeVictory, InfoTextsAreCutAndTheFirstUnmetGoalIsShown) {
  const std::string longText(300, 'x');
  referee.SetInfoText(0, 0, 0, longText.c_str());
  EXPECT_EQ(std::strlen(referee.infoText[0][0][0]), 254u);
  referee.SetInfoText(0, 1, 0, "Zweites Ziel");
  // Goal 9 lies beyond the eight slots, so this text has no place to go and the call must leave
  // the others alone.
  referee.SetInfoText(0, 9, 0, "nowhere");
  // A time limit starts out met, so ShowInfoText skips goal 0 with its long text and shows the
  // text of goal 1, the first one still open.
  referee.AddGoal(0, 0, G_TIME_LIMIT, 3);
  referee.AddGoal(0, 0, G_FIND_ITEM, 3);
  referee.ShowInfoText(0);
  ASSERT_GE(referee.currentInfoLine, 0);
  EXPECT_STREQ(messageTicker.GetLine(referee.currentInfoLine), "Zweites Ziel");
  referee.ShowInfoText(0);
  int lines = 0;
  for (int i = 0; i < CMessageTicker::MAX_LINES; ++i) lines += messageTicker.GetLine(i) != nullptr;
  EXPECT_EQ(lines, 1) << "the old line goes";
}

TEST_F(RefereeVictory, TheDebugTextListsPlayersAreasAndGoals) {
  add_players(2);
  referee.AddGoal(0, 0, G_DOMINATION, 2);
  // The area count of the goal's subject, area 2, is the 3 that the goal's line is expected to end
  // with.
  referee.data.areaCount[0][2] = 3;
  const std::string text = referee.DumpState();
  EXPECT_NE(text.find("Player0 Win0 W0 Units0"), std::string::npos) << text;
  EXPECT_NE(text.find("Diplomacy 1E "), std::string::npos) << text;
  EXPECT_NE(text.find("domination:Unaccomplished 3\n"), std::string::npos) << text;
}

TEST_F(RefereeVictory, TheSaveBlockRoundTripsAndRestartsTheClocksOfTimeGoals) {
  referee.AddGoal(1, 0, G_ENTER_AREA, 2, 30);
  referee.data.P_Ziele[1][0].param2 = 1;
  // Twelve seconds of the stay are already served. Loading at second 500 must therefore place its
  // start at 500 - 12 = 488, so that the player neither loses nor gains time.
  referee.data.P_Ziele[1][0].param4 = 12;
  referee.data.troopCount[3] = 7;
  referee.SetInfoText(2, 3, 1, "Text");
  referee.figureCounted[4099] = 1;
  killAllOff = 1;
  BlockFile file;
  ASSERT_TRUE(referee.Save(file.get()));
  const std::vector<uint8_t> bytes = file.bytes();
  ASSERT_EQ(bytes.size(), 30632u);
  EXPECT_EQ(std::memcmp(bytes.data(), "SCHIRI", 6), 0);
  EXPECT_EQ(bytes.back(), 1) << "infoTextOn last";

  referee.Reset();
  gameClock.SetCounters(500, 0, 0, 0);
  std::vector<uint8_t> lower = bytes;
  // The tag is matched without regard to case, so a lower-case block must load just the same.
  std::memcpy(lower.data(), "schiri", 6);
  file.assign(lower);
  ASSERT_TRUE(referee.Load(file.get()));
  EXPECT_EQ(referee.data.troopCount[3], 7);
  EXPECT_STREQ(referee.infoText[2][3][1], "Text");
  EXPECT_EQ(referee.figureCounted[4099], 1);
  EXPECT_EQ(killAllOff, 1);
  // The start of the battle is taken from the clock at loading, not from the saved block.
  EXPECT_EQ(referee.data.startSeconds, 500);
  EXPECT_EQ(referee.data.P_Ziele[1][0].param3, 488);
}

TEST_F(RefereeVictory, AMissingOrShortBlockLeavesTheRefereeAsItWas) {
  referee.data.troopCount[0] = 9;
  BlockFile file;
  file.assign({'P', 'L', 'A', 'Y', 'E', 'R', 'D', 'A', 'T', 'A'});
  EXPECT_FALSE(referee.Load(file.get()));
  // The file position goes back to where the block would begin, so a caller can try another reader
  // on the same bytes.
  EXPECT_EQ(std::ftell(file.get()), 0);

  BlockFile saved;
  ASSERT_TRUE(referee.Save(saved.get()));
  std::vector<uint8_t> bytes = saved.bytes();
  // The tag and some of the data survive the cut. The count is changed from 9 to 3 after saving,
  // so a load that copied what it had read before finding the end would bring the 9 back.
  bytes.resize(2000);
  referee.data.troopCount[0] = 3;
  file.assign(bytes);
  EXPECT_FALSE(referee.Load(file.get()));
  EXPECT_EQ(std::ftell(file.get()), 0);
  EXPECT_EQ(referee.data.troopCount[0], 3);
}
