/*
 * Checks which stepper the effect dispatcher picks for a kind and how the effects behave over its
 * passes: timed and animated objects, cell graphics, delayed abilities and the shock wave. Most
 * tests fill effectSlots by hand through live_slot, run passes with a chosen tick count, then look
 * at the slot's kind, the map and the fixture's recordings. A kind that has gone back to
 * kEffectFree marks the end of an effect. The last test leaves the dispatcher aside and lets two
 * threads compete for slots.
 */
#include "battle/control/effect_dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "battle/control/particle_effects.h"
#include "battle/control/vessel.h"
#include "battle/troops/cell_marks.h"
#include "effect_fixture.h"

namespace {

class EffectDispatchTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    make_effect_map(24, 24);
  }

  // A live slot of `kind` with the fields a creator left.
  static EffectSlot& live_slot(int slot, int kind) {
    // Sets the kind alone and keeps the other fields, so a test that reuses a slot has to clear or
    // refill whatever the last run left there.
    effectSlots[slot].kind = kind;
    return effectSlots[slot];
  }

  // The cell `steps` steps from (col, row) in direction `dir`.
  static std::pair<int, int> walk(int col, int row, int dir, int steps) {
    for (int i = 0; i < steps; ++i) hex_step(&col, &row, dir);
    return {col, row};
  }

  static bool alive(int troop) { return troops[troop]->figureCount > 0; }
};

TEST_F(EffectDispatchTest, EveryKindGoesToItsStepper) {
  struct Case {
    int kind;
    EffectStepper stepper;
  } cases[] = {
      {0, EffectStepper::None},
      {1, EffectStepper::Missile},
      {2, EffectStepper::Animation},
      {3, EffectStepper::Missile},
      {4, EffectStepper::Missile},
      {5, EffectStepper::Missile},
      {6, EffectStepper::None},
      {7, EffectStepper::Subsystem},
      {8, EffectStepper::Missile},
      {9, EffectStepper::TimedObject},
      {10, EffectStepper::Shrapnel},
      {11, EffectStepper::DelayedAbility},
      {12, EffectStepper::ShockWave},
      {13, EffectStepper::Subsystem},
      {17, EffectStepper::Subsystem},
      {18, EffectStepper::Missile},
      {19, EffectStepper::Missile},
      {20, EffectStepper::Subsystem},
      {21, EffectStepper::None},
      {34, EffectStepper::Subsystem},
      {35, EffectStepper::Idle},
      {36, EffectStepper::Subsystem},
      {59, EffectStepper::Subsystem},
      {60, EffectStepper::None},
      {99, EffectStepper::None},
      {100, EffectStepper::Subsystem},
      {101, EffectStepper::None},
      {250, EffectStepper::None},
      {251, EffectStepper::AnimatedObject},
      {252, EffectStepper::AnimatedCell},
      {253, EffectStepper::None},
      {-4, EffectStepper::None},
  };
  for (const Case& c : cases) EXPECT_EQ(effect_stepper(c.kind), c.stepper) << "kind " << c.kind;
}

TEST_F(EffectDispatchTest, EverySubsystemKindHasAStepAndOthersStayUntouched) {
  for (int kind = -1; kind < 256; ++kind) {
    // The vessel voyage is a subsystem kind as well, but it is exempt here: the particle steps
    // need not know it.
    if (effect_stepper(kind) == EffectStepper::Subsystem && kind != kEffectVesselVoyage) {
      EXPECT_TRUE(has_particle_step(kind)) << "kind " << kind;
    }
  }
  // Slots 4, 5 and 6 hold kinds that the passes must leave as they are. The eruptor in slot 8 is
  // the counter-check that the same passes do step other slots: 12 ticks take it to step 12.
  live_slot(4, 21).step = 5;
  live_slot(5, kEffectBuilding).step = 5;
  live_slot(6, 6);
  live_slot(8, 41);  // an eruptor
  tick_effect_slots(12, 65535);
  EXPECT_EQ(effectSlots[8].step, 12);
  run_passes(50, 50);
  EXPECT_EQ(effect_slot_kind(4), 21) << "an unlisted kind stays until the table is cleared";
  EXPECT_EQ(effect_slot_kind(6), 6) << "drawn once by the view, never stepped";
  EXPECT_EQ(effectSlots[5].step, 5) << "a half-built slot is never stepped";
}

