// The campaign's installable steps (campaign.h) and their defaults: the script loader, the replay
// of a sequence and the purchase's confirmation box.
#include "campaign/campaign.h"
#include "campaign/script_loader.h"

namespace {

bool read_script(const char* scriptFile) { return load_campaign_script(campaign, scriptFile); }
void play_sequence(CampaignPosition& position, int codeOffset) { position.PlaySequence(codeOffset); }

}  // namespace

bool (*campaignScriptReader)(const char*) = read_script;
void (*campaignSequencePlayer)(CampaignPosition&, int) = play_sequence;

void reset_campaign_steps() {
  campaignScriptReader = read_script;
  campaignSequencePlayer = play_sequence;
  campaignConfirmPurchase = confirm_purchase_with_box;
}
