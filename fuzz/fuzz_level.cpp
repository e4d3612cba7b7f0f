// A level file: its sections, then its LevelInfo block; the preview between them is generated
// (zeros). The file is loaded as a battle start loads it, unloaded again, and its trailer read as
// the menus read it.
#include <vector>

#include "battle/troops/reset.h"
#include "data/level_file.h"
#include "data/level_load.h"
#include "data/level_unload.h"
#include "data/reset.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 2);  // sections, LevelInfo
  fuzz::Bytes file = parts[0];
  file.resize(file.size() + kPreviewBytes, 0);
  parts[1].resize(kLevelInfoBytes, 0);
  file.insert(file.end(), parts[1].begin(), parts[1].end());
  const std::string path = fuzz::write_scratch("fuzz.gh2", file);
  if (load_level(path.c_str())) unload_level();
  read_level_info(nullptr, path.c_str(), true);
  fuzz::touch(&levelTrailer, sizeof levelTrailer);
  reset_data_state();
  reset_troops_state();
  return 0;
}
