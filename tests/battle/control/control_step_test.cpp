/*
 * Checks what control_troop_step does with one troop in special situations: a reinforcement that
 * is due, a summoned troop whose summoner died, and a troop with a script. Each test prepares the
 * troop tables and the clock, calls the step for one slot and reads the result from the troop, its
 * figures or the recorded moves.
 */
#include <gtest/gtest.h>

#include "battle/control/control_step.h"
#include "battle/control/realm_hostility.h"
#include "battle/control/world_clock.h"
#include "order_fixture.h"

namespace {

class ControlStep : public OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    make_object_map(20, 20);
  }
};

}  // namespace

TEST_F(ControlStep, AReinforcementIsPlacedOnceTheClockShowsItsTime) {
  Troop* r = make_troop(30, 2, {{0, 0}}, 500);
  // Bit 0x80 marks a troop that still waits to appear; the step clears it when it places the
  // figures. The time is written as hour * 100 + minute, so 10:29 reads 1029 and is one minute
  // early for 1030.
  r->mapFlags = 0x80;
  r->timeTestStart = 1030;
  r->reserved393[0] = 11;  // appears on (11, 12)
  r->reserved393[2] = 12;
  worldClock.SetTimeOfDay(10, 29);
  control_troop_step(30);
  EXPECT_EQ(r->mapFlags & 0x80, 0x80);
  EXPECT_EQ(figures[500]->col, 0);

  worldClock.SetTimeOfDay(10, 30);
  ASSERT_EQ(worldClock.GetHour() * 100 + worldClock.GetMinute(), 1030);
  control_troop_step(30);
  EXPECT_EQ(r->mapFlags & 0x80, 0);
  EXPECT_EQ(figures[500]->col, 11);
  EXPECT_EQ(figures[500]->row, 12);
}

TEST_F(ControlStep, ASummonWhoseSummonerDiedTurnsAgainstEverybodyAndAttacksTheNearestTroop) {
  Troop* caster = make_troop(1, 3, {{2, 2}}, 40);
  Troop* ghost = make_troop(2, 3, {{5, 5}}, 41);
  make_troop(3, 3, {{6, 5}}, 42);
  make_troop(4, 3, {{15, 15}}, 43);
  ghost->troopClass = 150;
  ghost->summoner = 1;
  control_troop_step(2);
  EXPECT_EQ(ghost->side, 3) << "its summoner lives";

  // A troop without figures counts as dead. The summon then changes to side 13, which is hostile
  // even to itself, so troop 3, a former ally one column away, is chosen before troop 4 at (15,
  // 15).
  caster->figureCount = 0;
  control_troop_step(2);
  EXPECT_EQ(ghost->side, 13);
  EXPECT_EQ(realmHostility[13][13], 1);
  EXPECT_EQ(ghost->targetTroop, 3) << "the nearest other troop";
}

TEST_F(ControlStep, AnIdleTroopRunsItsScriptUnlessItBelongsToAnotherMachine) {
  struct Case {
    const char* name;
    bool network;
    int controller;
    bool runs;
  };
  // The controller matters only in a network game: number 7 runs its script in single play, while
  // number 5 is left to its own machine.
  const Case cases[] = {
      {"single play", false, 7, true}, {"own troop", true, 1, true}, {"peer's troop", true, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mlog.moves.clear();
    // This counter outlives a step, so it is cleared to keep the moves of one case from affecting
    // the next.
    scriptMovesThisPass = 0;
    log.network = c.network;
    Troop* t = scripted_troop(5, Asm().op(OP_GOTO, {9, 9}));
    t->controller = static_cast<uint8_t>(c.controller);
    t->aiStance = 150;  // reacts to enemies instead of asking the AI
    control_troop_step(5);
    EXPECT_EQ(mlog.moves.size(), c.runs ? 1u : 0u);
  }
}

TEST_F(ControlStep, ABusyTroopRunsItsScriptOnlyWhileHoldingWaitingOrTiming) {
  struct Case {
    int state;
    bool timing;
    bool runs;
  };
  const Case cases[] = {
      {B_HALTEN, false, true}, {B_WARTEN, false, true}, {B_BEWEGEN, true, true}, {B_BEWEGEN, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // The script's only effect is to set aiStance to 151, so a stance still at 0 proves that it
    // did not run.
    Troop* t = scripted_troop(5, Asm().op(17, {151}));
    t->aiStance = 0;
    t->state = static_cast<uint8_t>(c.state);
    t->timeTestPending = c.timing ? 1 : 0;
    t->timeTestStart = c.timing ? 5 : 0;
    control_troop_step(5);
    EXPECT_EQ(t->aiStance, c.runs ? 151 : 0);
  }
}
