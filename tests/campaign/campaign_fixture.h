// The campaign on a clean slate: a temporary home, empty troop tables and a unit archive of
// generated unit types (unittest::UnitFixture), the campaign and the referee reset, and purchase
// questions answered from a script instead of the confirmation box.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "battle/control/reset.h"
#include "campaign/campaign.h"
#include "campaign/reset.h"
#include "unit_fixture.h"

namespace camptest {

// The answers the next purchase questions get (true "OK"), and the questions asked.
extern std::deque<bool> answers;
extern std::vector<std::string> questions;

class CampaignTest : public unittest::UnitFixture {
 protected:
  gh2test::ResetState campaignState{reset_campaign_state, reset_control_state};

  void SetUp() override;

  // A new army in `slot`, made active.
  CArmy& make_army(int slot, int32_t gold = 0, const char* name = nullptr);
  static ShopEntry offer(const char* text, int32_t price, int32_t id);

  // Writes the script into the home and reads it into the campaign, on a campaign heap as Start
  // makes it; false when it cannot be opened.
  bool load_script(const std::string& text);
  // The first n bytes of position i's code (fewer when it has less).
  std::vector<uint8_t> code_bytes(int i, size_t n) const;
  // The unit archive: types 0..12, type 12 "Ritter" worth 150, type 5 "Bogen" of side 4.
  void write_named_archive();
  // The texts of the message boxes shown so far.
  static std::vector<std::string> reports();
};

}  // namespace camptest
