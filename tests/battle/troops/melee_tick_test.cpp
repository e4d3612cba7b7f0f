/*
 * Runs whole passes of the melee between two troops and checks what each pass leaves behind:
 * cooldowns, deaths, troop states, figure places and messages. The fixture declares different
 * troops hostile and builds fighters that already have each other as target, so a test can go
 * straight to melee_fight_tick. Results are read from the troop and figure records and from the
 * call log in tick.calls. Dice that a test does not script show 0, which makes a blow hit with its
 * lowest damage. Special troops (exploding ones, ghosts, block troops) take their own paths
 * through the same pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "battle/troops/close_up.h"
#include "battle/troops/damage_messages.h"
#include "battle/troops/formation_layout.h"
#include "battle/troops/melee_blow.h"
#include "battle/troops/melee_front.h"
#include "battle/troops/melee_tick.h"
#include "battle/troops/troop_state.h"
#include "damage_fixture.h"

namespace {

// Any two different arguments count as enemies, so the tests need not set up sides.
int hostile(int a, int b) { return a != b; }
// Searches the whole log, so it proves that a call was made but not when or how often.
bool logged(const std::string& entry) {
  return std::find(tick.calls.begin(), tick.calls.end(), entry) != tick.calls.end();
}

// Troop 3 (figures 10..) fights troop 5 (figures 20..) standing one row below it.
class MeleeTick : public DamageTest {
 protected:
  void SetUp() override {
    DamageTest::SetUp();
    make_map(16, 12);
    troopsHooks.isHostile = hostile;
  }
  // Sets the state and target that a melee already under way would have. The melee value of 5
  // makes the lowest blow 2 points, and initiative 3 takes 12 off the sum from which the pause is
  // worked out.
  Troop* fighter(int slot, int first, int count, int col, int row, int target) {
    Troop* t = troop_in_row(slot, first, count, col, row);
    t->state = B_KAMPF;
    t->targetTroop = target;
    t->speedPercent = 100;
    t->melee = 5;
    t->staminaValue = 4;
    t->initiative = 3;
    return t;
  }
};

TEST_F(MeleeTick, AFigureWhosePauseIsOverStrikesAndMayKill) {
  Troop* t = fighter(3, 10, 1, 5, 5, 5);
  Troop* e = fighter(5, 20, 1, 5, 6, 3);
  figures[20]->hp = 1;
  // A cooldown of 1 runs out in this very pass, so the figure strikes now. Its new pause is (55 +
  // 10 - 12) / 3 = 17, rounded down, and the 2 points of the blow are enough for the single hit
  // point.
  figures[10]->meleeCooldown = 1;
  fakes.rolls = {10};  // the pause die; then the blow hits (0) for 2 points (0)
  melee_fight_tick(3, 5);
  EXPECT_EQ(e->figureCount, 0);
  EXPECT_EQ(t->fightMode, 3);
  EXPECT_NE(figures[10]->figureFlags & kFlagFighting, 0);
  EXPECT_EQ(t->state, B_KAMPF) << "the figure was busy in this pass";
  EXPECT_EQ(t->strikeCount, 1);
  EXPECT_EQ(figures[10]->meleeCooldown, (55 + 10 - 4 * 3) / 3);

  melee_fight_tick(3, 5);  // nobody left to strike: the melee ends
  EXPECT_EQ(t->state, B_NIX);
  EXPECT_EQ(t->strikeCount, 0);
  EXPECT_TRUE(logged("sound 18 kind 8 at 5,5")) << "the victory cry";
}

TEST_F(MeleeTick, AFigureStillPausingTiresAndDrawsTheEnemyIn) {
  fighter(3, 10, 1, 5, 5, 5);
  Troop* e = fighter(5, 20, 1, 5, 6, 3);
  // The enemy starts idle, so its change to B_KAMPF with troop 3 as target can only come from the
  // pass.
  e->state = B_NIX;
  figures[10]->meleeCooldown = 5;
  figureMotions[10]->stamina = 20;
  figureMotions[10]->staminaTime = 0;
  // Moving the clock past staminaTime makes the tiring fall due; it costs 3 points, 20 to 17. The
  // cooldown of 5 has not run out, hence no damage.
  fakes.seconds = 1;
  melee_fight_tick(3, 5);
  EXPECT_EQ(figureMotions[10]->stamina, 17);
  EXPECT_EQ(e->state, B_KAMPF);
  EXPECT_EQ(e->targetTroop, 3);
  EXPECT_TRUE(tick.damaged.empty());
}

struct CounterCase {
  const char* what;
  int striker, struck;
  bool strikerDies;
};

// Figure 10 strikes and figure 20 is struck in both rows; just the troop slots change places. This
// isolates the slot order as the thing that decides whether the falling figure still gets its blow
// in.
TEST_F(MeleeTick, OnlyATroopOfHigherIndexStrikesBackAsItFalls) {
  const CounterCase cases[] = {
      {"struck troop above the striker", 3, 5, true},
      {"struck troop below the striker", 5, 3, false},
  };
  for (const CounterCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Troop* s = fighter(c.striker, 10, 1, 5, 5, c.struck);
    Troop* u = fighter(c.struck, 20, 1, 5, 6, c.striker);
    figures[20]->hp = 1;
    figures[10]->hp = 3;
    u->melee = 5;
    melee_fight_tick(c.striker, 5);  // every die 0: the blow hits, and the counter-blow comes
    EXPECT_EQ(u->figureCount, 0);
    EXPECT_EQ(s->figureCount, c.strikerDies ? 0 : 1);
  }
}

struct EndCase {
  const char* what;
  int figureCount;
  uint8_t moveFlags, formation;
  int state, formationAfter;
};

// A troop falls back to B_NIX when it has one figure or moves as a block. Otherwise it goes to
// B_FORM, with FORM_REIHE2 filled in where no formation was set. The strike count returns to 0 in
// each case, so that the next melee starts with the first animation.
TEST_F(MeleeTick, WhenNobodyIsLeftToStrikeTheTroopGoesIdleOrFormsUp) {
  const EndCase cases[] = {
      {"a single figure goes idle", 1, 0, 0, B_NIX, 0},
      {"a block troop goes idle", 4, 1, 0, B_NIX, 0},
      {"a troop without formation forms REIHE2", 4, 0, 0, B_FORM, FORM_REIHE2},
      {"a troop keeps its last formation", 4, 0, FORM_REIHE1, B_FORM, FORM_REIHE1},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Troop* t = fighter(3, 10, c.figureCount, 4, 4, 5);
    fighter(5, 20, 1, 12, 10, 3);  // far away
    t->moveFlags = c.moveFlags;
    t->formation = c.formation;
    t->strikeCount = 4;
    // Left in place, this animation would go on playing on an idle troop; going idle must put it
    // back to 0.
    figures[10]->animKind = kAnimStrike;
    melee_fight_tick(3, 5);
    EXPECT_EQ(t->state, c.state);
    EXPECT_EQ(t->formation, c.formationAfter);
    EXPECT_EQ(t->strikeCount, 0);
    if (c.state == B_NIX) {
      EXPECT_EQ(figures[10]->animKind, 0);
    }
    EXPECT_FALSE(logged("sound 18 kind 8 at 4,4")) << "the enemy still stands";
  }
}

// The two blasts are logged 42 pixels apart, one column, so each figure explodes at its own cell.
// No second pass is needed to bring the count to 0.
TEST_F(MeleeTick, AnExplodingTroopBlowsUpEveryFigureInOnePass) {
  Troop* t = fighter(3, 10, 2, 5, 5, 5);
  t->troopClass = kClassExploding;
  fighter(5, 20, 2, 5, 6, 3);
  melee_fight_tick(3, 5);
  EXPECT_EQ(t->figureCount, 0);
  EXPECT_TRUE(logged("fire animation 0 at 546,408"));
  EXPECT_TRUE(logged("fire animation 0 at 588,408"));
}

// On a joining machine that owns the exploding troop its copy decides each blast and sends it (a
// kill by nobody was the host's, whose word came late: every pass meanwhile made another crater).
TEST_F(MeleeTick, AJoinersExplodingTroopBlowsUpOnItsOwnCopyAndSendsEachDeath) {
  fakes.multiplayer = 1;
  fakes.host = 0;
  Troop* t = fighter(3, 10, 2, 5, 5, 5);
  t->troopClass = kClassExploding;
  t->controller = 1;
  fighter(5, 20, 2, 5, 6, 3);
  melee_fight_tick(3, 5);
  EXPECT_EQ(t->figureCount, 0);
  int deaths = 0;
  // Other messages may lie in the queue too, so only the deaths are counted: one for each of the
  // two figures.
  for (const auto& m : fakes.sent) deaths += m.type == MSG_DEL_BASE;
  EXPECT_EQ(deaths, 2);
}

TEST_F(MeleeTick, AGhostPossessesTheFigureItReaches) {
  Troop* g = fighter(3, 10, 2, 5, 5, 5);
  Troop* u = fighter(5, 20, 1, 5, 6, 3);
  // The ghost's way of fighting hangs on the class letter of the figure, not on the troop's class.
  // Both figures carry it, but there is just one enemy figure to possess, so one ghost is spent
  // and the count falls from 2 to 1.
  figures[10]->classLetter = figures[11]->classLetter = 240;
  melee_fight_tick(3, 5);
  EXPECT_NE(figures[20]->figureMarks & 0x04, 0);
  EXPECT_EQ(figures[20]->actionTimer, 250);
  EXPECT_EQ(u->targetTroop, 5) << "the possessed troop turns on itself";
  EXPECT_EQ(g->figureCount, 1) << "the second ghost finds the figure already taken";
  EXPECT_EQ(figures[10]->classLetter, 0) << "the ghost's record is cleared";
}

// Slot 0 of a cell is the front place. The figure is moved to slot 1 by hand first, and the enemy
// gets 50 hit points so that it outlives the blow.
TEST_F(MeleeTick, ASideFigureThatStrikesStepsIntoTheFrontPlace) {
  fighter(3, 10, 1, 5, 5, 5);
  fighter(5, 20, 1, 5, 6, 3);
  figures[20]->hp = 50;
  cell(5, 5).figureSlots[0] = uint16_t{0};
  cell(5, 5).figureSlots[1] = uint16_t{10};
  melee_fight_tick(3, 5);
  EXPECT_EQ(cell(5, 5).figureSlots[0], 10);
  EXPECT_EQ(cell(5, 5).figureSlots[1], 0);
}

TEST_F(MeleeTick, WithTheFrontTakenTheFigureStepsTowardTheStruckFigureAndSlidesThere) {
  Troop* t = fighter(3, 10, 1, 5, 5, 5);
  fighter(5, 20, 1, 7, 5, 3);
  figures[20]->hp = 50;
  cell(5, 5).figureSlots[0] = uint16_t{30};  // somebody else holds the front
  cell(5, 5).figureSlots[1] = uint16_t{10};
  step_to_front(10, 20);
  // The first free front next to (7, 5) is (6, 4), one step of the second ring away.
  EXPECT_EQ(figures[10]->col, 6);
  EXPECT_EQ(figures[10]->row, 4);
  EXPECT_EQ(figures[10]->cell, index(6, 4));
  EXPECT_EQ(cell(6, 4).figureSlots[0], 10);
  EXPECT_EQ(cell(5, 5).figureSlots[1], 0);
  // The figure belongs to its new cell at once, while the pixel offset holds the distance still to
  // be shown: 63 is one and a half columns of 42 pixels, and 34 is one row.
  EXPECT_EQ(figures[10]->pixelX, 63) << "still drawn where it stood";
  EXPECT_EQ(figures[10]->pixelY, -34);
  ASSERT_NE(figures[10]->figureFlags & kFlagSliding, 0);

  // Each pass shortens the offset until the sliding flag goes out. The limit of 20 keeps a slide
  // that never ends from hanging the test, and rounding may leave one pixel.
  for (int i = 0; i < 20 && (figures[10]->figureFlags & kFlagSliding); ++i) melee_fight_tick(3, 5);
  EXPECT_EQ(figures[10]->figureFlags & kFlagSliding, 0);
  EXPECT_LE(std::abs(figures[10]->pixelX), 1);
  EXPECT_LE(std::abs(figures[10]->pixelY), 1);

  // The front place is emptied first, so the figure staying in slot 2 is due to the block flag and
  // not to a lack of room.
  t->moveFlags = 1;  // a block troop never leaves its place for the front
  cell(6, 4).figureSlots[0] = uint16_t{0};
  cell(6, 4).figureSlots[2] = uint16_t{10};
  step_to_front(10, 20);
  EXPECT_EQ(cell(6, 4).figureSlots[2], 10);
}

}  // namespace
