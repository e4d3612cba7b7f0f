// A whole battle of two computer players on the game's own threads and loops: the troops move, meet
// and fight, figures die and the referee books them, the computer players give orders and the
// referee decides; every frame is drawn and presented. The last frame is left as a picture.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "display/screenshot.h"
#include "platform/sys/clock.h"
#include "platform/window/present.h"

namespace {

// The real clock four times as fast: a battle minute takes a quarter of one.
class QuickClock : public plat::Clock {
 public:
  static constexpr int64_t kSpeed = 4;
  int64_t Counter() override { return plat::real_clock().Counter() * kSpeed; }
  int64_t Frequency() override { return plat::real_clock().Frequency(); }
  void Sleep(uint32_t ms) override { plat::real_clock().Sleep(static_cast<uint32_t>(ms / kSpeed)); }
};

class WholeBattle : public battletest::GameBattle {
 protected:
  void SetUp() override {
    plat::set_clock(&clock);
    GameBattle::SetUp();
  }
  void TearDown() override {
    GameBattle::TearDown();
    plat::set_clock(nullptr);
  }
  QuickClock clock;
};

void write_last_frame(const char* name) {
  const plat::PresentedFrame frame = plat::presented_frame();
  if (frame.pixels.empty()) return;
  std::filesystem::create_directories(battletest::artifact_folder());
  const std::string path = (battletest::artifact_folder() / name).string();
  EXPECT_TRUE(write_tga16(path.c_str(), reinterpret_cast<const uint8_t*>(frame.pixels.data()), frame.width,
                          frame.height, frame.width * 2));
}

TEST_F(WholeBattle, TwoComputerPlayersFightOnTheGamesThreadsUntilTheRefereeDecides) {
  start_level(11);
  const std::vector<int> cellsAtStart = battletest::figure_cells();

  // Frames handed over before the battle's are not the battle's: the display clears the screen when
  // it sets its mode at start-up.
  const uint64_t beforeBattle = plat::presented_serial();
  std::set<uint64_t> frames;
  int blankFrames = 0;
  int looks = 0;
  battlegen::RunOptions run;
  run.seconds = 240;
  run.seed = 11;
  run.observe = [&] {
    if (++looks % 40 != 0) return;
    const battletest::FrameLook look = battletest::look_at_presented_frame();
    if (look.checksum == 0 || look.serial <= beforeBattle) return;
    frames.insert(look.checksum);
    if (look.colours < 16) ++blankFrames;
  };
  const battlegen::BattleBooks books = battlegen::run_threaded(run);
  SCOPED_TRACE(battlegen::format_books(books));
  write_last_frame("whole_battle_last_frame.tga");

  const std::vector<int> cellsAtEnd = battletest::figure_cells();
  int moved = 0;
  for (size_t f = 0; f < cellsAtStart.size(); ++f)
    moved += cellsAtStart[f] >= 0 && cellsAtEnd[f] >= 0 && cellsAtStart[f] != cellsAtEnd[f] ? 1 : 0;
  EXPECT_GT(moved, 0) << "no figure left its cell";

  EXPECT_TRUE(books.decided);
  ASSERT_EQ(books.players.size(), 2u);
  int winners = 0, lost = 0;
  for (const battlegen::PlayerBooks& p : books.players) {
    SCOPED_TRACE(p.player);
    EXPECT_GE(p.controllerId, 2) << "both sides are computer players";
    EXPECT_EQ(p.refereeLosses, p.figuresLost) << "the referee booked every dead figure once";
    winners += p.won ? 1 : 0;
    lost += p.figuresLost;
  }
  EXPECT_EQ(winners, 1);
  EXPECT_GT(lost, 0) << "figures died";
  EXPECT_GT(books.aiOrders, 0);

  EXPECT_GT(books.frames, 0);
  EXPECT_GE(frames.size(), 2u) << "the presented frames change as the battle goes on";
  EXPECT_EQ(blankFrames, 0);
}

}  // namespace
