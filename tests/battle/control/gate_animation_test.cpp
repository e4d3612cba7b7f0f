/*
 * Animates a gate from one frame to another and checks the timing, the report at the end and the
 * sound at the start. The frame lives in the first param of the holder object, and an effect slot
 * moves it on as ticks pass. Hooks stand in for the part tables, the referee and the sound player,
 * and write what they get to a log. When no slot is free, the gate goes to its target frame at
 * once.
 */
#include "battle/control/gate_animation.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/control/gh2_schiri.h"
#include "effect_fixture.h"

namespace {

struct GateLog {
  struct Report {
    int event, complex, state;
  };
  struct Sound {
    int kind, troop, sound, value;
  };
  std::vector<Report> reports;
  std::vector<Sound> sounds;
  int brokenFrame = -1;  // the frame that part definition 5 has no picture for
  int phases = 3;
};

// A gate complex 0 whose holder object stands at (4, 4); the complex type 2 lists part definition
// 5 for every state.
class GateAnimationTest : public EffectTest {
 protected:
  // Lets the hook lambdas, which capture nothing, reach the log of the current test; TearDown
  // clears it again.
  static GateLog* glog_;

  void SetUp() override {
    EffectTest::SetUp();
    glog_ = &glog;
    make_effect_map(10, 10);
    make_structures(1);
    complexes[0].anchorCol = 4;
    complexes[0].anchorRow = 4;
    complexes[0].complexState = 1;
    holder = create_map_object(25, 0, 2, 0, 0, 0, 4, 4, 0);
    ASSERT_GT(holder, 0);
    log.definitionCount = 10;
    troopsHooks.refereeEvent = [](int e, int c, int s) { glog_->reports.push_back({e, c, s}); };
    troopsHooks.playEventSound = [](int, int, int, int kind, int troop, int sound, int value) {
      glog_->sounds.push_back({kind, troop, sound, value});
    };
    controlHooks.complexTypeParts = [](int type, int, uint16_t parts[4]) {
      if (type != 2) return false;
      // The first entry, 0xffff, names no part, so the search for pictures has to go on to the
      // second one.
      parts[0] = 0xffff;
      parts[1] = 5;
      return true;
    };
    // Only definition 5 has phases; both values come from the log, so a test can change them
    // between cases.
    controlHooks.objectDefinitionPhases = [](int d) { return d == 5 ? glog_->phases : 0; };
    controlHooks.objectDefinitionHasPicture = [](int d, int f) { return d != 5 || f != glog_->brokenFrame; };
    // The end of an animation is reported only while there are tutorial goals.
    tutorialGoals = 1;
  }
  void TearDown() override {
    glog_ = nullptr;
    EffectTest::TearDown();
  }
  int frame() const { return mapObjects[holder].params[0]; }

