// What the command bar calls in the libraries above it: the army camp's catalogue outside a
// campaign, the campaign's shop groups inside one, and the troop chosen on the troop management
// screen. The game program wires every hook at start-up; until then each answers "nothing".
#pragma once

#include <cstdint>

struct BattleUiHooks {
  // Whether the battle or screen belongs to a campaign (`CCampaign::IsActive`).
  bool (*campaignActive)();
  // The army camp's catalogue: its categories and their entries (names null past the end).
  int32_t (*campCategoryCount)();
  const char* (*campCategoryName)(int32_t category);
  int32_t (*campEntryCount)(int32_t category);
  const char* (*campEntryName)(int32_t category, int32_t entry);
  // The campaign's shop groups and their offers: price, unit kind and name of an entry (false past
  // the end).
  int32_t (*shopGroupCount)();
  const char* (*shopGroupName)(int32_t group);
  int32_t (*shopEntryCount)(int32_t group);
  bool (*shopEntry)(int32_t group, int32_t entry, int32_t* price, int32_t* unitKind, const char** name);
  // The troop management screen's selected troop (`CTroopManagement::GetSelectedTroop`), -1 none.
  int32_t (*managedTroop)();
};
extern BattleUiHooks battleUiHooks;

// Every hook back to its default.
void reset_battle_ui_hooks();
