// A level file: its sections, then its LevelInfo block; the preview between them is generated
// (zeros); an empty LevelInfo part leaves the file without its trailer. The file is loaded as a
// battle start loads it, with the game's wiring (the event scripts go to battle control, the map
// surfaces to the display, the structures' tile properties to the troops), unloaded again, and its
// trailer read as the menus read it and as the network game's setup reads it (with its own settings
// over the file's, when the file's first byte is odd). Shift is held, as a player may hold it, so the load skips
// preloading the battle's 339 textures, which no file changes and which would take most of a run.
#include <cstdio>
#include <vector>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "battle/control/reset.h"
#include "battle/troops/reset.h"
#include "data/level_file.h"
#include "data/level_load.h"
#include "data/level_unload.h"
#include "data/reset.h"
#include "fuzz_battle.h"
#include "fuzz_support.h"
#include "net/game_session.h"
#include "net/mp_level.h"
#include "net/reset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  fuzz::wire_game_once();
  fuzz::provide_level_archives();
  fuzz::InScratch inScratch;
  shiftDown = 1;
  std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 2);  // sections, LevelInfo
  fuzz::Bytes file = parts[0];
  if (!parts[1].empty()) {
    file.resize(file.size() + kPreviewBytes, 0);
    parts[1].resize(kLevelInfoBytes, 0);
    file.insert(file.end(), parts[1].begin(), parts[1].end());
  }
  const std::string path = fuzz::write_scratch("fuzz.gh2", file);
  if (load_level(path.c_str())) unload_level();
  read_level_info(nullptr, path.c_str(), true);
  fuzz::touch(&levelTrailer, sizeof levelTrailer);
  std::snprintf(saveDir, sizeof saveDir, "%s", fuzz::scratch().c_str());
  gameSession.settings.custom = !file.empty() && (file[0] & 1);
  LevelTrailer trailer{};
  if (read_mp_level_trailer("fuzz.gh2", &trailer) > 3) __builtin_trap();
  reset_net_state();
  reset_data_state();
  reset_control_state();
  reset_troops_state();
  return 0;
}
