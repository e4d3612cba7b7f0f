/*
 * Launches birds, bats and vultures and follows them through their effect slots. Scripted rolls
 * fix each random draw in order, so headings, start points and speeds can be checked exactly.
 * Network messages go through two hooks that write to a log, which shows which machine starts a
 * flock and which one tells its peers. Birds end once they leave the map, whereas vultures are put
 * back at an edge.
 */
#include "battle/control/flock.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "effect_fixture.h"

namespace {

struct FlockLog {
  std::vector<std::vector<int>> birdMessages;
  std::vector<std::vector<int>> batMessages;
};

class FlockTest : public EffectTest {
 protected:
  // The hook lambdas capture nothing, so they reach the log of the running test through this
  // static pointer. It is valid only between SetUp and TearDown.
  static FlockLog* flog_;

  void SetUp() override {
    EffectTest::SetUp();
    flog_ = &flog;
    make_effect_map(20, 16);
    controlHooks.sendLaunchBirds = [](int t, int c, int r, int n, int fc, int fr) {
      flog_->birdMessages.push_back({t, c, r, n, fc, fr});
    };
    controlHooks.sendLaunchBats = [](int t, int c, int r, int n) { flog_->batMessages.push_back({t, c, r, n}); };
  }
  void TearDown() override {
    flog_ = nullptr;
    EffectTest::TearDown();
  }
  // A vulture keeps its heading as the bits of a float in the integer picture field. Reading or
  // writing that field as a plain number would give nonsense.
  static float heading(int slot) { return std::bit_cast<float>(static_cast<int32_t>(effectSlots[slot].picture)); }

