/*
 * Backs the campaign tests with scripted purchase answers, ready-made armies, script loading
 * through a real file and a generated unit archive. SetUp empties both global queues and puts
 * scripted_answer into the purchase hook, so a test has to fill answers after SetUp. Each question
 * is recorded even when no answer is waiting.
 */
#include "campaign_fixture.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "campaign/script_loader.h"
#include "platform/sys/addrwin.h"
#include "platform/testing/dialog_recorder.h"

namespace camptest {

std::deque<bool> answers;
std::vector<std::string> questions;

namespace {

// An unexpected question is answered "Abbrechen".
bool scripted_answer(const char* question) {
  questions.emplace_back(question);
  if (answers.empty()) return false;
  const bool answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace

void CampaignTest::SetUp() {
  UnitFixture::SetUp();
  answers.clear();
  questions.clear();
  campaignConfirmPurchase = scripted_answer;
}

// An army already in the slot is destroyed, so a reference from an earlier call for that slot
// dangles.
CArmy& CampaignTest::make_army(int slot, int32_t gold, const char* name) {
  campaign.armies[slot] = std::make_unique<CArmy>(slot, name);
  campaign.armies[slot]->SetGold(gold);
  campaign.SetActiveArmy(slot);
  return *campaign.armies[slot];
}

ShopEntry CampaignTest::offer(const char* text, int32_t price, int32_t id) {
  ShopEntry e{};
  std::snprintf(e.text, sizeof e.text, "%s", text);
  e.price = price;
  e.id = id;
  return e;
}

bool CampaignTest::load_script(const std::string& text) {
  // A heap that already exists is kept, so further scripts in one test load onto it.
  if (!campaign.heap) campaign.heap = plat::heap_create();
  const std::filesystem::path file = home.write("test.kmp", text);
  return load_campaign_script(campaign, file.string().c_str());
}

std::vector<uint8_t> CampaignTest::code_bytes(int i, size_t n) const {
  const CampaignPosition& p = campaign.positions[i];
  if (!p.code) return {};
  // The bytes are copied, so they outlive a later reset of the campaign.
  return std::vector<uint8_t>(p.code, p.code + std::min(n, static_cast<size_t>(p.codeSize)));
}

void CampaignTest::write_named_archive() {
  std::vector<testdata::UnitType> types;
  // Fills every index up to 12, because a type's id is its place in the archive.
  for (int type = 0; type <= 12; ++type) types.push_back(unit_of(1));
  testdata::put_text(types[5], 0, "Bogen");
  testdata::put8(types[5], 160, 4);
  testdata::put_text(types[12], 0, "Ritter");
  testdata::put16(types[12], 225, 150);
  write_archive(types);
}

std::vector<std::string> CampaignTest::reports() {
  std::vector<std::string> texts;
  for (const plat::MessageBoxCall& call : plat::dialog_message_boxes()) texts.push_back(call.text);
  return texts;
}

}  // namespace camptest
