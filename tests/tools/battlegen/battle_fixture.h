// A game started the way the game program starts, on a generated data set with a generated level of
// two armies, for battles run end to end by the game's own wiring. Every library's state is reset
// before and after each test (and by `restart`, which gives a freshly started game in between).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "battlegen/battle_books.h"
#include "battlegen/battle_drivers.h"
#include "battlegen/battle_start.h"
#include "support/testsupport.h"
#include "testdata/battle_dataset.h"

namespace battletest {

// The folder for pictures a test leaves behind: $GH2_TEST_ARTIFACTS, else <build>/test-artifacts.
std::filesystem::path artifact_folder();

// Resets the state of every library of the game (the platform's too, but for the file system).
void reset_game_state();

class GameBattle : public gh2test::PlatformTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A freshly started game: the running one shut down, every library reset, the hooks wired, the
  // program's start-up run.
  void restart();
  // Starts the battle of the generated level (every side a computer player unless one is idle).
  void start_level(uint32_t seed, int idleSide = battlegen::kNoIdleSide);

  std::string level_path() const { return (home.path() / "battle.gh2").string(); }
  std::string save_path(const char* name) const { return (home.path() / name).string(); }

  testdata::BattleLevelOptions level;  // the level written by SetUp
  gh2test::ResetState state{reset_game_state};
};

// Every figure's cell (index = figure number; -1 none).
std::vector<int> figure_cells();

// A frame in the present slot: its FNV-1a checksum, the number of different pixel values and the
// slot's serial of the frame.
struct FrameLook {
  uint64_t checksum = 0;
  int colours = 0;
  uint64_t serial = 0;
};
FrameLook look_at_presented_frame();

}  // namespace battletest
