// Save files as a load reads them: the whole image is walked section by section and every tag,
// count and size checked before anything of the running game would change. The last byte picks a
// battle's or a campaign's load.
#include <vector>

#include "data/load_game_parse.h"
#include "data/reset.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  if (size == 0) return 0;
  const bool campaign = (data[size - 1] & 1) != 0;
  std::vector<uint8_t> image(data, data + size - 1);  // exactly the file, for the sanitizers
  SaveImage parsed;
  const char* what = nullptr;
  parse_save_image(image.data(), image.size(), campaign, &parsed, &what);
  reset_data_state();
  return 0;
}