  int holder = 0;
  GateLog glog;
};

GateLog* GateAnimationTest::glog_ = nullptr;

TEST_F(GateAnimationTest, OpeningThreeFramesAtPeriodTwentyTakesSixtyTicksAtAnyPassSize) {
  for (int ticks : {1, 7, 20, 50}) {
    SCOPED_TRACE(ticks);
    glog.reports.clear();
    mapObjects[holder].params[0] = 0;
    start_gate_animation(holder, 0, 3, 20);
    // Rounds up to the pass in which tick 60 is reached. With 7 ticks that is (60 + 6) / 7 = 9:
    // eight passes make 56 ticks, too few, and the ninth makes 63.
    const int passes = (60 + ticks - 1) / ticks;
    run_passes(passes - 1, ticks);
    EXPECT_LT(frame(), 3);
    EXPECT_EQ(slots_of(kEffectGateAnimation), 1);
    EXPECT_TRUE(glog.reports.empty());
    run_passes(1, ticks);
    EXPECT_EQ(frame(), 3);
    EXPECT_EQ(slots_of(kEffectGateAnimation), 0);
    // Further passes after the end must not send the report a second time.
    run_passes(5, ticks);
    ASSERT_EQ(glog.reports.size(), 1u) << "the door is reported once, at the end";
    EXPECT_EQ(glog.reports[0].event, kRefereeDoorEvent);
    EXPECT_EQ(glog.reports[0].complex, 0);
    EXPECT_EQ(glog.reports[0].state, 1);
  }
}

TEST_F(GateAnimationTest, AMissingPartPictureStopsOnlyAnOpeningAndReportsNothing) {
  struct Case {
    const char* what;
    int from, to, broken, phases, definitions;
    // When the frame to come has no picture, an opening gate stays at that frame and its slot is
    // freed. Shutting does not look at pictures, and neither does a part with a single phase.
    int endFrame;
  } cases[] = {
      {"no picture for frame 2 while opening", 0, 3, 2, 3, 10, 2},
      {"shutting passes the frame", 3, 0, 2, 3, 10, 0},
      {"a part of one phase is not animated", 0, 3, 2, 1, 10, 3},
      // A part names an object row, which may lie beyond the number of object definitions.
      {"a part beyond the definitions is looked at", 0, 3, 2, 3, 5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    glog.reports.clear();
    glog.brokenFrame = c.broken;
    glog.phases = c.phases;
    log.definitionCount = c.definitions;
    mapObjects[holder].params[0] = static_cast<uint8_t>(c.from);
    start_gate_animation(holder, c.from, c.to, 20);
    run_passes(10, 20);
    EXPECT_EQ(slots_of(kEffectGateAnimation), 0);
    EXPECT_EQ(frame(), c.endFrame);
    // A report is due only when the animation reached its target frame.
    EXPECT_EQ(glog.reports.size(), c.endFrame == c.to ? 1u : 0u);
  }
}

TEST_F(GateAnimationTest, WithoutTutorialGoalsTheEndIsNotReported) {
  tutorialGoals = 0;
  start_gate_animation(holder, 0, 1, 20);
  run_passes(3, 20);
  EXPECT_EQ(frame(), 1);
  EXPECT_TRUE(glog.reports.empty());
}

TEST_F(GateAnimationTest, WithoutAFreeSlotTheGateJumpsToItsTargetSilently) {
  soldier(3, 30, 1, 1);
  // With this die troop 3 would draw the 2 that triggers the sound, so the empty log shows that
  // the jump itself is silent.
  effects.die = 2;
  while (claim_effect_slot(0) >= 0) {
  }
  start_gate_animation(holder, 0, 3, 20);
  EXPECT_EQ(frame(), 3);
  EXPECT_TRUE(glog.sounds.empty());
}

TEST_F(GateAnimationTest, TheGateSoundGoesToTheFirstTroopOfTheSideThatDrawsTwo) {
  struct Case {
    const char* what;
    int side, heightClass, from;
    std::vector<int> rolls;
    // Troops are asked in order, each with one roll. For a gate of side 0 troop 3 draws 1 and
    // troop 4 draws 2, so troop 4 speaks; for a gate of side 2 only troop 4 is asked. A walled
    // gate plays an extra sound first, 15 when opening and 16 when shutting, whose value holds 4
    // in both 16-bit halves. Height classes 41 and 49 count as walled, but class 45 with side 0
    // does not.
    std::vector<GateLog::Sound> sounds;
  } cases[] = {
      {"a plain gate: troop 4 of any side draws 2", 0, 45, 0, {1, 2}, {{9, 4, 3, 0}}},
      {"a walled gate of side 2 opening", 2, 41, 0, {2}, {{8, 4, 15, 4 + 65536 * 4}, {9, 4, 7, 1}}},
      {"a walled gate of side 2 shutting", 2, 49, 3, {2}, {{8, 4, 16, 4 + 65536 * 4}, {9, 4, 7, 1}}},
      {"height class 50 is no wall", 2, 50, 0, {2}, {{9, 4, 3, 0}}},
      {"nobody draws 2", 0, 45, 0, {0, 1}, {}},
  };
  controlHooks.gateSoundWords = [](bool walled, int words[2]) {
    // The two words differ between the kinds of gate, so the log shows which kind was asked for.
    words[0] = walled ? 7 : 3;
    words[1] = walled ? 1 : 0;
  };
  soldier(3, 30, 1, 1);
  soldier(4, 40, 2, 1);
  troops[3]->side = 1;
  troops[4]->side = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    glog.sounds.clear();
    // The animation of the previous case was started but never run to its end, so its slot is
    // cleared here.
    reset_effect_slots();
    complexes[0].complexSide = static_cast<uint8_t>(c.side);
    complexes[0].heightClass = static_cast<uint8_t>(c.heightClass);
    effects.rolls.assign(c.rolls.begin(), c.rolls.end());
    effects.die = 0;
    start_gate_animation(holder, c.from, c.from == 0 ? 3 : 0, 20);
    // Stops the test when the sizes differ, because the loop below indexes both lists.
    ASSERT_EQ(glog.sounds.size(), c.sounds.size());
    for (size_t i = 0; i < c.sounds.size(); ++i) {
      EXPECT_EQ(glog.sounds[i].kind, c.sounds[i].kind);
      EXPECT_EQ(glog.sounds[i].troop, c.sounds[i].troop);
      EXPECT_EQ(glog.sounds[i].sound, c.sounds[i].sound);
      EXPECT_EQ(glog.sounds[i].value, c.sounds[i].value);
    }
  }
}

}  // namespace
