/*
 * Keeps the table of calls into the menus, filled from the start with functions that do nothing,
 * so callers need no null test; the default depth is -1.
 */
#include "campaign/hooks.h"

namespace {

void no_enter(int, const char*) {}
void nothing() {}
int no_depth() { return -1; }
void no_set_depth(int) {}
const char* no_name() { return ""; }
void no_next_menu(const char*) {}

constexpr CampaignHooks kDefaultHooks{
    .enterMenu = no_enter,
    .drawMenu = nothing,
    .menuDepth = no_depth,
    .setMenuDepth = no_set_depth,
    .entryMenuName = no_name,
    .setNextMenu = no_next_menu,
};

}  // namespace

CampaignHooks campaignHooks = kDefaultHooks;

void reset_campaign_hooks() { campaignHooks = kDefaultHooks; }