  FlockLog flog;
};

FlockLog* FlockTest::flog_ = nullptr;

TEST_F(FlockTest, TheMachineOfTheDisturbingTroopStartsTheFlockAndTellsThePeers) {
  struct Case {
    const char* what;
    bool network;
    int troop, controller;
    // A negative troop marks a peer's message, which starts the flock whatever the controller is
    // and is not sent on. The owner is its complement: ~2 is -3 and gives 2, while -1 gives 0.
    int flock, messages, owner;
  } cases[] = {
      {"single player: started, nothing sent", false, 2, 1, 5, 0, 2},
      {"a local troop in a network game: started and sent", true, 2, 1, 5, 1, 2},
      {"a computer troop of this machine", true, 2, 4, 5, 1, 2},
      {"another machine's troop: nothing here", true, 2, 5, 0, 0, 0},
      {"a peer's message (troop -1)", true, -1, 5, 5, 0, 0},
      {"a peer's message for troop 2 (~2)", true, ~2, 5, 5, 0, 2},
  };
  soldier(2, 20, 3, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_effect_slots();
    flog.birdMessages.clear();
    flog.batMessages.clear();
    log.network = c.network;
    troops[2]->controller = static_cast<uint8_t>(c.controller);
    launch_birds(c.troop, 5, 6, 5, 1, 1);
    launch_bats(c.troop, 5, 6, 5);
    EXPECT_EQ(slots_of(kEffectBird), c.flock);
    EXPECT_EQ(slots_of(kEffectBat), c.flock);
    ASSERT_EQ(flog.birdMessages.size(), static_cast<size_t>(c.messages));
    ASSERT_EQ(flog.batMessages.size(), static_cast<size_t>(c.messages));
    if (c.messages) {
      EXPECT_EQ(flog.birdMessages[0], (std::vector<int>{2, 5, 6, 5, 1, 1}));
      EXPECT_EQ(flog.batMessages[0], (std::vector<int>{2, 5, 6, 5}));
    }
    for (int i = 0; i < kEffectSlots; ++i) {
      const int kind = effect_slot_kind(i);
      if (kind == kEffectBird || kind == kEffectBat) {
        EXPECT_EQ(effectSlots[i].owner, c.owner);
      }
    }
  }
}

TEST_F(FlockTest, FewerFreeSlotsMakeASmallerFlock) {
  std::vector<int> taken;
  // Claims slots until none is left; the five released next are the only ones the launch can use.
  for (int s; (s = claim_effect_slot(0)) >= 0;) taken.push_back(s);
  for (int i = 0; i < 5; ++i) release_effect_slot(taken[static_cast<size_t>(i)]);
  launch_bats(-1, 5, 6, 17);
  EXPECT_EQ(slots_of(kEffectBat), 5);
  // Reading slots 0 to 4 relies on the slots being claimed from the lowest number up.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(effectSlots[i].launchHeight, 17) << "the flock size stays as asked";
}

// The cell (10, 8) rises at the raised-frame centre (735, 497); the "from" cell is taken without
// the frame's margin, so (1, 14) lies straight west of it in pixels.
TEST_F(FlockTest, BirdsFlyAwayFromTheFromCellWithin40DegreesEitherSide) {
  struct Case {
    int fromCol, fromRow;
    // Heading 0 is east and the roll adds -40 to 40 degrees. The speeds are 100 times cosine and
    // sine, cut to whole numbers: 40 degrees gives 76 and 64.
    int roll, heading, vx, vy;
  } cases[] = {
      {1, 14, 0, -40, 76, -64},  // from the west: eastward, 40 degrees to the left
      {1, 14, 80, 40, 76, 64},
      {30, 14, 0, 140, -76, 64},  // from the east: westward
      {17, 2, 40, 90, 0, 99},     // from the north: southward (y grows southward)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    reset_effect_slots();
    // In order: heading, two draws for the start point where 40 means no offset, delay, and speed.
    effects.rolls = {c.roll, 40, 40, 0, 0};
    launch_birds(-1, 10, 8, 1, c.fromCol, c.fromRow);
    ASSERT_EQ(slots_of(kEffectBird), 1);
    const EffectSlot& s = effectSlots[0];
    EXPECT_EQ(s.arcA, c.heading);
    EXPECT_EQ(s.distX, c.vx);
    EXPECT_EQ(s.distY, c.vy);
    // 735 is 42 * 17 + 21 and 497 is 34 * 14 + 21. That is why a "from" cell in column 17 lies
    // straight north and one in row 14 straight west or east.
    EXPECT_EQ(s.x, 735);
    EXPECT_EQ(s.y, 497);
    // The ticks per 100 pixels are 90 plus the last roll.
    EXPECT_EQ(s.accumulator, 90);
  }
}

TEST_F(FlockTest, ABirdWaitsItsDelayFliesStraightAndEndsOffTheMap) {
  effects.rolls = {40, 40, 40, 30, 10};  // heading D = 0, start on the centre, delay 30, 100 ticks per 100 pixels
  launch_birds(-1, 10, 8, 1, 1, 14);
  ASSERT_EQ(slots_of(kEffectBird), 1);
  const EffectSlot& s = effectSlots[0];
  const int x0 = s.x, y0 = s.y;
  // The start point is stored crosswise: signY holds its x and signX its y.
  EXPECT_EQ(s.signY, x0);
  EXPECT_EQ(s.signX, y0);
  EXPECT_EQ(s.accumulator, 100);
  // Three passes of 10 ticks use up the delay of 30 exactly, so the first movement falls into the
  // next pass.
  run_passes(3, 10);
  EXPECT_EQ(s.x, x0);
  EXPECT_EQ(s.y, y0) << "still waiting";
  run_passes(1, 50);
  EXPECT_EQ(s.step, 50);
  EXPECT_EQ(s.x, x0 + 50);
  EXPECT_EQ(s.y, y0);
  // The limit on passes ends the loop with a failed check if the bird never leaves the map.
  int passes = 0;
  while (effect_slot_kind(0) == kEffectBird && passes < 1000) run_passes(1, 50), ++passes;
  EXPECT_EQ(effect_slot_kind(0), 0) << "it left the map";
  EXPECT_GT(s.x, 42 * 30);
}

TEST_F(FlockTest, AVultureIsPlacedAtTheEdgeTheSideDrawPicks) {
  struct Case {
    int side;
    int x, y, heading;
  } cases[] = {
      {0, 42 * 4 + 21, 21, 100 + 7},
      {1, 42 * 20 + 21 - 21, 34 * 5 + 21, 190 + 7},  // row 5 is odd
      {2, 42 * 4 + 21, 34 * 16 + 21, 100 + 7},       // height 16 is even
      {3, 21 - 21, 34 * 5 + 21, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    reset_effect_slots();
    // The draws are column, row, side and heading, then four that are each stored with 10 added.
    // Top and bottom edges use only the column, the left and right edges only the row.
    effects.rolls = {4, 5, c.side, 7, 0, 1, 2, 3};
    EXPECT_EQ(launch_vultures(1), 1);
    const EffectSlot& s = effectSlots[0];
    ASSERT_EQ(effect_slot_kind(0), kEffectVulture);
    EXPECT_EQ(s.x, c.x);
    EXPECT_EQ(s.y, c.y);
    EXPECT_EQ(heading(0), c.heading);
    EXPECT_EQ(s.distX, 10);
    EXPECT_EQ(s.distY, 11);
    EXPECT_EQ(s.signY, 12);
    EXPECT_EQ(s.signX, 13);
  }
}

TEST_F(FlockTest, VulturesWithoutAFreeSlotAreSkipped) {
  std::vector<int> taken;
  for (int s; (s = claim_effect_slot(0)) >= 0;) taken.push_back(s);
  release_effect_slot(taken[7]);
  // The result is the number asked for, not the number that found a slot.
  EXPECT_EQ(launch_vultures(3), 3);
  EXPECT_EQ(slots_of(kEffectVulture), 1);
}

TEST_F(FlockTest, AVultureFliesAboutAPixelATickAndLeavingTheMapPutsItBackAtAnEdgeInTheSamePass) {
  effects.rolls = {4, 5, 3, 80, 0, 0, 0, 0};  // left edge, heading 80
  launch_vultures(1);
  EffectSlot& s = effectSlots[0];
  const int x0 = s.x;
  // Heading 80 moves the vulture right by nearly a pixel a tick, so 90 is east here, unlike the
  // birds' headings.
  run_passes(1, 10);
  EXPECT_GE(s.x - x0, 8);
  EXPECT_LE(s.x - x0, 10);
  // Past column width + 10 on the next pass.
  s.x = static_cast<int16_t>(42 * (20 + 11) - 5);
  s.y = 34 * 4 + 1;
  s.picture = std::bit_cast<int32_t>(90.0f);
  // These draws serve the new placement: column 2, the top edge (side 0), and 20 added to that
  // edge's base heading of 100.
  effects.rolls = {2, 6, 0, 20};
  run_passes(1, 10);
  EXPECT_EQ(effect_slot_kind(0), kEffectVulture) << "vultures never end";
  EXPECT_EQ(s.x, 42 * 2 + 21);
  EXPECT_EQ(s.y, 21);
  EXPECT_EQ(heading(0), 120);
}

}  // namespace
