#include <gtest/gtest.h>

#include "battle/troops/figure_step.h"
#include "battle/troops/step_animation.h"
#include "formation_fixture.h"

namespace {

constexpr int kEast = 2;

class StepTicks : public FormationTest {
 protected:
  void SetUp() override {
    FormationTest::SetUp();
    map({"..........", "..........", "..........", "..........", "..........", ".........."});
  }
  // Figure 10, the leader of a walking pair facing 5, has just stepped east; its pace (192 x 2/3 a
  // tick) walks one sub-step a tick.
  void stepped_east(int animTicks) {
    Troop* t = formation_troop(1, 2, {3, 2}, FORM_REIHE1, kEast, 10);
    t->state = B_BEWEGEN;
    figures[10]->facing = 5;
    ASSERT_EQ(try_step(10, kEast, 1), 1);
    FigureMotion& m = motion(10);
    m.speed = 192;
    m.moveCarry = 0;
    m.animTicks = static_cast<uint8_t>(animTicks);
  }
};

TEST_F(StepTicks, EveryFifthTickTurnsTheFigureANotchAndCountsFromOneAgain) {
  // Turning from 5 toward east passes 10, 4, 9, 3 and 8 before it faces east.
  struct Case {
    int startTicks, subSteps, ticksAfter, facingAfter;
  } const cases[] = {
      {1, 3, 4, 5},       // not yet
      {1, 4, 1, 10},      // the fifth tick turns
      {1, 12, 1, 9},      // three turns in one call
      {1, 40, 1, kEast},  // six turns reach the direction and it stays
      {4, 1, 1, 10},      // at four the next sub-step turns
      {200, 2, 2, 10},    // a count past four turns at once
      {255, 5, 4, 5},     // 255 wraps to 0 first
      {255, 6, 1, 10},
  };
  for (const Case& c : cases) {
    fresh();
    stepped_east(c.startTicks);
    ASSERT_EQ(advance_figure_step(c.subSteps, 10), -1);
    EXPECT_EQ(motion(10).moveDone, c.subSteps) << c.startTicks << " + " << c.subSteps;
    EXPECT_EQ(motion(10).animTicks, c.ticksAfter) << c.startTicks << " + " << c.subSteps;
    EXPECT_EQ(figures[10]->facing, c.facingAfter) << c.startTicks << " + " << c.subSteps;
  }
}

TEST_F(StepTicks, OneCallOfManySubStepsEndsWhereOneCallPerSubStepEnds) {
  stepped_east(1);
  ASSERT_EQ(advance_figure_step(23, 10), -1);
  const Figure one = *figures[10];
  const FigureMotion oneMotion = motion(10);

  fresh();
  stepped_east(1);
  for (int i = 0; i < 23; ++i) ASSERT_EQ(advance_figure_step(1, 10), -1);
  EXPECT_EQ(figures[10]->pixelX, one.pixelX);
  EXPECT_EQ(figures[10]->pixelY, one.pixelY);
  EXPECT_EQ(figures[10]->facing, one.facing);
  EXPECT_EQ(motion(10).moveDone, oneMotion.moveDone);
  EXPECT_EQ(motion(10).moveError, oneMotion.moveError);
  EXPECT_EQ(motion(10).animTicks, oneMotion.animTicks);
}

}  // namespace
