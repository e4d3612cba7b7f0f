// Level files that the loader refuses, as a player meets them: one overwritten with random bytes
// before the game starts is not in the level list; one that goes bad while the list is shown is
// refused with the loader's message when the battle is started, and the list stays.
#include <filesystem>
#include <fstream>
#include <random>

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

}  // namespace play
