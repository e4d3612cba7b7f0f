/*
 * Operates a gate by map cell and checks the effect on its structure record, on the messages for
 * other players and on the log of sounds. The fixture puts a gate and a wall on a 12 by 10 map
 * with multiplayer on, so a move that has to be announced leaves a message. Tests call
 * operate_gate and compare these records afterwards.
 */
#include "battle/troops/gates.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/troops/structure_damage.h"
#include "damage_fixture.h"

namespace {

constexpr int kGate = 1;  // the gate is structure 1, so the message shows the index
constexpr int kWall = 0;

// A gate over (4, 4) and (5, 4) with a picture for closed and open, and a wall at (8, 4).
class Gates : public DamageTest {
 protected:
  void SetUp() override {
    DamageTest::SetUp();
    Complex wall{};
    wall.maxHp = uint16_t{100};
    wall.anchorCol = uint16_t{8};
    wall.anchorRow = uint16_t{4};
    Complex gate = wall;
    gate.complexFlags = 1;
    gate.anchorCol = uint16_t{4};
    // The order gives the indices: wall 0 and gate 1, as kWall, kGate and the complexRef of the
    // cells expect.
    complexes_ = {wall, gate};
    make_map(12, 10);
    area(4, 4).complexRef = uint16_t{kGate};
    area(5, 4).complexRef = uint16_t{kGate};
    area(8, 4).complexRef = uint16_t{kWall};
    const int holder = create_map_object(kObjHpHolder, 2, 0, 0, 0, 0, 4, 4, 100);
    mapObjects[holder].params[0] = 2;
    dmg.levelObjects = {{}, {1, 500, -1}, {1, 501, -1}};
    dmg.structures[0][0] = {1, {0, 0, 19, 0}};
    dmg.structures[0][1] = {2, {0, 0, 21, 0}};
    fakes.multiplayer = 1;
  }
  Complex& gate() { return complexes[kGate]; }
  // The match covers cell (5, 4) alone, so a test that asks for the sound has to operate the gate
  // there.
  bool sound_played() const {
    for (const std::string& c : tick.calls)
      if (c.find("kind 9 at 5,4") != std::string::npos) return true;
    return false;
  }
};

TEST_F(Gates, OpenCloseLockAndUnlockFollowTheLockRules) {
  struct Case {
    const char* what;
    // Flag 1 marks a gate and flag 2 its lock, so 3 is a locked gate; state 0 is shut, 1 open.
    uint8_t flags, state;
    int action;
    uint8_t wantFlags, wantState;
    bool sent;
  };
  const Case cases[] = {
      {"an unlocked gate opens", 1, 0, kGateOpen, 1, 1, true},
      {"a locked gate stays shut", 3, 0, kGateOpen, 3, 0, false},
      {"closing a locked gate closes it and keeps the lock", 3, 1, kGateClose, 3, 0, true},
      {"an unlocked gate closes", 1, 1, kGateClose, 1, 0, true},
      {"locking touches only the lock", 1, 1, kGateLock, 3, 1, false},
      {"unlocking touches only the lock", 3, 0, kGateUnlock, 1, 0, false},
      {"an unknown action does nothing", 1, 0, 7, 1, 0, false},
  };
  for (const Case& c : cases) {
    gate().complexFlags = c.flags;
    gate().complexState = c.state;
    // The cases share one fixture, so both logs are emptied or an earlier move would count again.
    fakes.sent.clear();
    tick.calls.clear();
    operate_gate(5, 4, c.action);
    EXPECT_EQ(gate().complexFlags, c.wantFlags) << c.what;
    EXPECT_EQ(gate().complexState, c.wantState) << c.what;
    EXPECT_EQ(fakes.sent.size(), c.sent ? 1u : 0u) << c.what;
    EXPECT_EQ(sound_played(), c.sent) << c.what << ": the gate sound comes with every move";
  }
}

TEST_F(Gates, OpeningAndClosingSendTheStructureAndItsNewState) {
  operate_gate(4, 4, kGateOpen);
  operate_gate(4, 4, kGateClose);
  ASSERT_EQ(fakes.sent.size(), 2u);
  EXPECT_EQ(fakes.sent[0].type, 27);
  EXPECT_EQ(fakes.sent[0].mode, 2);
  // Two 32-bit values, low byte first: structure 1, then state 1 for open.
  EXPECT_EQ(fakes.sent[0].bytes, (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(fakes.sent[1].bytes, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Gates, OnlyAGateOnTheMapAnswers) {
  fakes.multiplayer = 1;
  // A wall, a cell given no structure, then one past the left, right and bottom edges.
  const std::pair<int, int> cells[] = {{8, 4}, {1, 1}, {-1, 4}, {12, 4}, {4, 10}};
  for (auto [col, row] : cells) operate_gate(col, row, kGateOpen);
  EXPECT_EQ(complexes[kWall].complexState, 0);
  EXPECT_TRUE(fakes.sent.empty());

  fakes.multiplayer = 0;
  operate_gate(4, 4, kGateOpen);
  EXPECT_EQ(gate().complexState, 1);
  EXPECT_TRUE(fakes.sent.empty()) << "a single-player game sends nothing";
}

}  // namespace
