/*
 * Plays whole small battles and checks that they repeat exactly, that two machines stay in step,
 * and that the tables hold together on each pass. A `BattleWorld` is built from text rows, given
 * troops and a seed, and then stepped. The troop code works on global tables, so a world must be
 * activated before its state is read or changed directly. Worlds are compared as lists of text
 * lines, which makes a difference readable in the test output.
 */
#include "support/battle_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/troops/battle_group.h"
#include "battle/troops/gates.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "support/testsupport.h"

namespace {

using gh2test::BattleWorld;
using gh2test::TroopSetup;

// gtest makes a new object for each test, so `state` is set up anew with `reset_troops_state`
// every time.
class Harness : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_troops_state};
};

std::vector<std::string> open_rows(int width, int height) {
  return std::vector<std::string>(height, std::string(width, '.'));
}

// Everything of world `w` that a peer must agree on, as text lines, for comparing two worlds.
std::vector<std::string> mirror_state(BattleWorld& w) {
  // The loops below read globals, which belong to whichever world was activated last.
  w.activate();
  std::vector<std::string> out;
  for (int i = 0; i < kRegimentSlots; ++i) {
    const Troop* t = troops[i];
    if (!t) continue;
    std::string line = "troop " + std::to_string(i) + " count " + std::to_string(t->figureCount) + " group " +
                       std::to_string(t->groupLink.get()) + " figures";
    // Goes through the full strength and not just the living, so places of fallen figures are
    // compared too. Where no figure is found only the number is written.
    for (int m = 0; m < troop_full_strength(*t); ++m) {
      const int f = troop_member(*t, m);
      line += " " + std::to_string(f);
      if (const Figure* fig = figure_at(f)) line += ":" + std::to_string(fig->hp);
    }
    out.push_back(line);
  }
  for (int c = 0; c < mapCellCount; ++c) {
    std::string line;
    // Objects of a cell form a list that ends at index 0; the count stops a list that runs in a
    // circle.
    for (int i = mapCells[c].firstObject, n = 0; i != 0 && n < mapObjectCapacity; i = mapObjects[i].next, ++n)
      line += " " + std::to_string(mapObjects[i].type) + "/" + std::to_string(mapObjects[i].params[0]);
    // Cells without objects are left out, which keeps the comparison short. The cell number in the
    // line still exposes an object in the wrong cell.
    if (!line.empty()) out.push_back("cell " + std::to_string(c) + line);
  }
  for (int x = 0; x < complexCount; ++x)
    out.push_back("structure " + std::to_string(x) + " state " + std::to_string(complexes[x].complexState));
  return out;
}

// Where every living figure stands and how it fares, as text lines.
std::vector<std::string> figure_positions(BattleWorld& w) {
  w.activate();
  std::vector<std::string> out;
  for (int i = 0; i < kRegimentSlots; ++i) {
    const Troop* t = troops[i];
    if (!t) continue;
    // Covers only the living members, unlike `mirror_state`, and adds the cell where each one
    // stands.
    for (int m = 0; m < troop_figure_count(*t); ++m)
      if (const Figure* f = member_figure(*t, m))
        out.push_back(std::to_string(i) + "/" + std::to_string(m) + " cell " + std::to_string(f->cell) + " hp " +
                      std::to_string(f->hp));
  }
  return out;
}

TEST_F(Harness, ABattleReplayedAfterAResetPlaysAlike) {
  // Ridges with gaps at alternate ends: the armies need routes longer than a written path holds,
  // whose cut lengths come from the run-time generator.
  std::vector<std::string> rows = open_rows(30, 90);
  for (const int ridge : {20, 45, 70}) {
    rows[static_cast<size_t>(ridge)] = std::string(30, '#');
    // Row 45 opens at columns 1 to 3, rows 20 and 70 at 26 to 28, so an army has to cross the map
    // between ridges.
    const int gap = ridge == 45 ? 1 : 26;
    rows[static_cast<size_t>(ridge)].replace(static_cast<size_t>(gap), 3, "...");
  }
  // Builds a new world from the same rows, troops and seed each time, so a difference between two
  // runs can only come from state that outlived the first.
  const auto play = [&rows] {
    BattleWorld w(rows);
    for (int i = 0; i < 2; ++i) {
      w.add_troop({.slot = i, .col = 4 + 12 * i, .row = 3, .figures = 8, .controller = 1, .owner = 0, .hp = 5});
      w.add_troop({.slot = 10 + i, .col = 4 + 12 * i, .row = 85, .figures = 8, .controller = 2, .owner = 1, .hp = 5});
    }
    w.command = true;
    w.seed(9);
    for (int p = 0; p < 1500; ++p) w.step();
    return figure_positions(w);
  };
  const std::vector<std::string> first = play();
  // Must stand between the two runs: it is what the second one relies on for a clean start.
  reset_troops_state();
  EXPECT_EQ(play(), first);
}

