#include "campaign/reset.h"

#include <cstring>

#include "campaign/campaign.h"

void reset_campaign_state() {
  campaign.Reset();
  static_cast<CampaignHead&>(campaign) = CampaignHead{};
  for (CampaignPosition& p : campaign.positions) p.Clear();
  std::memset(campaign.screenMenu, 0, sizeof campaign.screenMenu);
  campaign.replayingSequence = campaign.sequenceCursor = 0;
  std::memset(selectedLevelPath, 0, sizeof selectedLevelPath);
  reset_campaign_steps();
}
