// Three game processes play ten battle minutes of seeded random orders while every connection runs
// through a relay that cuts its streams into pieces of random sizes and holds some of them back.
#include <gtest/gtest.h>

#include "netplay_fixture.h"
#include "support/net_relay.h"

namespace netplaytest {
namespace load_test {
namespace {

constexpr int kBoundMs = 300000;
constexpr long kAtLeastBattleMessages = 5000;
constexpr uint16_t kHostPort = 2111;
constexpr uint16_t kJoinerPort = 2112;

// Addresses of the relays beside the seats' own (.1, .2, .3): each joiner reaches the host through
// its own relay, which connects from the joiner's stand-in address; the host names that address
// to the first joiner, which so reaches the second through the third relay.
enum : int { kSeat1ToHost = 11, kSeat1StandIn = 12, kSeat2ToHost = 13, kSeat2StandIn = 14 };

gh2test::StreamScript cut_and_delay(uint32_t seed) {
  gh2test::StreamScript s;
  s.seed = seed;
  s.minPiece = 1;
  s.maxPiece = 300;
  s.maxDelayMs = 40;
  s.delayEvery = 8;
  return s;
}

// Walks around each troop's first place, far from the other armies: the battle lasts its ten
// minutes rather than ending with a beaten realm.
constexpr int kLevelWidth = 48, kArmiesGap = 24, kTroopsPerArmy = 4;
constexpr int kWanderCells = 3;

std::string random_orders(int seed) {
  return "random " + std::to_string(seed) + " 2 0\nwander " + std::to_string(kWanderCells) + "\nseconds 600\npace 1\n";
}

using Load = NetplayTest;

TEST_F(Load, TenBattleMinutesOfRandomOrdersThroughCuttingRelaysKeepEveryConnectionsRecordsEqual) {
  using gh2test::loopback_address;
  using gh2test::NetRelay;
  const std::string host = loopback_address(1), seat2 = loopback_address(3);
  const std::string seat1StandIn = loopback_address(kSeat1StandIn), seat2StandIn = loopback_address(kSeat2StandIn);
  NetRelay seat1ToHost(loopback_address(kSeat1ToHost), kHostPort, seat1StandIn, host, kHostPort, cut_and_delay(1),
                       cut_and_delay(2));
  NetRelay seat2ToHost(loopback_address(kSeat2ToHost), kHostPort, seat2StandIn, host, kHostPort, cut_and_delay(3),
                       cut_and_delay(4));
  NetRelay seat1ToSeat2(seat2StandIn, kJoinerPort, seat1StandIn, seat2, kJoinerPort, cut_and_delay(5),
                        cut_and_delay(6));
  ASSERT_EQ(seat1ToHost.port(), kHostPort);
  ASSERT_EQ(seat1ToSeat2.port(), kJoinerPort);

  add_seat(random_orders(101));
  add_seat(random_orders(202)).joinAddress = loopback_address(kSeat1ToHost);
  add_seat(random_orders(303)).joinAddress = loopback_address(kSeat2ToHost);
  level("drei.gh2", netplay_level(true, kLevelWidth, kArmiesGap, kTroopsPerArmy));
  start_all();
  ASSERT_TRUE(wait_all(kBoundMs)) << log_of(seats_[0]) << log_of(seats_[1]) << log_of(seats_[2]);
  for (const Seat& s : seats_) EXPECT_EQ(s.exitCode, 0) << s.name << "\n" << log_of(s);
  EXPECT_TRUE(seat1ToSeat2.passed(true) > 0 && seat1ToSeat2.passed(false) > 0) << "the joiners talk through the relay";
  EXPECT_NE(log_of(seats_[0]).find("time is up"), std::string::npos) << "ten battle minutes\n" << log_of(seats_[0]);
  EXPECT_GE(battle_messages_sent(), kAtLeastBattleMessages) << log_of(seats_[0]);
  for (const Seat& s : seats_) EXPECT_EQ(refused_in_battle(s), "") << s.name;
  EXPECT_EQ(compare_traffic(), "");
}

}  // namespace
}  // namespace load_test
}  // namespace netplaytest
