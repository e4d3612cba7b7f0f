// What the menu system calls in the libraries above it and in its parts still to come. The game
// program wires every hook at start-up; until then each does nothing and answers "none".
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/window/window_types.h"

// A seat of a network battle as the battle start adds its player.
struct NetBattleSeat {
  int controllerId;  // 1 this machine, 5 and 6 the peers on connection 0 and 1
  int realm;         // the realm code of the seat's realm choice
  uint8_t allies;    // bit b: the realm of alliance row b (allyRealmByBit)
};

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
  // or battle save path in a writable buffer of 256 characters (it may be rewritten when the file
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

  // The army camp before a single battle (`CArmyCamp`): the roster words and the camp emptied
  // (rosterCount, rosterPresent, Reset), opened for a realm with gold (false when no camp could be shown), one input
  // event (it sets gameMode 0 when the player leaves) and the hand-over of the bought army (Close).
  void (*armyCampReset)();
  bool (*armyCampOpen)(int realm, int gold);
  void (*armyCampEvent)(int event);
  void (*armyCampClose)();

  // The network game at a battle start (whether one runs is `multiplayerOn` above): started from the
  // lobby, broke off (`sessionAborted`), uses the custom settings; its seats in the order own seat,
  // the seat on connection 0, the seat on connection 1 (only when three play), each with its
  // controller id, realm code and alliance bits (the count filled); the end of the session
  // (`end_gamecom_session`) and the hostility of the players' realms and alliances
  // (`setup_network_alliances`).
  bool (*netLobbyGame)();
  bool (*netSessionAborted)();
  bool (*netCustomSettings)();
  int (*netBattleSeats)(NetBattleSeat* seats, int room);
  void (*endNetSession)();
  void (*setupNetworkAlliances)();

  // The mission evaluation and the army purchase: a network game runs or the last session was one
  // (`multiplayerOn` or `wasMultiplayer`), the 1869-byte result block of its game-end message
  // (null none), the seats in play (2 or 3), a seat's name ("" none) and realm code (-1 none), and
  // this machine's seat (`ownPlayer`).
  bool (*netGameRanOrRuns)();
  const uint8_t* (*netGameResult)();
  int (*netSeatCount)();
  const char* (*netSeatName)(int seat);
  int (*netSeatRealmCode)(int seat);
  int (*netOwnSeat)();

  // The campaign screens and lobby lists: the last closed network session was one (`wasMultiplayer`);
  // the network game's chat log and player list drawn into a rectangle (`draw_mp_chat_history`,
  // `draw_mp_player_list`).
  bool (*netWasMultiplayer)();
  void (*drawMpChatHistory)(plat::gdi::HDC dc, const plat::RECT& rect);
  void (*drawMpPlayerList)(plat::gdi::HDC dc, const plat::RECT& rect);
  // The lobby client (`netForumClient`), each doing nothing outside its own screen (defaults:
  // nothing, false): the room list's row at (x, y), the chosen player (game, room) row, the mail
  // shown, the chosen download, the games list's row at (x, y) and a click into its column (true
  // when a request now waits for the server's answer), the room's chat, the viewed player's
  // history, the ranking, and the portrait at (x, y).
  void (*lobbyPaintRoomList)(plat::gdi::HDC dc, int32_t x, int32_t y, int32_t row);
  void (*lobbySelectPlayerRow)(int32_t row);
  void (*lobbyPaintMailRow)(int32_t row);
  void (*lobbySelectDownloadRow)(int32_t row);
  void (*lobbyPaintGameList)(plat::gdi::HDC dc, int32_t x, int32_t y, int32_t row);
  bool (*lobbyClickGameList)(int32_t row, int32_t column);
  void (*lobbyPaintChat)(plat::gdi::HDC dc, const plat::RECT& rect);
  void (*lobbyPaintHistory)(plat::gdi::HDC dc, const plat::RECT& rect);
  void (*lobbyPaintRanking)(plat::gdi::HDC dc, const plat::RECT& rect);
  void (*lobbyPaintPortrait)(plat::gdi::HDC dc, int32_t x, int32_t y);
};
extern MenuHooks menuHooks;

// Every hook back to its do-nothing default.
void reset_menu_hooks();
