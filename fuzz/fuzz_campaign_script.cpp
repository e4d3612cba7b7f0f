// Campaign scripts: a script and a map picture read into the campaign, then every position listed
// and a few turns run (fast and slow), with the sequence players and the decision box stubbed.
#include <cstring>

#include "campaign/campaign.h"
#include "campaign/position_compiler.h"
#include "campaign/position_interpreter.h"
#include "campaign/reset.h"
#include "campaign/script_loader.h"
#include "fuzz_support.h"
#include "platform/sys/addrwin.h"

namespace {

void no_script(const char*) {}
int no_video(const char*) { return 1; }
int32_t answer = 0;
int32_t decide(uint8_t*) { return answer ^= 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  fuzz::InScratch inScratch;
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 2);
  const std::string script = fuzz::write_scratch("kampagne.kmp", parts[0]);
  fuzz::write_scratch("karte.tga", parts[1]);
  campaignPlayAnimScript = no_script;
  campaignPlayVideo = no_video;
  campaignDecide = decide;
  campaign.heap = plat::heap_create();
  load_campaign_script(campaign, script.c_str());
  if (campaign.positionCount < 0 || campaign.positionCount > kMaxPositions) __builtin_trap();
  int32_t width = 0, height = 0;
  if (const uint16_t* picture = campaign.GetMapPicture(&width, &height))
    fuzz::touch(picture, static_cast<size_t>(width) * static_cast<size_t>(height) * 2);
  for (int i = 0; i < campaign.positionCount; ++i) {
    const char* listing = print_campaign_position(campaign.positions[i], campaign);
    if (std::strlen(listing) >= kListingSize) __builtin_trap();
  }
  campaign.active = 1;
  for (int turn = 0; turn < 8 && campaign.IsActive(); ++turn) campaign.NextTurn(turn % 2 == 1);
  reset_campaign_state();
  return 0;
}