TEST_F(EffectDispatchTest, SlotsClaimedDuringThePassAreSteppedWhenTheyLieFurtherOn) {
  struct Case {
    bool freeSlotBelow;
    int stepsTaken;
  } cases[] = {{false, 10}, {true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.freeSlotBelow);
    reset_effect_slots();
    // Kind 21 has no stepper, so it just occupies slots 0 to 4. The claim made during the pass
    // then gets slot 6, behind the running slot 5, and is stepped with the same 10 ticks. With
    // slot 2 free it gets that one, which the pass has already gone by, and its step stays 0.
    for (int i = 0; i < 5; ++i) live_slot(i, 21);
    if (c.freeSlotBelow) effectSlots[2].kind = 0;
    // A delayed ability whose countdown passes 50 in this pass; the ability claims a slot for its
    // effect before the delayed slot is freed.
    live_slot(5, kEffectDelayedAbility).distX = 51;
    // Replaces the fixture's recorder for this test. The length of 1000 keeps the new effect alive
    // through a pass that may already step it by 10.
    controlHooks.useCurrentAbility = [](int) {
      const int made = claim_effect_slot(0);
      effectSlots[made].length = 1000;
      set_effect_slot_kind(made, kEffectTimedObject);
    };
    tick_effect_slots(10, 0);
    const int made = c.freeSlotBelow ? 2 : 6;
    ASSERT_EQ(effect_slot_kind(made), kEffectTimedObject);
    EXPECT_EQ(effectSlots[made].step, c.stepsTaken);
  }
}

TEST_F(EffectDispatchTest, TimedObjectLastsItsTicksAtAnyPassSizeAndTakesItsObjectAlong) {
  for (int ticks : {1, 7, 10, 50}) {
    SCOPED_TRACE(ticks);
    const int object = create_map_object(8, 0, 0, 0, 9, kCreateAlways, 4, 5, 0);
    ASSERT_GT(object, 0);
    EffectSlot& s = live_slot(9, kEffectTimedObject);
    s.step = 1;
    s.length = 400;
    s.distX = 4;
    s.distY = 5;
    // The slot keeps the index of its map object here and the object's cell in distX and distY;
    // when the effect ends, that object leaves the map with it.
    s.accumulator = static_cast<int16_t>(object);
    // The step starts at 1 and the effect ends once it reaches 400, so 399 ticks are needed,
    // rounded up to whole passes: 57 passes of 7 end on exactly 400, 8 passes of 50 on 401.
    const int passes = (399 + ticks - 1) / ticks;
    run_passes(passes - 1, ticks);
    EXPECT_EQ(effect_slot_kind(9), kEffectTimedObject);
    EXPECT_EQ(objects_of(8, 4, 5), 1);
    run_passes(1, ticks);
    EXPECT_EQ(effect_slot_kind(9), kEffectFree);
    EXPECT_EQ(objects_of(8, 4, 5), 0);
  }
}

