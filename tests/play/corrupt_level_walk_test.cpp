// Level files that the loader refuses, as a player meets them: one overwritten with random bytes
// before the game starts is not in the level list; one that goes bad while the list is shown is
// refused with the loader's message when the battle is started, and the list stays.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "paths.h"

namespace play {

namespace {

// Overwrites the level file of the seat's data set with as many random bytes as it holds.
void corrupt_level(Seat& s, const std::string& file) {
  const std::filesystem::path level = s.home() / "drive_c" / "gh2" / "gh2level" / file;
  const auto size = std::filesystem::file_size(level);
  std::mt19937 random(145);
  std::ofstream out(level, std::ios::binary | std::ios::trunc);
  for (uintmax_t i = 0; i < size; ++i) out.put(static_cast<char>(random() & 0xFF));
}

// Waits until the game has reported the text. The report's box is the desktop's own window (where
// the display has no fonts for it, the report goes to the game's standard error): the walk reads
// it in the game's log.
void expect_reported(Seat& s, const std::string& text) {
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream log(s.process().log());
    const std::string all{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    if (all.find(text) != std::string::npos) return;
    std::this_thread::sleep_for(200ms);
  }
  fail_step("report", "the game did not report \"" + text + "\"");
}

}  // namespace

TEST_F(Walk, a_corrupt_level_is_left_out_of_the_level_list) {
  walk([&] {
    corrupt_level(seat(), "Grenzland.gh2");
    paths::to_main_menu(seat());
    click(buttons::einzelspiel);
    click(buttons::first_level);
    hover(buttons::resting);
    see({"level_list_without_a_corrupt_level", screens::level_list.probes});
  });
}

TEST_F(Walk, a_level_gone_bad_since_the_list_was_read_is_refused_with_the_loaders_message) {
  walk([&] {
    paths::to_level_list(seat());
    corrupt_level(seat(), "Flussufer.gh2");
    click(buttons::schlacht_beginnen);
    hover(buttons::resting);
    expect_reported(seat(), "Fehlerhafte Leveldatei");
    // The list as it was read, no camp and no evaluation.
    see(screens::level_list);
  });
}

}  // namespace play
