/*
 * Runs the resets of the campaign and of the modules that hold state for it, one after another,
 * and closes the troop management screen last.
 */
#include "campaign/reset.h"

#include <cstring>

#include "campaign/army_camp.h"
#include "campaign/campaign.h"
#include "campaign/decision_box.h"
#include "campaign/hooks.h"
#include "campaign/position_interpreter.h"
#include "campaign/troop_management.h"

void reset_campaign_state() {
  campaign.Reset();
  // The cast limits the assignment to the CampaignHead part; the other members are handled by the
  // lines around it.
  static_cast<CampaignHead&>(campaign) = CampaignHead{};
  for (CampaignPosition& p : campaign.positions) p.Clear();
  std::memset(campaign.screenMenu, 0, sizeof campaign.screenMenu);
  campaign.replayingSequence = campaign.sequenceCursor = 0;
  std::memset(selectedLevelPath, 0, sizeof selectedLevelPath);
  reset_campaign_steps();
  reset_interpreter_steps();
  reset_decision_box();
  reset_campaign_hooks();
  reset_army_camp();
  reset_camp_input();
  delete troopManagementScreen;
  // Cleared after the delete so that a second reset deletes a null pointer, which does nothing.
  troopManagementScreen = nullptr;
}