TEST_F(EffectDispatchTest, DelayedAbilityIsCarriedOutOnceWhenItsCountdownPassesFifty) {
  soldier(3, 30, 2, 2);
  EffectSlot& s = live_slot(0, kEffectDelayedAbility);
  s.owner = 3;
  // The countdown drops by half the ticks of a pass: 4 ticks take 61 to 59, and four more such
  // passes bring it to 51, which is still too high to fire.
  s.distX = 61;
  s.length = 11;
  tick_effect_slots(4, 0);
  EXPECT_EQ(s.length, 0) << "the frame runs round at 12";
  EXPECT_EQ(s.distX, 59);
  run_passes(4, 4);
  EXPECT_TRUE(effects.abilities.empty());
  tick_effect_slots(4, 0);  // 51 -> 49
  EXPECT_EQ(effects.abilities, std::vector<int>{3});
  EXPECT_EQ(effect_slot_kind(0), kEffectFree);
  // Half of one tick rounds down to 0, hence the minimum of 1: 52 goes to 51 and then to 50, and
  // 50 already fires.
  live_slot(1, kEffectDelayedAbility).distX = 52;
  tick_effect_slots(1, 0);  // at least 1 a pass
  tick_effect_slots(1, 0);
  EXPECT_EQ(effects.abilities.size(), 2u);
}

TEST_F(EffectDispatchTest, ShockWaveStrikesTheHexagonOnceAndGoesThePassAfter) {
  struct Case {
    int ticks;
    int strikePass;
  } cases[] = {{10, 23}, {50, 5}, {1, 230}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    reset_troop_tables();
    // The cells hold figure references of their own. Emptying them together with the troop tables
    // keeps the figures of the previous case off the map.
    for (MapCell& m : cells) m.figureSlots[0] = m.figureSlots[1] = m.figureSlots[2] = 0;
    const auto [rc, rr] = walk(12, 12, 4, 6);        // on the rim
    const auto [sc, sr] = walk(12, 12, 1, 3);        // inside, on a side cell
    const auto [oc, orow] = walk(12, 12, 2, 7);      // outside
    // Six steps in direction 4 end on a corner of the hexagon, and the side starting there runs in
    // direction 0, so three steps along it stay at distance 6 from the centre.
    const auto [side1, side2] = walk(rc, rr, 0, 3);  // along the rim
    soldier(0, 10, 12, 12);
    soldier(1, 11, rc, rr);
    soldier(2, 12, sc, sr);
    soldier(3, 13, oc, orow);
    soldier(4, 14, side1, side2);
    const int object = create_map_object(12, 0, 0, 0, 0, kCreateAlways, 12, 12, 0);
    EffectSlot& s = live_slot(0, kEffectShockWave);
    s.step = 20000;
    s.length = 14;
    s.signX = 10;
    s.signY = 0;
    s.distX = 12;
    s.distY = 12;
    s.accumulator = static_cast<int16_t>(object);
    run_passes(c.strikePass - 1, c.ticks);
    EXPECT_TRUE(alive(1) && alive(2) && alive(4));
    EXPECT_EQ(s.step, 20013) << "13 frames before the strike";
    run_passes(1, c.ticks);
    EXPECT_FALSE(alive(1) || alive(2) || alive(4));
    EXPECT_TRUE(alive(0)) << "the centre is spared";
    EXPECT_TRUE(alive(3));
    EXPECT_EQ(effect_slot_kind(0), kEffectShockWave);
    // This soldier arrives on a cell that was just struck, so a second strike in the slot's last
    // pass would kill it.
    soldier(5, 15, sc, sr);
    run_passes(1, c.ticks);
    EXPECT_TRUE(alive(5)) << "the wave strikes once";
    EXPECT_EQ(effect_slot_kind(0), kEffectFree);
    EXPECT_EQ(objects_of(12, 12, 12), 0);
  }
}

