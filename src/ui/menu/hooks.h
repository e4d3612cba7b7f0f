// What the menu system calls in the libraries above it and in its parts still to come. The game
// program wires every hook at start-up; until then each does nothing and answers "none".
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

struct MenuHooks {
  // Named actions of "CALLBACK:": runs the function behind namedActions[index] (the lobby client's
  // and the multiplayer setup's operations) and gives its truth value (default: false).
  bool (*namedAction)(int index);
  // Carries out a compiled action list of `length` bytes (default: nothing).
  int (*runMenuAction)(const uint8_t* actions, int32_t length);
  // The campaign's next turn after its battle (CCampaign::NextTurn (0); default: nothing).
  void (*nextCampaignTurn)();
  // The current campaign position's listing and its text (CCampaign::ListCurrentPosition and the
  // position's help text; default: "").
  const char* (*campaignListing)();
  const char* (*campaignPositionText)();
  // The book viewer: whether a book is open, closing it, opening a book file (false when it cannot
  // be read), building a page by its name or number, the page shown, the file it has open or had
  // open last ("" none), and drawing the page (a null context: the picture pass).
  bool (*bookIsOpen)();
  void (*bookClose)();
  bool (*bookOpen)(const char* file);
  void (*bookBuildNamedPage)(const char* page);
  void (*bookBuildPage)(int32_t page);
  int32_t (*bookPage)();
  const char* (*bookFileName)();
  void (*bookDraw)(plat::gdi::HDC dc);
  // The book viewer's page turns (nothing on the first or last page).
  void (*bookPageBack)();
  void (*bookPageForward)();

  // The action executor's partners. The battle start from the menus (`start_battle`) with a level
  // or battle save path in a writable buffer of 100 characters (it may be rewritten when the file
  // is found elsewhere): 0 when the battle did not start or broke off (default: 0).
  int (*startBattle)(char* path);
  // The troop management screen of TRUVER: made and kept as the running screen (false when it
  // could not be made), handed one input event, deleted (defaults: false, nothing).
  bool (*openTroopManagement)();
  void (*troopManagementEvent)(int32_t event);
  void (*closeTroopManagement)();
  // Puts the sound classes into the state that soundFlags asks for (`apply_sound_settings`).
  void (*applySoundSettings)();
  // The network session: a network game is set up or runs (`multiplayerOn`), its level name ("" by
  // default), the session cleared to zeros, and the join answer (-1 while awaited; default 0).
  int (*multiplayerOn)();
  const char* (*sessionLevelName)();
  void (*clearGameSession)();
  int (*joinAnswer)();
  // The lobby client: its reply word (-1 while a request waits, 0 failure; default 0) and its
  // status display (`show_net_forum_status`).
  int32_t (*lobbyReply)();
  void (*showLobbyStatus)(int code);
};
extern MenuHooks menuHooks;

// Every hook back to its do-nothing default.
void reset_menu_hooks();
