// The campaign screens' buttons: back to the campaign screen, and on from a mission's evaluation.
#include "campaign/campaign.h"
#include "ui/menu/callback_types.h"
#include "ui/menu/campaign_screens.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_state.h"

void Kampaback(int32_t type, MenuElement*, intptr_t, int32_t) {
  if (type != CALLBACK_CLICK) return;
  // The position is restored before the screen's menu is asked for, so the name comes from the
  // restored state.
  campaign.RestorePositionState();
  replace_top_menu(campaign.GetScreenMenu());
}

void KampabackScreen(int32_t type, MenuElement*, intptr_t, int32_t) {
  if (type == CALLBACK_CLICK) replace_top_menu(campaign.GetScreenMenu());
}

void Kampaturn(int32_t type, MenuElement*, intptr_t, int32_t) {
  if (type != CALLBACK_CLICK) return;
  // The network test comes first, so a network game goes to its own screens even while a campaign
  // is active.
  if (menuHooks.netWasMultiplayer()) {
    replace_top_menu(menuHooks.netLobbyGame() ? "I_SPIELE" : "EIGEN_V");
  } else if (campaign.IsActive()) {
    // Set before the menu is replaced, so the flag already stands when the campaign screen takes
    // over.
    campaignTurnPending = 1;
    replace_top_menu(campaign.GetScreenMenu());
  } else {
    replace_top_menu("EINZEL");
  }
}

void KAMPAVOR(int32_t type, MenuElement*, intptr_t, int32_t) {
  if (type == CALLBACK_CLICK) campaign.NextTurn(true);
}

void callback_without_effect(int32_t, MenuElement*, intptr_t, int32_t) {}
