#include "campaign_fixture.h"

#include <cstdio>
#include <memory>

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

}  // namespace camptest
