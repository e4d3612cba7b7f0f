/*
 * Hands out zero-filled stretches of one fixed buffer and fills position records that point into
 * it. Space is taken from the front onwards: codePoolUsed grows with each request, and SetCode on
 * a position that already has code takes a new stretch while the old one stays used.
 * empty_code_pool only resets that counter, so code pointers from before must be cleared or set
 * anew before their code is read again.
 */
#include "campaign/campaign_position.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

uint8_t codePool[kCodePoolBytes];
int32_t codePoolUsed = 0;

}  // namespace

uint8_t* take_code_space(int32_t bytes) {
  if (bytes < 0 || bytes > kCodePoolBytes - codePoolUsed) return nullptr;
  uint8_t* space = codePool + codePoolUsed;
  std::memset(space, 0, static_cast<size_t>(bytes));
  codePoolUsed += bytes;
  return space;
}

int32_t code_pool_left() { return kCodePoolBytes - codePoolUsed; }

void empty_code_pool() { codePoolUsed = 0; }

CampaignPosition::CampaignPosition() { Clear(); }

void CampaignPosition::Clear() {
  std::memset(static_cast<CampaignPositionHeader*>(this), 0, sizeof(CampaignPositionHeader));
  code = nullptr;
  defined = 0;
}

void CampaignPosition::Init(int32_t positionId, const char* positionTitle) {
  const size_t length = positionTitle ? std::strlen(positionTitle) : 0;
  // A title of 128..255 characters is cut to what the record holds.
  if (positionTitle && length <= 255) {
    const size_t kept = std::min(length, sizeof title - 1);
    std::memcpy(title, positionTitle, kept);
    title[kept] = 0;
  } else
    std::snprintf(title, sizeof title, "KampPos_%d", positionId);
  chapter = 0;
  id = positionId;
  codeSize = codeOffset = battleResult = decision = commandCount = 0;
  code = nullptr;
  defined = 1;
}

bool CampaignPosition::SetCode(int32_t length, const uint8_t* bytes) {
  if (length <= 0) return true;
  // Adds a step even to an exact multiple, so a zero byte always follows the code: 255 gives 256,
  // 256 gives 512.
  const int32_t space = (length / kCodeSpaceStep + 1) * kCodeSpaceStep;
  uint8_t* taken = take_code_space(space);
  if (!taken) return false;
  std::memcpy(taken, bytes, static_cast<size_t>(length));
  code = taken;
  codeSize = space;
  return true;
}