TEST_F(Harness, TwoJoinedWorldsAgreeAfterAScriptedMelee) {
  std::vector<std::string> rows = open_rows(30, 20);
  rows[8] = "..........GG..................";
  // Only `a` plays the battle; `b` changes through the messages that `deliver` hands over.
  BattleWorld a(rows), b(rows);
  a.join(b);
  const TroopSetup setups[] = {
      {.slot = 1, .col = 12, .row = 10, .figures = 4, .controller = 1, .owner = 0, .hp = 6, .steadfast = true},
      {.slot = 2, .col = 12, .row = 11, .figures = 4, .controller = 2, .owner = 1, .hp = 4, .steadfast = true},
      {.slot = 3, .col = 18, .row = 10, .figures = 1, .controller = 1, .owner = 0, .hp = 6, .hero = true},
  };
  for (const TroopSetup& s : setups) {
    a.add_troop(s);
    TroopSetup remote = s;
    // Controllers 1 and 2 become 5 and 6 in `b`.
    remote.controller = s.controller + 4;  // the same troops belong to the other machine
    b.add_troop(remote);
  }
  // Troops were last added to `b`, and the group and gate calls below act on the active world.
  a.activate();
  EXPECT_EQ(join_battle_group(1, 3), 3) << "the hero leads";
  // The gate fills columns 10 and 11 of row 8. Opening it gives the comparison a change besides
  // the fighting.
  operate_gate(10, 8, kGateOpen);
  a.start_fight(1, 2);
  a.seed(7);
  const int passes = a.run(3000, [&] { return a.living(1) == 0 || a.living(0) == 0; });
  EXPECT_LT(passes, 3000) << "the melee ends";
  // The two troops of 4 and the hero make 9 figures at the start.
  EXPECT_LT(a.living(0) + a.living(1), 9) << "figures died";
  // The group must still exist, or the comparison would not cover group links.
  EXPECT_NE(troops[1]->groupLink.get(), 0);
  // Without delivered messages the worlds could agree only because nothing had happened.
  EXPECT_GT(a.deliver(), 0);
  EXPECT_EQ(mirror_state(b), mirror_state(a));
}

TEST_F(Harness, AMiniBattleRunsUntilOneSideIsGoneAndKeepsItsTablesSound) {
  BattleWorld w(open_rows(24, 16));
  for (int i = 0; i < 3; ++i) {
    w.add_troop({.slot = i, .col = 3 + 6 * i, .row = 4, .figures = 5, .controller = 1, .owner = 0, .hp = 5});
    w.add_troop({.slot = 10 + i, .col = 3 + 6 * i, .row = 10, .figures = 5, .controller = 2, .owner = 1, .hp = 4});
  }
  w.command = true;
  w.seed(3);
  int passes = 0;
  // The limit of 20000 passes ends a battle in which the sides never finish each other; the last
  // check then fails.
  while (passes < 20000 && w.living(0) > 0 && w.living(1) > 0) {
    w.step();
    ++passes;
    const std::vector<std::string> broken = w.broken_invariants();
    // gtest evaluates the message only on failure, so `front()` is not called on an empty list.
    // Checking after each step names the pass that broke a table.
    ASSERT_TRUE(broken.empty()) << "pass " << passes << ": " << broken.front();
  }
  EXPECT_TRUE(w.living(0) == 0 || w.living(1) == 0) << "after " << passes << " passes";
}

}  // namespace
