#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// Members walking beside their leader match its pace. Stepping the troop's figures in order with
// one shared cache (as the formation mover does) must leave every figure as stepping each on its
// own does: the leader's step and progress are read once, after the leader has moved on.
TEST_F(StepTicks, MembersKeepPaceAlikeWithOrWithoutTheTroopsSharedStepFacts) {
  constexpr int kFirst = 10, kCount = 10;
  map(std::vector<std::string>(20, std::string(16, '.')));
  Troop* t = formation_troop(1, kCount, {4, 3}, FORM_REIHE1, kEast, kFirst);
  t->state = B_BEWEGEN;
  for (int i = 0; i < kCount; ++i) {
    bool stepped = false;  // east, or another way where the cell east is full
    for (int k = 0; k < 6 && !stepped; ++k) stepped = try_step(kFirst + i, (kEast + k) % 6, 1) == 1;
    ASSERT_TRUE(stepped) << "member " << i;
  }
  // Paces near the leader's and the steps done spread out, so that members fall behind and run
  // ahead of the leader by every margin; the last member is not near and keeps its pace.
  for (int i = 0; i < kCount; ++i) {
    FigureMotion& m = motion(kFirst + i);
    m.speed = static_cast<int16_t>(i == 0 ? 90 : i == kCount - 1 ? 40 : 86 + i % 4 * 3);
    m.moveDone = static_cast<int16_t>(std::min<int>(i == 0 ? 8 : 1 + i * 2, m.moveTotal - 8));
    m.moveCarry = 0;
  }
  Figure figuresBefore[kCount];
  FigureMotion motionsBefore[kCount];
  for (int i = 0; i < kCount; ++i) {
    figuresBefore[i] = *figures[kFirst + i];
    motionsBefore[i] = motion(kFirst + i);
  }

  for (int tick = 0; tick < 3; ++tick) {
    TroopStepCache shared;
    for (int i = 0; i < kCount; ++i)
      ASSERT_EQ(advance_figure_step(2, kFirst + i, *figures[kFirst + i], motion(kFirst + i), &shared), -1);
  }
  Figure figuresShared[kCount];
  FigureMotion motionsShared[kCount];
  for (int i = 0; i < kCount; ++i) {
    figuresShared[i] = *figures[kFirst + i];
    motionsShared[i] = motion(kFirst + i);
    *figures[kFirst + i] = figuresBefore[i];
    motion(kFirst + i) = motionsBefore[i];
  }

  for (int tick = 0; tick < 3; ++tick)
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(advance_figure_step(2, kFirst + i), -1);
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(motion(kFirst + i).speed, motionsShared[i].speed) << "member " << i;
    EXPECT_EQ(motion(kFirst + i).moveDone, motionsShared[i].moveDone) << "member " << i;
    EXPECT_EQ(figures[kFirst + i]->pixelX, figuresShared[i].pixelX) << "member " << i;
    EXPECT_EQ(figures[kFirst + i]->pixelY, figuresShared[i].pixelY) << "member " << i;
  }
  // The corrections did happen: paces moved apart from where they started.
  EXPECT_NE(motion(kFirst + 1).speed, motionsBefore[1].speed);
  EXPECT_EQ(motion(kFirst + kCount - 1).speed, motionsBefore[kCount - 1].speed);
}

}  // namespace
