// One battle of seeded random orders (attacks and walks anywhere on the map) between two or three
// seats, drawn as in the game, whose copies must agree at its end. Run only when GH2_NETPLAY_SOAK_SEED is set: the soak
// script (bench/netplay_soak.sh) plays many seeds, as their outcome depends on the machine's timing.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "netplay_fixture.h"

namespace netplaytest {
namespace soak_test {
namespace {

constexpr int kBoundMs = 300000;
constexpr int kBattleSeconds = 240;
constexpr int kOrderEverySeconds = 3;
constexpr int kAttackPercent = 40;

using Soak = NetplayTest;

TEST_F(Soak, SeededRandomOrdersLeaveEveryCopyAgreeing) {
  const char* seedText = std::getenv("GH2_NETPLAY_SOAK_SEED");
  if (!seedText) GTEST_SKIP() << "GH2_NETPLAY_SOAK_SEED not set";
  const char* seatsText = std::getenv("GH2_NETPLAY_SOAK_SEATS");
  const int seed = std::atoi(seedText);
  const int seats = seatsText && std::atoi(seatsText) == 2 ? 2 : 3;
  for (int k = 0; k < seats; ++k)
    add_seat("random " + std::to_string(seed * 10 + k + 1) + " " + std::to_string(kOrderEverySeconds) + " " +
             std::to_string(kAttackPercent) + "\nseconds " + std::to_string(kBattleSeconds) + "\npace 1\ndraw\n");
  level("soak.gh2", netplay_level(seats == 3));
  start_all();
  ASSERT_TRUE(wait_all(kBoundMs)) << "hang\n" << log_of(seats_[0]);
  for (const Seat& s : seats_) EXPECT_EQ(s.exitCode, 0) << s.name << "\n" << log_of(s);
  EXPECT_EQ(compare_digests(), "") << "disagreement";
  for (const Seat& s : seats_) {
    EXPECT_EQ(state_check_differences(s), "") << s.name << ": state check";
    std::printf("%s: state checks compared %d\n", s.name.c_str(), state_checks_compared(s));
  }
  EXPECT_EQ(compare_traffic(), "");
  // GH2_NETPLAY_SOAK_KEEP names a folder that receives the seats' logs, digests and traffic records
  // of a battle whose copies disagreed.
  const char* keep = std::getenv("GH2_NETPLAY_SOAK_KEEP");
  if (keep && *keep && HasFailure())
    std::filesystem::copy(root_.path(), keep,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace soak_test
}  // namespace netplaytest