TEST_F(EffectDispatchTest, AnimatedObjectRunsItsPhasesAndEnds) {
  struct Case {
    int phases;             // launchHeight
    int top;                // picture
    int start;              // the phase byte at the start
    std::vector<int> seen;  // the phase byte after each pass of 8 ticks, until the slot is freed
  } cases[] = {
      {3, 3, 0, {0, 1, 2, 3, 3, 2, 1, 0}},  // up and down
      {4, 7, 7, {7, 6, 5, 4, 3, 3}},        // down to top - 4
      {4, 3, 1, {1, 2, 3, 3, 2, 1, 0}},     // four phases of the top 3 go up and down too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    const int object = create_map_object(0, c.start, 0, 0, 1, kCreateAlways, 3, 3, 0);
    EffectSlot& s = live_slot(4, kEffectAnimatedObject);
    // Progress left in the slot by the previous case must not carry over into this one.
    s = EffectSlot{};
    s.kind = kEffectAnimatedObject;
    s.arcB = static_cast<int16_t>(object);
    s.launchHeight = static_cast<int16_t>(c.phases);
    s.picture = c.top;
    std::vector<int> seen;
    for (int pass = 0; pass < 20 && effect_slot_kind(4) == kEffectAnimatedObject; ++pass) {
      tick_effect_slots(8, pass);
      // Read after the pass, so the last entry comes from the pass that freed the slot. The first
      // 8 ticks still show the starting phase. The object outlives its effect, which is why the
      // test removes it afterwards.
      seen.push_back(mapObjects[object].params[0]);
    }
    EXPECT_EQ(seen, c.seen);
    remove_map_object(3, 3, object, kRemoveByIndex);
  }
}

TEST_F(EffectDispatchTest, AnimatedCellGraphicRisesFallsAndClearsTheMarksAround) {
  struct Case {
    CellGraphicAnimation graphic;
    int passes;  // passes of 8 ticks until the slot is freed
  } cases[] = {
      {{4, false, -1}, 8},  // 0 -> 3 and back to 0
      {{8, false, -1}, 5},  // more than 6 frames: ends when it starts to fall
      {{4, true, -1}, 5},   // first and last frame alike
  };
  for (const Case& c : cases) {
    for (MapCell& m : cells) m.graphic = 7;
    cell(5, 5).graphic = 3;
    cell(6, 5).graphic = 4;
    // Graphic 4 lies on a neighbouring cell with mark -9 and graphic 7 on the remaining cells with
    // mark 2. Afterwards the -9 has to be -1, while the 2 must be unchanged.
    effects.graphics = {{3, c.graphic}, {4, {1, false, -9}}, {7, {1, false, 2}}};
    // The case table gives -1, the very value expected at the end, so another mark is set here to
    // make the clearing visible.
    effects.graphics[3].mark = -5;
    EffectSlot& s = live_slot(5, kEffectAnimatedCell);
    s = EffectSlot{};
    s.kind = kEffectAnimatedCell;
    s.x = 5;
    s.y = 5;
    s.launchHeight = 3;
    int passes = 0;
    while (passes < 20 && effect_slot_kind(5) == kEffectAnimatedCell) tick_effect_slots(8, passes++);
    EXPECT_EQ(passes, c.passes);
    EXPECT_EQ(effects.graphics[3].mark, -1);
    EXPECT_EQ(effects.graphics[4].mark, -1) << "a neighbour's animation mark";
    EXPECT_EQ(effects.graphics[7].mark, 2) << "not an animation mark";
  }
}

TEST_F(EffectDispatchTest, TwoThreadsClaimingInALoopNeverShareASlot) {
  // Names the thread that holds each slot, with -1 for nobody.
  std::atomic<int> holder[kEffectSlots];
  for (auto& h : holder) h = -1;
  std::atomic<int> clashes{0};
  auto claimer = [&](int me) {
    for (int i = 0; i < 20000; ++i) {
      const int slot = claim_effect_slot(0);
      if (slot < 0) continue;
      // The exchange enters this thread and returns the previous holder in one atomic step, so if
      // both threads hold the same slot, the second one sees the first and counts a clash.
      if (holder[slot].exchange(me) != -1) ++clashes;
      // This has to come before the release. Afterwards the other thread may already own the slot,
      // and it would either see a stale holder or have its own entry wiped.
      holder[slot] = -1;
      release_effect_slot(slot);
    }
  };
  std::thread a(claimer, 0), b(claimer, 1);
  a.join();
  b.join();
  EXPECT_EQ(clashes, 0);
}

}  // namespace
