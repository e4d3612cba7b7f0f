// A seat's process dies in the middle of a three-seat battle: the other two see the connection
// go, end the battle, host a new game at once on the same ports and agree on what they mirrored.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "netplay_fixture.h"

namespace netplaytest {
namespace lost_peer_test {
namespace {

constexpr int kBoundMs = 240000;
constexpr int kBattleStartMs = 120000;
constexpr int kBattleSeconds = 600;
// Seat 2 dies within this much real time after its battle second kSkirmishQuiet, when every
// troop rests (some ten battle seconds later at the most on a quiet machine).
constexpr int kKillWithinMs = 700;

using LostPeer = NetplayTest;

// Seat 2 dies once every order of the skirmish is played out: each survivor ends the battle when
// it sees the loss, and a troop still on its way then would come to rest where that survivor's
// copy stopped.
TEST_F(LostPeer, TheOthersEndTheBattleHostAgainAndAgree) {
  const std::vector<std::string> orders = skirmish_orders(kBattleSeconds);
  add_seat(orders[0] + "rehost\n");
  add_seat(orders[1] + "rehost\n");
  add_seat(orders[2]);
  level("drei.gh2", skirmish_level());
  start_all();
  ASSERT_TRUE(wait_for_battle_second(seats_[2], kSkirmishQuiet, kBattleStartMs))
      << log_of(seats_[0]) << log_of(seats_[1]) << log_of(seats_[2]);
  const unsigned seed = std::random_device{}();
  std::mt19937 dice(seed);
  const int afterMs = static_cast<int>(dice() % kKillWithinMs);
  std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
  kill(seats_[2]);
  ASSERT_TRUE(wait_all(kBoundMs)) << log_of(seats_[0]) << log_of(seats_[1]);
  SCOPED_TRACE("seat 2 killed " + std::to_string(afterMs) + " ms after its battle second " +
               std::to_string(kSkirmishQuiet));
  for (int k = 0; k < 2; ++k) {
    const Seat& s = seats_[k];
    const std::string log = log_of(s);
    EXPECT_EQ(s.exitCode, 0) << s.name << "\n" << log;
    EXPECT_NE(log.find("connection 1: error"), std::string::npos) << s.name << " logs the loss\n" << log;
    EXPECT_NE(log.find("the close message ends the battle"), std::string::npos) << log;
    EXPECT_EQ(count_of(log, ": hosting \""), k == 0 ? 2u : 1u) << "hosts again at once\n" << log;
    EXPECT_EQ(refused_in_battle(s), "") << s.name;
  }
  EXPECT_TRUE(any_figure_dead(read_fields(seats_[0].digest())));
  EXPECT_EQ(compare_digests(), "");
}

}  // namespace
}  // namespace lost_peer_test
}  // namespace netplaytest
