/*
 * Fires shots through fire_shot on an open text map and judges them by the number it answers and
 * by what is left in the effect slots. A test places shooter troop 1 and target troop 2, then
 * passes the shooter, the target troop or -1 for a cell shot, and the weapon kind. Dice, network
 * switch, sending and sound are hooks onto one shared record: rolls are scripted before the shot
 * and the record is read after it. Map, troops and effect slots are global, so looped cases reset
 * them before placing troops again.
 */
#include "battle/troops/fire_shot.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "battle/troops/effect_slot.h"
#include "targeting_fixture.h"

namespace {

struct Fakes {
  std::deque<int> rolls;  // scripted dice, 0 once used up
  int multiplayer = 0;
  std::vector<int> sent;         // shooters of sent shots
  std::vector<int> kindAtSound;  // kind of slot 1 when the shot sound plays
};
// The hook lambdas capture nothing, so they reach the running test's record through this pointer.
// It has to be set before a hook can run.
Fakes* fake = nullptr;

class FireShotTest : public TargetingTest {
 protected:
  void SetUp() override {
    TargetingTest::SetUp();
    fake = &fakes_;
    troopsHooks.random = [] {
      // An empty script answers 0 instead of failing, so a test scripts just the draws it cares
      // about and later ones are still predictable.
      if (fake->rolls.empty()) return 0;
      const int r = fake->rolls.front();
      fake->rolls.pop_front();
      return r;
    };
    troopsHooks.multiplayerOn = [] { return fake->multiplayer; };
    troopsHooks.sendInitSchuss = [](int t, int, int, int, int) { fake->sent.push_back(t); };
    troopsHooks.playEventSound = [](int, int, int, int, int, int, int) {
      fake->kindAtSound.push_back(effect_slot_kind(1));
    };
    load_seen_map(std::vector<std::string>(12, std::string(20, '.')));
  }
  void TearDown() override {
    // The lambdas dereference this pointer, so no shot may be fired from here on.
    fake = nullptr;
    TargetingTest::TearDown();
  }
  // A shooter of `figures` figures at (3, 5) with short range 2 and long range 6, and a target
  // troop of one figure at (col, 5).
  Troop* shooter(int kind, int count, int targetCol) {
    // Up to three figures share the cell (3, 5). A larger count gives exactly four figures, the
    // fourth at (3, 4), so 4 is the largest count that is honoured.
    std::vector<std::pair<int, int>> where(static_cast<size_t>(count), {3, 5});
    if (count > 3) where = {{3, 5}, {3, 5}, {3, 5}, {3, 4}};
    Troop* s = army(1, where, 1, true);
    s->rangedKind = static_cast<uint8_t>(kind);
    s->shortRange = 2;
    s->longRange = 6;
    // The target's figure is number 10, which is the answer the tests expect from a shot that
    // succeeds against this troop.
    army(2, {{targetCol, 5}}, 10, false);
    return s;
  }
  static int slots_of_kind(int kind) {
    int n = 0;
    for (int i = 0; i < kEffectSlots; ++i) n += effect_slot_kind(i) == kind;
    return n;
  }
  // Where a slot's line ends, in map pixels.
  static std::pair<int, int> line_end(int slot) {
    // The slot keeps the length and the sign of each axis apart, so the end is the start plus sign
    // times distance.
    const EffectSlot& s = effectSlots[slot];
    return {s.x + s.signX * s.distX, s.y + s.signY * s.distY};
  }
  static std::pair<int, int> cell_pixel(int col, int row) {
    // Cells are 42 by 34 pixels behind a border of 7, and rows that are odd after adding 7 are
    // shifted by 21. Cell (8, 6) gives 15 * 42 + 21 = 651 and 13 * 34 = 442; cell (9, 5) gives 672
    // and 408.
    return {(col + 7) * 42 + ((row + 7) & 1 ? 21 : 0), (row + 7) * 34};
  }
  Fakes fakes_;
};

TEST_F(FireShotTest, OnlyTroopShotsNeedTheRange) {
  struct Case {
    const char* what;
    int kind, targetCol;
    bool atCell;
    int expected;
  };
  // Shooter and target share row 5, so the distance is targetCol - 3. Distances 1, 2, 6 and 7 sit
  // on both sides of the limits 2 and 6, which both still count as in range.
  const Case cases[] = {
      {"closer than the short range", 3, 4, false, 0}, {"at the short range", 3, 5, false, 10},
      {"at the long range", 3, 9, false, 10},          {"beyond the long range", 3, 10, false, 0},
      {"a bolt has no range", 0, 14, false, 10},       {"a cell shot has no range", 3, 14, true, kCellShotFigure},
  };
  for (const Case& c : cases) {
    load_seen_map(std::vector<std::string>(12, std::string(20, '.')));
    reset_troop_tables();
    reset_effect_slots();
    Troop* s = shooter(c.kind, 1, c.targetCol);
    // A target cell is packed with the row in the upper 16 bits and the column in the lower 16. It
    // matters when the target troop passed is -1.
    s->targetCell = 5 << 16 | c.targetCol;
    EXPECT_EQ(fire_shot(1, 0, c.atCell ? -1 : 2, c.kind), c.expected) << c.what;
    EXPECT_EQ(slots_of_kind(kEffectBuilding), 0) << c.what;
  }
}

TEST_F(FireShotTest, MissilesTakeTheirKindOnlyAfterTheSlotIsFilled) {
  struct Case {
    int kind, missileFlags;
    int effect;
  };
  const Case cases[] = {{1, 0, kEffectMissile},      {1, 1, kEffectBurningMissile}, {3, 1, kEffectMissile},
                        {9, 0, kEffectMissileLight}, {12, 0, kEffectDart},          {40, 0, kEffectShot},
                        {0, 0, kEffectBolt}};
  for (const Case& c : cases) {
    load_seen_map(std::vector<std::string>(12, std::string(20, '.')));
    reset_troop_tables();
    reset_effect_slots();
    fakes_.kindAtSound.clear();
    // For the bolt the troop itself carries weapon 1 while fire_shot is asked for kind 0, so the
    // effect has to follow the argument.
    shooter(c.kind == 0 ? 1 : c.kind, 1, 7)->missileFlags = static_cast<uint8_t>(c.missileFlags);
    ASSERT_EQ(fire_shot(1, 0, 2, c.kind), 10) << "kind " << c.kind;
    EXPECT_EQ(effect_slot_kind(1), c.effect) << "kind " << c.kind;
    EXPECT_EQ(effectSlots[1].owner, 1);
    if (c.kind != 0) {
      // Comparing the whole list also requires that the sound plays exactly once per shot, while
      // the slot still has its provisional kind.
      EXPECT_EQ(fakes_.kindAtSound, std::vector<int>{kEffectBuilding}) << "kind " << c.kind;
    }
  }
}

TEST_F(FireShotTest, CellShotSpreadsOnlyForSeveralFigures) {
  Troop* s = shooter(3, 1, 12);
  s->targetCell = 6 << 16 | 8;
  fakes_.rolls = {1, 2};
  ASSERT_EQ(fire_shot(1, 0, -1, 3), kCellShotFigure);
  EXPECT_EQ(line_end(1), cell_pixel(8, 6));
  EXPECT_EQ(fakes_.rolls.size(), 2u) << "no draws for a single figure";

  load_seen_map(std::vector<std::string>(12, std::string(20, '.')));
  reset_troop_tables();
  reset_effect_slots();
  s = shooter(3, 4, 12);
  s->targetCell = 6 << 16 | 8;
  // Roll 2 moves the column by +1 and roll 0 moves the row by -1, so the shot aimed at (8, 6) ends
  // at (9, 5).
  fakes_.rolls = {2, 0};  // four figures: each coordinate moves by roll % 3 - 1
  ASSERT_EQ(fire_shot(1, 0, -1, 3), kCellShotFigure);
  EXPECT_EQ(line_end(1), cell_pixel(9, 5));
}

TEST_F(FireShotTest, VolleyStopsAtTheBarrelThatMisfires) {
  shooter(7, 1, 7);
  // Per barrel: two scatter draws, then the misfire roll (100 goes off, 10 fails for a = 5).
  fakes_.rolls = {0, 0, 99, 0, 0, 99, 0, 0, 9, 0, 0, 99};
  // The third barrel rolls the misfire, yet its missile is already in a slot: three shots fly
  // although the answer is 0. The last three rolls stay unused.
  EXPECT_EQ(fire_shot(1, 0, 2, 7), 0);
  EXPECT_EQ(slots_of_kind(kEffectShot), 3);
  EXPECT_EQ(slots_of_kind(kEffectBuilding), 0) << "the shot's own slot is given back";
  // Six barrels with three draws each use 18 rolls, and 99 lets every barrel go off.
  fakes_.rolls = std::deque<int>(18, 99);
  reset_effect_slots();
  EXPECT_EQ(fire_shot(1, 0, 2, 7), 10);
  EXPECT_EQ(slots_of_kind(kEffectShot), 6);
}

TEST_F(FireShotTest, BurstAndHeavyBallMisfireBeforeLaunching) {
  struct Case {
    int kind, roll;
    int answer, missiles, effect;
  };
  const Case cases[] = {
      {8, 9, 0, 0, kEffectFragment},
      {8, 99, 10, 12, kEffectFragment},
      {10, 13, 0, 0, kEffectHeavyBall},
      {10, 99, 10, 1, kEffectHeavyBall},
  };
  for (const Case& c : cases) {
    load_seen_map(std::vector<std::string>(12, std::string(20, '.')));
    reset_troop_tables();
    reset_effect_slots();
    shooter(c.kind, 1, 7);
    // One roll is enough because the misfire is drawn first; draws after it get 0.
    fakes_.rolls = {c.roll};
    EXPECT_EQ(fire_shot(1, 0, 2, c.kind), c.answer) << "kind " << c.kind << ", roll " << c.roll;
    EXPECT_EQ(slots_of_kind(c.effect), c.missiles) << "kind " << c.kind << ", roll " << c.roll;
  }
  // Reads the slot left by the last case, so the successful heavy ball has to stay at the end of
  // the table.
  EXPECT_EQ(effectSlots[1].direction, 1) << "a heavy ball remembers its firing figure";
}

TEST_F(FireShotTest, FlameBurnsAFanOfFifteenCells) {
  shooter(5, 1, 6);
  ASSERT_EQ(fire_shot(1, 0, 2, 5), 10);
  int burning = 0;
  for (int i = 0; i < mapCellCount; ++i) burning += (cellAreas[i].areaBits & 0x8000) != 0;
  EXPECT_EQ(burning, 15);
  EXPECT_EQ(slots_of_kind(kEffectBuilding) + slots_of_kind(kEffectShot), 0) << "no missile flies";
}

TEST_F(FireShotTest, RefusedShotsTakeNoSlot) {
  struct Case {
    const char* what;
    int setup;
  };
  const Case cases[] = {
      {"a dead target", 0},     {"a dead shooter", 1},   {"a peer's troop in a network game", 2},
      {"a hill in the way", 3}, {"every slot taken", 4}, {"a burst weapon from a cave", 5},
  };
  for (const Case& c : cases) {
    load_seen_map(std::vector<std::string>(12, std::string(20, '.')));
    reset_troop_tables();
    reset_effect_slots();
    fakes_.multiplayer = 0;
    Troop* s = shooter(c.setup == 5 ? 28 : 3, 1, 7);
    int kind = s->rangedKind;
    switch (c.setup) {
      case 0: troops[2]->figureCount = 0; break;
      case 1: s->figureCount = 0; break;
      case 2:
        fakes_.multiplayer = 1;
        s->controller = 5;
        break;
      case 3: at(5, 5).elevation = 9; break;
      case 4:
        // The slots are filled with a finished kind, so the count of provisional slots below still
        // has to be 0.
        for (int i = 0; i < kEffectSlots; ++i) effectSlots[i].kind = kEffectShot;
        break;
      case 5: at(3, 5).terrain = kCaveTerrain; break;
    }
    EXPECT_EQ(fire_shot(1, 0, 2, kind), 0) << c.what;
    EXPECT_EQ(slots_of_kind(kEffectBuilding), 0) << c.what;
  }
}

TEST_F(FireShotTest, NetworkShotsAreSentButNotTheirReplays) {
  fakes_.multiplayer = 1;
  Troop* s = shooter(3, 1, 7);
  s->controller = 5;
  // The complement ~1 marks an order for troop 1 that came from a peer. It fires although the
  // controller is foreign, and it must not be sent again.
  EXPECT_EQ(fire_shot(~1, 0, 2, 3), 10) << "a peer's shot replayed here";
  EXPECT_TRUE(fakes_.sent.empty());
  s->controller = 1;
  EXPECT_EQ(fire_shot(1, 0, 2, 3), 10);
  EXPECT_EQ(fakes_.sent, std::vector<int>{1});
}

}  // namespace
