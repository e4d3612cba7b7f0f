// Replays generated battles and compares the world's digest after every pass with the digests
// recorded in tests/fixtures/battle_replay: a change meant to make the simulation faster must play
// the same battle, with the same dice in the same order, the same targets and the same ties.
//
// To record the digests anew (only for a change that is meant to play differently), run the test
// with GH2_RECORD_REPLAY set to the folder to write into.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "battle/control/reset.h"
#include "battle/troops/reset.h"
#include "support/beside_program.h"
#include "support/sim_battle.h"
#include "support/testsupport.h"

namespace {

constexpr int kPasses = 400;
constexpr int kFrontGap = 8;  // rows between the armies' front ranks: melee within the first 200 passes

struct ReplayCase {
  int perSide;
  const char* file;
};

const ReplayCase kCases[] = {
    {25, "25_a_side.txt"},
    {100, "100_a_side.txt"},
    {200, "200_a_side.txt"},
};

void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.perSide << " troops a side"; }

std::string hex(uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// The recorded digests, one a line; lines starting with '#' are notes.
std::vector<std::string> read_digests(const std::filesystem::path& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') out.push_back(line);
  return out;
}

void write_digests(const std::filesystem::path& path, const ReplayCase& c, const std::vector<std::string>& digests) {
  std::ofstream out(path);
  out << "# " << c.perSide << " troops a side, front ranks " << kFrontGap << " rows apart: world digest after each of "
      << digests.size() << " passes\n";
  for (const std::string& d : digests) out << d << '\n';
}

class BattleReplay : public ::testing::TestWithParam<ReplayCase> {
 protected:
  gh2test::ResetState state{reset_troops_state, reset_control_state};
};

TEST_P(BattleReplay, PlaysTheRecordedBattlePassForPass) {
  const ReplayCase& c = GetParam();
  const char* recordDir = std::getenv("GH2_RECORD_REPLAY");
  const std::filesystem::path recorded = gh2test::beside_program(GH2_REPLAY_DIGESTS) / c.file;
  const std::vector<std::string> expected = recordDir ? std::vector<std::string>{} : read_digests(recorded);
  if (!recordDir) {
    ASSERT_EQ(expected.size(), static_cast<size_t>(kPasses)) << recorded;
  }

  int figures = 0;
  auto world = gh2test::make_sim_battle(c.perSide, &figures, kFrontGap);
  std::vector<std::string> digests;
  for (int pass = 0; pass < kPasses; ++pass) {
    world->step(gh2test::kSimTicksPerPass);
    digests.push_back(hex(gh2test::world_digest()));
    if (!recordDir) {
      ASSERT_EQ(digests.back(), expected[static_cast<size_t>(pass)]) << "after pass " << pass + 1;
    }
  }
  EXPECT_EQ(world->broken_invariants(), std::vector<std::string>{});
  EXPECT_LT(world->living(0) + world->living(1), figures) << "the battle was fought";
  if (recordDir) write_digests(std::filesystem::path(recordDir) / c.file, c, digests);
}

INSTANTIATE_TEST_SUITE_P(GeneratedBattles, BattleReplay, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReplayCase>& info) {
                           return std::to_string(info.param.perSide) + "TroopsASide";
                         });

}  // namespace
