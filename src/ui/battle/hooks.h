// What the command bar calls in the libraries above it: the army camp's catalogue and purchase
// outside a campaign, the campaign's shop groups and purchase inside one, the troop management
// screen, and the network game's messages. The game program wires every hook at start-up; until then each answers
// "nothing".
#pragma once

#include <cstdint>

struct LevelTrailer;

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
  // Purchases: a campaign's shop offer (`CCampaign::BuyUnit`) and an army camp entry
  // (`CArmyCamp::Buy`).
  void (*campaignBuyUnit)(int32_t unitKind, int32_t price, const char* name, int32_t group, int32_t entry);
  void (*campBuy)(int32_t category, int32_t entry);
  // The troop management screen: whether it is open, and its refill and value raises
  // (`CTroopManagement::Replenish`, `RaiseValue` with the button's action 74..76).
  bool (*troopManagementOpen)();
  void (*replenishTroop)();
  void (*raiseTroopValue)(int32_t action);
  // The network game's messages: a chat line, an item dropped by a troop, this machine leaving.
  void (*sendChatLine)(const char* text);
  void (*sendDropItem)(int32_t troop, int32_t item);
  void (*sendBinWeg)();
  // The choice dialogs' view of the network game: the realm code of player 0..2 (-1 when the
  // player is not in the game: the third plays only in a game of three), and the trailer of the
  // game's level with the party of this machine's seat (-1 when the level cannot be read).
  int (*netPlayerRealm)(int player);
  int (*readNetLevelTrailer)(LevelTrailer* out);
  // The pause key in a network battle: whether the game's own settings are in use and allow
  // pausing, and the networked pause or resume (`toggle_pause_networked`).
  bool (*networkPauseAllowed)();
  void (*togglePauseNetworked)();
  // The deployment screen: the units of the campaign's active army and the battle slot of each
  // (-1 for one that does not fight); in a network game whether the game's own settings switch the
  // deployment areas off (every cell is then seen), and the entry into the deployment state
  // (this seat's state "Aufstellung" told to the peers, then their placements asked for).
  int32_t (*campaignArmySize)();
  int32_t (*campaignArmyTroop)(int32_t unit);
  bool (*netDeployAreasOff)();
  void (*netEnterDeployment)();
  // SWITCH_FIGURE_SET to the peers: the troop's second figure set on (1) or off (0).
  void (*sendSwitchFigureSet)(int32_t troop, int32_t on);
};
extern BattleUiHooks battleUiHooks;

// Every hook back to its default.
void reset_battle_ui_hooks();
