/*
 * Runs short mission programs, assembled instruction by instruction with Asm, and checks what they
 * leave in the shared battle state: the world clock, the referee's goals and rules, realm
 * hostility, AI modes, the duel word and the play area. The table tests loop over cases: reset the
 * state under test, run the program, then check it. That state outlives a program, so without the
 * reset a case could pass or fail on what its predecessor left. Scripts number players from 1
 * while the arrays start at 0, so script player 2 is looked up at index 1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "base/play_area.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/mission_opcodes.h"
#include "battle/control/player_table.h"
#include "battle/control/realm_hostility.h"
#include "battle/control/world_clock.h"
#include "microcode_fixture.h"

namespace {

constexpr uint8_t OP_SIEG_PRIMAER = OP_SIEG_START_PRIMAER;
constexpr uint8_t OP_SIEG_SEKUNDAER = OP_SIEG_START_SEKUNDAER;

class MissionProgram : public MicrocodeTest {
 protected:
  void SetUp() override {
    MicrocodeTest::SetUp();
    make_map(30, 30);
    // The area starts as the whole 30 by 30 map, so a bound that an instruction refuses shows up
    // later as an unchanged 0 or 30.
    playArea[PA_FIRST_COL] = 0, playArea[PA_FIRST_ROW] = 0;
    playArea[PA_LAST_COL] = 30, playArea[PA_LAST_ROW] = 30;
  }
  const RefereeData& goals() const { return referee.data; }
};

struct Case {
  const char* name;
  Asm program;
  // Called after the program has run. An ASSERT inside it leaves only this function, so the loop
  // still goes on to the next case.
  std::function<void(const MicrocodeLog&)> check;
};

}  // namespace

TEST_F(MissionProgram, WeatherTimeWindAndFogGoToTheWorldClock) {
  // ZEIT reads its number as decimal hours and minutes, and the clock keeps 256 units an hour:
  // 1030 gives 10 * 256 + 30 * 256 / 60 = 2560 + 128 = 2688.
  const Case cases[] = {
      {"WETTER 0,1,100 queues heavy rain and leaves the weather", Asm().op(OP_WETTER, {0, 1, 100}),
       [](const MicrocodeLog&) {
         // With a time of 100 the change only waits in the queue, so neither precipitation flag
         // may be set yet.
         EXPECT_EQ(worldClock.weatherFlags & (WF_RAIN | WF_SNOW), 0u);
         // Must hold before queue[0] is read, since an empty queue has no valid first entry.
         ASSERT_EQ(worldClock.queueCount, 1);
         EXPECT_EQ(worldClock.queue[0].kind, CHANGE_RAIN);
         EXPECT_EQ(worldClock.queue[0].time, 100);
         EXPECT_EQ(worldClock.queue[0].mode, 1);
         EXPECT_EQ(worldClock.queue[0].value, 1500);
       }},
      {"WETTER 1 then 3 starts rain, then stops it at once", Asm().op(OP_WETTER, {1, 0, 0}).op(OP_WETTER, {3, 0, 0}),
       [](const MicrocodeLog&) {
         // Both instructions run in one program, so the second has to undo the flag and the target
         // that the first one set.
         EXPECT_EQ(worldClock.weatherFlags & WF_RAIN, 0u);
         EXPECT_EQ(worldClock.precipTarget, 0);
       }},
      {"WETTER 6 snows towards 600", Asm().op(OP_WETTER, {6, 0, 0}),
       [](const MicrocodeLog&) {
         EXPECT_NE(worldClock.weatherFlags & WF_SNOW, 0u);
         EXPECT_EQ(worldClock.precipTarget, 600);
       }},
      {"WETTER 9 is no kind", Asm().op(OP_WETTER, {9, 0, 100}),
       [](const MicrocodeLog&) { EXPECT_EQ(worldClock.queueCount, 0); }},
      {"NEBEL 7 is the thickest fog", Asm().op(OP_NEBEL, {7, 0}),
       [](const MicrocodeLog&) { EXPECT_EQ(worldClock.fogDensity, 150); }},
      {"NEBEL 1", Asm().op(OP_NEBEL, {1, 0}), [](const MicrocodeLog&) { EXPECT_EQ(worldClock.fogDensity, 50); }},
      {"ZEIT 1030", Asm().op(OP_ZEIT, {1030}), [](const MicrocodeLog&) { EXPECT_EQ(worldClock.timeOfDay, 2688); }},
      {"WIND 90,2 without gusts", Asm().op(OP_WIND, {90, 2, 0}),
       [](const MicrocodeLog&) {
         EXPECT_EQ(worldClock.wind.direction, 90);
         EXPECT_EQ(worldClock.wind.targetSpeed, 50);
         EXPECT_EQ(worldClock.wind.variability, 0);
         EXPECT_EQ(worldClock.windMode, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the queue as well as the weather; the case for kind 9 expects a count of 0 and would
    // otherwise see the rain queued by the first case.
    reset_world_clock();
    run_mission(c.program);
    c.check(mlog);
  }
}

// Goals reach a player in two ways. TÖTE_EINHEIT, DING_RETTEN and ZERSTÖRE_OBJEKT go to the player
// and the primary or secondary list chosen by the last SIEG_START_ instruction, while ZEIT_LIMIT
// and the PARTEI goals carry the player as their first argument.
TEST_F(MissionProgram, GoalsGoToTheGoalPlayerAndSectionOrToThePlayerTheyName) {
  const Case cases[] = {
      {"SIEG_START_SEKUND\304R 1 then T\326TE_EINHEIT 7", Asm().op(OP_SIEG_SEKUNDAER, {1, 0}).op(OP_TOETE_EINHEIT, {7}),
       [this](const MicrocodeLog&) {
         // The primary count is checked too, because a goal filed in the wrong list would still be
         // counted somewhere.
         EXPECT_EQ(goals().secondaryCount[0], 1);
         EXPECT_EQ(goals().secondaryGoals[0][0].kind, G_KILL_TROOP);
         EXPECT_EQ(goals().secondaryGoals[0][0].subject, 7);
         EXPECT_EQ(goals().goalCount[0], 0);
       }},
      {"ZEIT_LIMIT 1,30 is a primary goal of script player 1", Asm().op(OP_ZEIT_LIMIT, {1, 30}).op(OP_LEVELKI, {1, 4}),
       [this](const MicrocodeLog&) {
         EXPECT_EQ(goals().P_Ziele[0][0].kind, G_TIME_LIMIT);
         EXPECT_EQ(goals().P_Ziele[0][0].subject, 30);
         // LEVELKI is read correctly only if the step over ZEIT_LIMIT was right: one opcode byte
         // plus two arguments of two bytes. A wrong length would make the reader start in the
         // middle of an instruction.
         EXPECT_EQ(playerTable.aiMode[0], 4) << "the instruction is five bytes long";
       }},
      {"DING_RETTEN item 4 into area 3", Asm().op(OP_SIEG_PRIMAER, {2, 5}).op(OP_DING_RETTEN, {4, 3}),
       [this](const MicrocodeLog&) {
         EXPECT_EQ(goals().P_Ziele[1][0].kind, G_CARRY_ITEM);
         EXPECT_EQ(goals().P_Ziele[1][0].subject, 5);
         EXPECT_EQ(goals().P_Ziele[1][0].param1, 4);
       }},
      {"a pair goal keeps its extra", Asm().op(OP_SIEG_PRIMAER, {1, 0}).op(OP_ZERSTOERE_OBJEKT, {12, 17}),
       [this](const MicrocodeLog&) {
         EXPECT_EQ(goals().P_Ziele[0][0].kind, G_DESTROY_OBJECT);
         EXPECT_EQ(goals().P_Ziele[0][0].subject, 12);
         EXPECT_EQ(goals().P_Ziele[0][0].param1, 17);
       }},
      {"tutorial goals belong to player 0", Asm().op(131, {2, 3, 9}).op(129, {4, 2}),
       [this](const MicrocodeLog&) {
         // No SIEG_START_ comes first, yet both goals are kept, in program order, in the list at
         // index 0.
         EXPECT_EQ(goals().P_Ziele[0][0].kind, G_TUT_DOOR);
         EXPECT_EQ(goals().P_Ziele[0][0].subject, 9);
         EXPECT_EQ(goals().P_Ziele[0][0].param2, 2);
         EXPECT_EQ(goals().P_Ziele[0][0].param3, 3);
         EXPECT_EQ(goals().P_Ziele[0][1].kind, G_TUT_AREA_MAGIC);
         EXPECT_EQ(goals().P_Ziele[0][1].subject, 2);
         EXPECT_EQ(goals().P_Ziele[0][1].param1, 4);
       }},
      {"T\326TE_PARTEI and BESCH\334TZE_PARTEI name both players", Asm().op(115, {2, 3}).op(138, {1, 4, 60}),
       [this](const MicrocodeLog&) {
         // Player numbers are stored one lower than in the script: 115 with 2,3 is filed at index
         // 1 with subject 1 and param1 2. The 60 of instruction 138 is no player and stays as it
         // is.
         EXPECT_EQ(goals().P_Ziele[1][0].kind, G_KILL_PLAYER);
         EXPECT_EQ(goals().P_Ziele[1][0].subject, 1);
         EXPECT_EQ(goals().P_Ziele[1][0].param1, 2);
         EXPECT_EQ(goals().P_Ziele[0][0].kind, G_PROTECT_PLAYER);
         EXPECT_EQ(goals().P_Ziele[0][0].subject, 3);
         EXPECT_EQ(goals().P_Ziele[0][0].param1, 60);
       }},
      {"a goal before any SIEG_START_ and goals with bad areas are dropped",
       Asm()
           .op(OP_TOETE_EINHEIT, {7})
           .op(OP_SIEG_PRIMAER, {1, 0})
           .op(OP_DING_RETTEN, {4, 0})
           .op(OP_DING_RETTEN, {4, 17})
           .op(118, {1, 40, 5}),
       [this](const MicrocodeLog&) {
         // The first goal has no goal player yet, and areas 0 and 17 are refused even though
         // SIEG_START_ has named one. The counts also show that SIEG_START_ alone adds no goal.
         for (int p = 0; p < 4; ++p) EXPECT_EQ(goals().goalCount[p] + goals().secondaryCount[p], 0) << p;
       }},
      {"T\326TE_ALLE_GEGNER_AUS", Asm().op(OP_TOETE_ALLE_GEGNER_AUS),
       [](const MicrocodeLog&) { EXPECT_EQ(killAllOff, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_referee();
    run_mission(c.program);
    c.check(mlog);
  }
}

// These rules need no SIEG_START_, as the player comes first in each instruction. Both numbers
// drop by one: player 2 with area 3 sets bit 2 in rules[1].
TEST_F(MissionProgram, DeploymentRulesNameTheirPlayer) {
  run_mission(Asm()
                  .op(OP_AUFSTELL_GEBIET, {2, 3})
                  .op(OP_AUFSTELLEN_MAXEINHEITEN, {1, 12})
                  .op(OP_AUFSTELLEN_KEINEREITER, {3})
                  .op(OP_AUFSTELLEN_MAXEINHEITEN, {9, 5}));
  const RefereeData& d = referee.data;
  EXPECT_EQ(d.rules[1].deployAreaMask, 1 << 2);
  EXPECT_EQ(d.rules[0].maxUnits, 12);
  EXPECT_EQ(d.rules[2].maxCavalry, 0);
}

TEST_F(MissionProgram, SidesAlliancesAiModesAndTheDuelAreSetUp) {
  // DUELL puts its second argument in the high half and adds the third: 30 * 65536 + 40. With
  // -32768 twice this is 0x80000000 + 0xffff8000, which keeps 0x7fff8000 in 32 bits.
  const Case cases[] = {
      {"SIEG_START_PRIM\304R records the player's side", Asm().op(OP_SIEG_PRIMAER, {2, 7}),
       [](const MicrocodeLog&) {
         // The side is recorded in both directions, player to side and side to player, and the two
         // entries must agree.
         EXPECT_EQ(playerSide[1], 7);
         EXPECT_EQ(referee.data.sideOwner[7], 1);
       }},
      {"BUENDNIS_ZWISCHEN 1,14 is no alliance", Asm().op(112, {1, 14}).op(112, {-1, 2}),
       [](const MicrocodeLog&) {
         // A hostility of 1 means enemies and 0 means allies. Neither pair is accepted, so the
         // entries next to the refused numbers must still be 1.
         EXPECT_EQ(realmHostility[1][13], 1);
         EXPECT_EQ(realmHostility[2][0], 1);
       }},
      {"BUENDNIS_ZWISCHEN 2,5 allies both ways", Asm().op(112, {2, 5}),
       [](const MicrocodeLog&) {
         EXPECT_EQ(realmHostility[2][5], 0);
         EXPECT_EQ(realmHostility[5][2], 0);
       }},
      {"BUENDNIS_PARTEI 4,1 does nothing, 1,4 allies the players' sides",
       Asm().op(OP_SIEG_PRIMAER, {1, 2}).op(OP_SIEG_PRIMAER, {4, 6}).op(117, {4, 1}),
       [](const MicrocodeLog&) { EXPECT_EQ(realmHostility[6][2], 1); }},
      {"BUENDNIS_PARTEI 1,4", Asm().op(OP_SIEG_PRIMAER, {1, 2}).op(OP_SIEG_PRIMAER, {4, 6}).op(117, {1, 4}),
       [](const MicrocodeLog&) {
         // The players' sides are 2 and 6, and it is these that become allied, not the player
         // numbers 1 and 4. The lower player has to come first; the case above with 4,1 leaves the
         // sides hostile.
         EXPECT_EQ(realmHostility[6][2], 0);
         EXPECT_EQ(realmHostility[2][6], 0);
       }},
      {"LEVELKI sets the AI mode of a player, not of one outside the table",
       Asm().op(OP_LEVELKI, {2, 5}).op(OP_LEVELKI, {9, 5}).op(OP_LEVELKI, {0, 5}),
       [](const MicrocodeLog&) {
         EXPECT_EQ(playerTable.aiMode[1], 5);
         // The numbers 9 and 0 have no entry in the table. Player 1 is the neighbour of 0, so its
         // mode must still be the default.
         EXPECT_EQ(playerTable.aiMode[0], kDefaultAiMode);
       }},
      {"DUELL packs its two chances", Asm().op(110, {3, 30, 40}),
       [](const MicrocodeLog&) { EXPECT_EQ(duelWord, 30u * 65536 + 40); }},
      {"DUELL with the lowest chances wraps like a 32-bit word", Asm().op(110, {1, -32768, -32768}),
       [](const MicrocodeLog&) { EXPECT_EQ(duelWord, 0x7fff8000u); }},
      {"a program without DUELL clears the word", Asm().op(OP_LABEL).raw({1}),
       [](const MicrocodeLog&) { EXPECT_EQ(duelWord, 0u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_realm_hostility();
    reset_referee();
    reset_mission_state();
    // A value other than 0, so that the last case can tell a word cleared by the run from one that
    // nobody touched.
    duelWord = 1;
    run_mission(c.program);
    c.check(mlog);
  }
}

// Each bound is judged on its own, so one instruction may change some of the four and leave the
// rest.
TEST_F(MissionProgram, ScrollBoundsAreTakenOnlyInsideTheMapAndInOrder) {
  struct Bounds {
    int x1, y1, x2, y2;
    int expect[4];
  };
  // In the last row -3 is refused but 12 is still taken as the last column. Both row bounds are
  // 29, inside the map, yet neither is taken: the first must be smaller than the last, not equal
  // to it.
  const Bounds cases[] = {
      {0, 5, 40, 30, {0, 5, 30, 30}},  // 0 is not inside; 40 and 30 are past the last cell
      {4, 6, 20, 25, {4, 6, 20, 25}},
      {20, 25, 4, 6, {0, 0, 30, 30}},  // pairs out of order
      {-3, 29, 12, 29, {0, 0, 12, 30}},
  };
  for (const Bounds& b : cases) {
    SCOPED_TRACE(testing::Message() << b.x1 << "," << b.y1 << "," << b.x2 << "," << b.y2);
    // Put back for each case, since a refused bound keeps whatever the area held before.
    playArea[PA_FIRST_COL] = 0, playArea[PA_FIRST_ROW] = 0;
    playArea[PA_LAST_COL] = 30, playArea[PA_LAST_ROW] = 30;
    run_mission(Asm().op(137, {b.x1, b.y1, b.x2, b.y2}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(playArea[i], b.expect[i]) << i;
  }
}

// The text lies between the instructions, so the reader has to skip exactly its length. LEVELKI
// behind it takes effect only if that worked, and no fault line may have been written on the way.
TEST_F(MissionProgram, AnInfoTextIsStoredAndTheProgramGoesOnBehindItsText) {
  run_mission(Asm()
                  .op(OP_INFO_TEXT, {1, 2, 0, 2, 1})
                  .text("Haltet die Br\374cke")
                  .op(OP_INFO_TEXT_ENDE)
                  .op(OP_LEVELKI, {1, 3}));
  // The comparison is byte by byte, so the umlaut must come through as the single byte 374
  // (octal), without conversion.
  EXPECT_STREQ(referee.infoText[1][2][1], "Haltet die Br\374cke");
  EXPECT_EQ(playerTable.aiMode[0], 3);
  EXPECT_EQ(fault_lines(), 0);
}

TEST_F(MissionProgram, DoorsMissilesBarriersAndVulturesGoToTheirEffects) {
  run_mission(Asm()
                  .op(41, {3, 4})
                  .op(44, {3, 4})
                  .op(46, {5, 6})
                  .op(49, {5, 6})
                  .op(34, {1, 2, 10, 12})
                  .op(95, {8, 9, 3})
                  .op(135, {6}));
  // One entry for each instruction, in program order. The first number tells the kinds of effect
  // apart: the four door instructions share 1 and differ in their last number, 0 to 3.
  const std::vector<std::vector<int>> expected = {
      {1, 3, 4, 0}, {1, 3, 4, 1}, {1, 5, 6, 2}, {1, 5, 6, 3}, {2, -1, 1, 2, 40, 10, 12, 40, 2}, {3, 8, 9, 3}, {4, 6},
  };
  EXPECT_EQ(mlog.effects, expected);
}
