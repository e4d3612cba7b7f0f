// A battle saved in mid-fight: the file holds the blocks of every owner, loads into a freshly started
// game and saves again to the same bytes (but for the referee's start second: its time limits count
// again from the load), and the battle continued from it ends as the same battle never saved. The
// passes run in lock step on the fake clock, so a seeded battle repeats exactly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/referee_data.h"
#include "battle_fixture.h"
#include "core/game_clock.h"
#include "data/save_game.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/clock.h"
#include "platform/sys/paths.h"

namespace {

constexpr uint32_t kSeed = 5;
constexpr uint32_t kSeedAfterSave = 7;  // the drawing's generator: the battle's dice go on from the save
constexpr int kSaveAtSeconds = 12;
constexpr int kLimitSeconds = 240;
constexpr uint32_t kRoundMs = 40;

class SavedBattle : public battletest::GameBattle {
 protected:
  // The game clock was made on the real clock and keeps its frequency and the counter it began
  // from: the fake clock goes on from the real one's frequency and counter.
  void SetUp() override {
    fake.clock().Set(plat::real_clock().Counter());
    GameBattle::SetUp();
  }
  gh2test::FakeClockScope fake{plat::real_clock().Frequency()};

  battlegen::BattleBooks run(int seconds, uint32_t seed) {
    battlegen::RunOptions o;
    o.seconds = seconds;
    o.seed = seed;
    o.roundMs = kRoundMs;
    return battlegen::run_lockstep(o, fake.clock());
  }

  std::vector<uint8_t> save(const char* name) {
    const std::string file = save_path(name);
    EXPECT_EQ(save_game(file.c_str(), 0), 1);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(plat::read_file(file, bytes));
    return bytes;
  }
};

bool holds(const std::vector<uint8_t>& bytes, const std::string& tag) {
  return std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end()) != bytes.end();
}

// The file as a save right after loading it at `second` writes it: the referee restarts its clock
// for time limits and minimum times at the load.
std::vector<uint8_t> as_loaded_at(std::vector<uint8_t> bytes, int32_t second) {
  const std::string tag = "SAVESCHIRISCHIRI";
  const auto at = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
  if (at != bytes.end()) store_le(&*at + tag.size() + offsetof(RefereeData, startSeconds), second);
  return bytes;
}

void expect_same_books(const battlegen::BattleBooks& a, const battlegen::BattleBooks& b) {
  EXPECT_EQ(a.decided, b.decided);
  EXPECT_EQ(a.seconds, b.seconds);
  EXPECT_EQ(a.shots, b.shots);
  EXPECT_EQ(a.spells, b.spells);
  EXPECT_EQ(a.aiOrders, b.aiOrders);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.digest, b.digest);
  ASSERT_EQ(a.players.size(), b.players.size());
  for (size_t p = 0; p < a.players.size(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(a.players[p].won, b.players[p].won);
    EXPECT_EQ(a.players[p].troopsLost, b.players[p].troopsLost);
    EXPECT_EQ(a.players[p].figuresLost, b.players[p].figuresLost);
    EXPECT_EQ(a.players[p].refereeLosses, b.players[p].refereeLosses);
  }
}

TEST_F(SavedBattle, AMidBattleSaveLoadsIntoAFreshGameAndTheBattleEndsAsIfNeverSaved) {
  // The battle never saved.
  start_level(kSeed);
  const battlegen::BattleBooks firstPart = run(kSaveAtSeconds, kSeed);
  const battlegen::BattleBooks unsaved = run(kLimitSeconds, kSeedAfterSave);
  SCOPED_TRACE("never saved: " + battlegen::format_books(unsaved));
  ASSERT_TRUE(unsaved.decided);

  // The same battle, saved at the same second.
  battlegen::end_battle();
  restart();
  start_level(kSeed);
  expect_same_books(run(kSaveAtSeconds, kSeed), firstPart);
  const std::vector<uint8_t> saved = save("battle.ghs");
  // The file's own sections, and the blocks of the player table (with its computer players' AI
  // modules), the referee and the world clock right behind their sections' tags.
  for (const std::string tag : {"SAVEMAP   ", "SAVEUNITS ", "SAVESFX   ", "SAVEPLMU  PLAYERDATA", "KI_MODUL",
                                "SAVESCHIRISCHIRI", "HexGlobs", "SAVEPASSES", "SAVEDICE"}) {
    EXPECT_TRUE(holds(saved, tag)) << tag;
  }

  // Loaded into a freshly started game, it saves to the same bytes and ends the same way.
  battlegen::end_battle();
  restart();
  ASSERT_TRUE(battlegen::start_saved_battle(save_path("battle.ghs"), kSeed));
  battlegen::enter_battle_mode();
  EXPECT_TRUE(save("again.ghs") == as_loaded_at(saved, gameClock.GetSeconds())) << "the load changed what a save holds";
  const battlegen::BattleBooks continued = run(kLimitSeconds, kSeedAfterSave);
  SCOPED_TRACE("continued: " + battlegen::format_books(continued));
  expect_same_books(continued, unsaved);
}

}  // namespace
