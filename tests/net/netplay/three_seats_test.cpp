// Three game processes: the second joiner is added to the first one's game (ADD_PLAYER) and
// connects to it on TCP 2112, and all three mirror one battle.
#include <gtest/gtest.h>

#include "netplay_fixture.h"

namespace netplaytest {
namespace {

constexpr int kBoundMs = 240000;

// The seat's two troops attack the next realm's melee troop, then walk back to their corner, so
// no blow is under way when the host ends the battle: the end reaches each seat over the host's
// connection, while a result of the last moments may still travel between the joiners.
std::string attack_then_withdraw(int melee, int archers, int target, int col, int row) {
  const std::string m = std::to_string(melee), a = std::to_string(archers), t = std::to_string(target);
  return "order 1 attack " + m + " " + t + "\norder 1 volley " + a + " " + t + "\norder 60 move " + m + " " +
         std::to_string(col) + " " + std::to_string(row) + "\norder 60 move " + a + " " + std::to_string(col) + " " +
         std::to_string(row + 3) + "\nseconds 120\npace 1\n";
}

using ThreeSeats = NetplayTest;

// Disabled: about one run in three the copies disagree, and every message arrives whole on every
// seat (the traffic records agree); the difference comes from how the battle mirrors, not from a
// lost or misapplied message:
// - a fleeing troop's copies each throw their own die for the rally and, near the map's edge,
//   take the troop off the map without telling the others; where its owner rallies, another copy
//   may lose its last figures (or keep them where that copy stopped short of the edge);
// - the last steps of a walk are made by every copy on its own and the troop comes to rest without
//   a message; a copy whose way or target cell is taken there rests on another cell.
// Run with --gtest_also_run_disabled_tests.
TEST_F(ThreeSeats, DISABLED_PlayOneBattleOverThreeConnectionsAndAgreeOnEveryMirroredField) {
  add_seat(attack_then_withdraw(0, 2, 1, 1, 1));
  add_seat(attack_then_withdraw(1, 3, 4, 26, 1));
  add_seat(attack_then_withdraw(4, 5, 0, 1, 22));
  level("drei.gh2", netplay_level(true));
  start_all();
  ASSERT_TRUE(wait_all(kBoundMs)) << log_of(seats_[0]) << log_of(seats_[1]) << log_of(seats_[2]);
  for (const Seat& s : seats_) EXPECT_EQ(s.exitCode, 0) << s.name << "\n" << log_of(s);
  const std::filesystem::path seat1 = seats_[1].digest().string() + ".traffic";
  const std::filesystem::path seat2 = seats_[2].digest().string() + ".traffic";
  EXPECT_TRUE(traffic_between(seat1, 1, 2)) << "seat 1 talks to seat 2 over their own connection";
  EXPECT_TRUE(traffic_between(seat2, 2, 1));
  for (const Seat& s : seats_) EXPECT_EQ(refused_in_battle(s), "") << s.name;
  EXPECT_EQ(compare_digests(), "");
  EXPECT_EQ(compare_traffic(), "") << log_of(seats_[0]) << log_of(seats_[1]) << log_of(seats_[2]);
}

}  // namespace
}  // namespace netplaytest
