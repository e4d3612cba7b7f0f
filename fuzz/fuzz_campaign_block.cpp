// The campaign's "Kampagne" block as a save game's load meets it: a check-only pass, then the load
// that applies it (both must take the same bytes), and the block written again.
#include <vector>

#include "campaign/campaign.h"
#include "campaign/reset.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  const fuzz::Bytes block(data, data + size);  // exactly the block, for the sanitizers
  const auto size64 = static_cast<int64_t>(block.size());
  const int64_t checked = campaign.Load(block.data(), size64, false);
  const int64_t applied = campaign.Load(block.data(), size64, true);
  if (checked != applied || applied > size64) __builtin_trap();
  std::vector<uint8_t> out;
  campaign.Save(&out);
  reset_campaign_state();
  return 0;
}
