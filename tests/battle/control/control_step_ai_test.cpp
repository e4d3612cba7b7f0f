// The control step's hand-over to the AI and the script instructions that look for enemies, in a
// battle that both sides see everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai_fixture.h"
#include "battle/control/control_step.h"
#include "battle/control/microcode_run.h"
#include "battle/troops/troop_tick.h"

namespace {

// Lets a test hand a troop raw script bytes, in the layout the script runner reads.
class ControlStepAi : public AiTest {
 protected:
  // Gives troop `slot` an active script of these bytes.
  void give_code(int slot, std::vector<uint8_t> code) {
    // The code must fit into these 64 bytes, as the copy does not check. eventCodeSize packs the
    // capacity into the upper 16 bits and the used length into the lower ones, so one byte of code
    // gives 0x400001.
    const int capacity = 64;
    auto* buffer = static_cast<uint8_t*>(plat::heap_alloc(levelHeap, capacity, true));
    std::copy(code.begin(), code.end(), buffer);
    troops[slot]->eventCode.set(buffer);
    troops[slot]->eventCodeSize = (capacity << 16) | static_cast<int>(code.size());
    troops[slot]->hasEventCode = 1;
  }
  // Reads the lower half only. An instruction that is removed after it ran would shorten this
  // length, so an unchanged 1 means that it stayed.
  int used_length(int slot) const { return troops[slot]->eventCodeSize & 0xffff; }
};

}  // namespace

TEST_F(ControlStepAi, IdleComputerTroopsGetTheirDecisionAndOtherControllersNone) {
  struct Case {
    const char* name;
    int controller;
    bool decides;
  };
  const Case cases[] = {{"computer 2", 2, true}, {"computer 4", 4, false}, {"local player", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.decisions.clear();
    Troop* t = own(5, 10, 10, 50);
    t->controller = static_cast<uint8_t>(c.controller);
    control_troop_step(5);
    EXPECT_EQ(log.decisions.size(), c.decides ? 1u : 0u);
  }
}

TEST_F(ControlStepAi, AComputerMonsterThatAttacksKeepsAttackingTheNearestHostileTroop) {
  struct Case {
    int unitKind, stateAfter;
    bool keeps;
  };
  const Case cases[] = {{24, B_ATTACK, true}, {175, B_KAMPF, true}, {20, B_ATTACK, false}, {125, B_BEWEGEN, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unitKind);
    // The lambda captures nothing and can reach only a static variable. It is assigned separately
    // on each round because a static initialiser would run just once.
    static int stateAfter;
    stateAfter = c.stateAfter;
    controlHooks.decideTroopAction = [](CAiModule*, int t) {
      troops[t]->state = static_cast<uint8_t>(stateAfter);
      return stateAfter;
    };
    Troop* t = own(5, 10, 10, 50);
    t->unitKind = static_cast<uint8_t>(c.unitKind);
    // Cleared first, so that bit 0x40 can come only from this step. It must appear for kinds 24
    // and 175, but not for kind 20, although that one attacks too.
    t->reserved393[4] = 0;
    control_troop_step(5);
    EXPECT_EQ((t->reserved393[4] & 0x40) != 0, c.keeps);
  }
}

TEST_F(ControlStepAi, TheNearTestSendsTheTroopAtTheEnemysCentreFacingItsFront) {
  own(5, 10, 10, 50);
  Troop* e = enemy(9, 14, 10, 90);
  e->facing = 4;
  give_code(5, {10});                                                       // TEST:GEGNER_IM_NAHBEREICH
  // As each run scans a single ray, the enemy may be found only after several runs; the loop ends
  // with the first order, and twelve runs are the limit.
  for (int run = 0; run < 12 && moves.empty(); ++run) run_microcode(5, 1);  // one scan ray a run
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].col, 14);
  // The enemy faces 4, and the opposite of the six directions is three steps away, which is 1, so
  // the troops end up face to face.
  EXPECT_EQ(moves[0].facing, 1);
  EXPECT_EQ(moves[0].state, B_ATTACK);
  EXPECT_EQ(troops[5]->targetTroop, 9);
  EXPECT_EQ(used_length(5), 1) << "the test stays";
}

TEST_F(ControlStepAi, TheFarTestTurnsShootersToShootAndMagesToCast) {
  Troop* archers = shooter(5, 10, 10, 50, 10);
  // Facing and animation start with values that the test instruction has to replace, so the 2 and
  // the 0 expected below cannot be leftovers.
  figures[50]->facing = 8;
  figures[50]->animKind = 3;
  Troop* mage = caster(6, 10, 14, 60);
  enemy(9, 20, 12, 90);
  give_code(5, {11});
  give_code(6, {11});
  run_microcode(5, 1);
  EXPECT_EQ(archers->state, B_FERNKAMP);
  EXPECT_EQ(archers->targetTroop, 9);
  EXPECT_EQ(figures[50]->facing, 2);
  EXPECT_LE(figures[50]->reload, 3);
  EXPECT_EQ(figures[50]->animKind, 0);
  run_microcode(6, 1);
  EXPECT_EQ(mage->state, B_MAGIE);
  EXPECT_EQ(mage->targetTroop, 9);
  EXPECT_EQ(used_length(5), 1) << "the test stays for the next run";
}
