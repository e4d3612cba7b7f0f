// Three game processes: the second joiner is added to the first one's game (ADD_PLAYER) and
// connects to it on TCP 2112, and all three mirror one battle.
#include <algorithm>

#include <gtest/gtest.h>

#include "netplay_fixture.h"

namespace netplaytest {
namespace three_seats_test {
namespace {

constexpr int kBoundMs = 240000;
// The orders and this length both build on the same quiet mark, which leaves ten seconds after it
// before the battle ends.
constexpr int kBattleSeconds = kSkirmishQuiet + 10;
constexpr int kSwordsmenHitPoints = 12;  // the generated data set's

using ThreeSeats = NetplayTest;

TEST_F(ThreeSeats, PlayASkirmishOverThreeConnectionsAndAgreeOnEveryMirroredField) {
  // Each string of orders becomes one seat, and the indexes 0 to 2 used below rely on there being
  // three.
  for (const std::string& orders : skirmish_orders(kBattleSeconds)) add_seat(orders);
  level("drei.gh2", skirmish_level());
  start_all();
  // A timeout stops the test here, as the digests and traffic records read below are the finished
  // processes' output.
  ASSERT_TRUE(wait_all(kBoundMs)) << log_of(seats_[0]) << log_of(seats_[1]) << log_of(seats_[2]);
  for (const Seat& s : seats_) EXPECT_EQ(s.exitCode, 0) << s.name << "\n" << log_of(s);
  const std::filesystem::path seat1 = seats_[1].digest().string() + ".traffic";
  const std::filesystem::path seat2 = seats_[2].digest().string() + ".traffic";
  EXPECT_TRUE(traffic_between(seat1, 1, 2)) << "seat 1 talks to seat 2 over their own connection";
  EXPECT_TRUE(traffic_between(seat2, 2, 1));
  // The fighting is looked for in the host's digest alone; compare_digests below ties the other
  // seats to it.
  const Fields host = read_fields(seats_[0].digest());
  EXPECT_TRUE(troop_hurt(host, 1, kSwordsmenHitPoints)) << "the melee";
  EXPECT_TRUE(troop_hurt(host, 4, kSwordsmenHitPoints)) << "the volley";
  EXPECT_TRUE(any_figure_dead(host)) << "a death";
  for (const Seat& s : seats_) EXPECT_EQ(refused_in_battle(s), "") << s.name;
  EXPECT_EQ(compare_digests(), "");
  int compared = 0;
  for (const Seat& s : seats_) {
    // A negative count is taken as 0 so that it cannot cancel another seat's checks: 2, -1 and 0
    // add up to 2.
    compared += std::max(0, state_checks_compared(s));
    EXPECT_EQ(state_check_differences(s), "") << s.name;
  }
  // Without this, a battle in which no check was ever compared would pass, having no differences
  // to report.
  EXPECT_GT(compared, 0) << "the copies checked each other during the battle";
  EXPECT_EQ(compare_traffic(), "") << log_of(seats_[0]) << log_of(seats_[1]) << log_of(seats_[2]);
}

}  // namespace
}  // namespace three_seats_test
}  // namespace netplaytest
