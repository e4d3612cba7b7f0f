// Save files as the game loads them: the whole image is parsed (every tag, count and size checked
// before anything changes), installed into the tables and rebuilt, with the game's wiring so the
// other owners' blocks reach their readers; a loaded battle then runs a few troop ticks and is
// saved again, and the level is unloaded. The last byte picks a battle's or a campaign's load.
#include <string>
#include <vector>

#include "battle/control/reset.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tick.h"
#include "data/level_unload.h"
#include "data/reset.h"
#include "data/save_game.h"
#include "fuzz_battle.h"
#include "fuzz_support.h"

namespace {

constexpr int kTicks = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  fuzz::wire_game_once();
  fuzz::provide_level_archives();
  fuzz::InScratch inScratch;
  if (size == 0) return 0;
  const bool campaign = (data[size - 1] & 1) != 0;
  const std::string path = fuzz::write_scratch("fuzz.sav", data, size - 1);
  if (load_game(path.c_str(), campaign ? 1 : 0)) {
    if (!campaign)
      for (int k = 0; k < kTicks; ++k) update_troops(10);
    const std::vector<uint8_t> again = save_game_bytes(campaign);
    fuzz::touch(again.data(), again.size());
  }
  unload_level();
  reset_data_state();
  reset_control_state();
  reset_troops_state();
  return 0;
}
