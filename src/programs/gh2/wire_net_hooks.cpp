// The network game's joints: the game functions send through the session, the world clock ages
// its chat, the frame draws its chat and traffic graph, the timer thread ends it and reads its
// join answer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "battle/control/hooks.h"
#include "battle/troops/hooks.h"
#include "battle/troops/troop_tables.h"
#include "campaign/roster_handover.h"
#include "core/hooks.h"
#include "data/hooks.h"
#include "display/hooks.h"
#include "net/battle_senders.h"
#include "net/chat_log.h"
#include "net/game_session.h"
#include "net/gamecom_receive.h"
#include "net/gamecom_send.h"
#include "net/hooks.h"
#include "net/message_payloads.h"
#include "net/mp_level.h"
#include "net/named_action_table.h"
#include "net/netforum_actions.h"
#include "net/netforum_client.h"
#include "net/player_list.h"
#include "net/prefs_screen.h"
#include "net/session_control.h"
#include "net/setup_actions.h"
#include "net/state_check.h"
#include "net/traffic.h"
#include "programs/gh2/wire_hooks.h"
#include "ui/battle/hooks.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_access.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_state.h"
#include "view/hooks.h"

namespace {

int multiplayer_on() { return gameSession.multiplayerOn.load(); }
int is_host() { return gameSession.isHost.load(); }
bool network_game() { return gameSession.multiplayerOn.load() != 0; }
bool network_game_runs_or_ran() { return gameSession.multiplayerOn.load() || gameSession.wasMultiplayer.load(); }
bool network_host() { return gameSession.isHost.load() != 0; }
// The session's level name, copied under the session lock.
const char* session_level_name() {
  static char name[kLevelNameSize];
  std::lock_guard<std::mutex> hold(sessionLock);
  std::memcpy(name, gameSession.mpLevelName, sizeof name);
  name[sizeof name - 1] = '\0';
  return name;
}
int seat_realm(int seat) { return seat >= 0 && seat < kSeats ? gameSession.seatRealm[seat].load() : -1; }

// The battle control's UNIT_GOTO names the leader figure; the message takes the troop's own
// formation and facing.
void send_unit_goto_of_troop(int troop, int) {
  const Troop* t = troop_at(troop);
  if (t) send_unit_goto(troop, t->formation, t->facing, t->state, t->groupFormation);
}

// A seat's realm code: the realm of the level slot it plays, -1 for a slot out of range.
int seat_realm_code(int seat) {
  const int slot = seat_realm(seat);
  return slot >= 0 && slot < kSeats ? gameSession.mpLevelTrailer.info.partySides[slot] : -1;
}
int seat_allies(int seat) {
  const int slot = seat_realm(seat);
  return slot >= 0 && slot < kSeats ? gameSession.settings.allyMask[slot] : 0;
}
// A seat's name, copied under the session lock.
const char* seat_name(int seat) {
  static char name[kSeatTextSize];
  if (seat < 0 || seat >= kSeats) return "";
  std::lock_guard<std::mutex> hold(sessionLock);
  std::memcpy(name, gameSession.seatName[seat], sizeof name);
  name[sizeof name - 1] = '\0';
  return name;
}
int players_in_game() { return gameSession.playersExpected.load() >= 3 ? 3 : 2; }

// The network battle's seats: this machine (controller 1), the peer on connection 0 (5) and, in a
// game of three, the one on connection 1 (6).
int net_battle_seats(NetBattleSeat* seats, int room) {
  const int own = gameSession.ownPlayer.load();
  const int seatOf[3] = {own, gameSession.connectionSeat[0], gameSession.connectionSeat[1]};
  const int ids[3] = {1, 5, 6};
  const int count = std::min(players_in_game(), room);
  for (int k = 0; k < count; ++k)
    seats[k] = NetBattleSeat{ids[k], seat_realm_code(seatOf[k]), static_cast<uint8_t>(seat_allies(seatOf[k]))};
  return count;
}

// The realm dialog's players: the first two always, the third in a game of three.
int net_player_realm(int player) { return player >= 0 && player < players_in_game() ? seat_realm_code(player) : -1; }

// The deployment conditions' level and this machine's party.
int read_net_level_trailer(LevelTrailer* out) {
  if (read_mp_level_trailer(gameSession.mpLevelName, out) == 0) return -1;
  const int slot = seat_realm(gameSession.ownPlayer.load());
  return slot >= 0 && slot < kSeats ? slot : 0;
}

// The deployment screen in a network game: this seat's state "Aufstellung" told to the peers, then
// every peer asked for the placements of its own troops.
void enter_net_deployment() {
  const int own = gameSession.ownPlayer.load();
  if (own < 0 || own >= kSeats) return;
  enter_deployment_state();
  send_to_all(GameComMessageType::BRAUCHE_AUFSTELLUNG, msg::OneByte{});
}
}  // namespace

void wire_net_hooks() {
  troopsHooks.multiplayerOn = multiplayer_on;
  troopsHooks.isHost = is_host;
  troopsHooks.gamecomSend = gamecom_send;
  troopsHooks.sendForceUnitTo = send_force_unitto;
  troopsHooks.sendFindNachrueck = send_find_nachrueck;
  troopsHooks.sendInitSchuss = send_init_schuss;
  troopsHooks.sendStartFight = send_start_fight;
  troopsHooks.sendUnitPlaceUnitTo = send_unit_placeunitto;
  troopsHooks.sendUnitGoto = send_unit_goto;
  troopsHooks.sendItemFound = send_item_found;

  controlHooks.networkGame = network_game;
  controlHooks.networkHost = network_host;
  controlHooks.ageChatLog = age_chat_log;
  controlHooks.checkMirroredState = tick_state_check;
  controlHooks.sendClockMessage = send_sync_uhrzeit;
  controlHooks.sendSpielBeendet = send_spiel_beendet;
  controlHooks.sendRunterNehmen = send_runter_nehmen;
  controlHooks.seatRealm = seat_realm;
  controlHooks.sendClearEvent = send_clear_event;
  controlHooks.sendUnitGoto = send_unit_goto_of_troop;
  controlHooks.sendMultibasMove = send_multibas_move;
  controlHooks.sendUpdateWall = send_update_wall;
  controlHooks.sendUpdateBuilding = send_update_building;
  controlHooks.sendLaunchBirds = send_launch_birds;
  controlHooks.sendLaunchBats = send_launch_bats;

  dataHooks.networkGame = network_game_runs_or_ran;
  displayHooks.networkGame = network_game;
  displayHooks.drawBattleChat = draw_battle_chat;
  viewHooks.multiplayerOn = multiplayer_on;
  viewHooks.drawTrafficGraph = draw_traffic_graph;
  viewHooks.trafficStats = fill_traffic_stats;

  coreHooks.endGamecomSession = end_gamecom_session;
  coreHooks.applyPeerChanges = apply_received_changes;
  coreHooks.showSessionMessage = show_session_message;
  coreHooks.sessionState = session_state;

  netHooks.addChatLine = add_chat_line;
  // The lobby and the session write the current menu's edit fields and buttons.
  netHooks.setEditText = menu_set_edit_text;
  netHooks.setButtonValue = menu_set_button_value;
  netHooks.setButtonText = menu_set_button_text;
  netHooks.getEditText = [](int field, char* out, int size) {
    if (out && size > 0) menu_copy_edit_text(field, out, static_cast<size_t>(size));
  };
  // The exchanged unit lists become the roster that the next level load places.
  netHooks.setOwnArmy = [](int32_t flag, int32_t count, const uint32_t* entries) {
    const int n = entries ? std::clamp(count, 0, kRosterEntries) : 0;
    std::copy_n(entries, n, rosterTable);
    rosterCount = n;
    rosterPresent = flag;
  };
  // The menu actions read and clear the session and wait for its join answer.
  menuHooks.multiplayerOn = multiplayer_on;
  menuHooks.sessionLevelName = session_level_name;
  menuHooks.clearGameSession = reset_game_session;
  menuHooks.joinAnswer = session_state;
  // The session names the menu that the dispatcher opens after it ends.
  netHooks.setNextMenu = set_next_menu_name;

  battleUiHooks.sendChatLine = send_chat_line;
  battleUiHooks.sendDropItem = send_drop_item;
  battleUiHooks.sendBinWeg = send_bin_weg;

  // The battle start and the choice dialogs read the session's seats and level.
  menuHooks.netLobbyGame = [] { return gameSession.lobbyGame.load() != 0; };
  menuHooks.netSessionAborted = [] { return gameSession.setupAborted.load() != 0; };
  menuHooks.netCustomSettings = [] { return gameSession.settings.custom != 0; };
  menuHooks.netBattleSeats = net_battle_seats;
  menuHooks.endNetSession = end_gamecom_session;
  // The mission evaluation and the army purchase read the seats and the game-end result block.
  menuHooks.netGameRanOrRuns = network_game_runs_or_ran;
  menuHooks.netGameResult = [] { return static_cast<const uint8_t*>(gameSession.mpGameResult); };
  menuHooks.netSeatCount = players_in_game;
  menuHooks.netSeatName = seat_name;
  menuHooks.netSeatRealmCode = seat_realm_code;
  menuHooks.netOwnSeat = [] { return static_cast<int>(gameSession.ownPlayer.load()); };
  // The evaluation's way back and the setup screens' chat and player fields.
  menuHooks.netWasMultiplayer = [] { return gameSession.wasMultiplayer.load() != 0; };
  menuHooks.drawMpChatHistory = draw_mp_chat_history;
  menuHooks.drawMpPlayerList = draw_mp_player_list;
  battleUiHooks.netPlayerRealm = net_player_realm;
  battleUiHooks.readNetLevelTrailer = read_net_level_trailer;
  battleUiHooks.networkPauseAllowed = [] {
    return gameSession.settings.custom != 0 && gameSession.settings.pause != 0;
  };
  battleUiHooks.togglePauseNetworked = toggle_pause_networked;

  // The multiplayer setup's screens: their named actions, the settings screen's callbacks and the
  // own settings at the battle start.
  menuHooks.namedAction = run_named_action;
  menuHooks.setupNetworkAlliances = setup_network_alliances;
  bind_prefs_callbacks();

  // The deployment screen: the game's own settings may switch the deployment areas off.
  battleUiHooks.netDeployAreasOff = [] {
    return gameSession.settings.custom != 0 && gameSession.settings.deploymentArea == 0;
  };
  battleUiHooks.netEnterDeployment = enter_net_deployment;
  battleUiHooks.sendSwitchFigureSet = send_switch_figure_set;

  // The lobby client: the dispatcher's disconnect, the session's result report and status display,
  // the join handshake's user name and realm slot, and the menus' wait for its answers.
  coreHooks.disconnectLobby = [] { netForumClient.Disconnect(); };
  netHooks.reportGameResult = [](int finished) { netForumClient.ReportGameResult(finished); };
  netHooks.showStatus = show_net_forum_status;
  menuHooks.showLobbyStatus = show_net_forum_status;
  netHooks.lobbyUserName = [](char* out, int size) {
    if (!out || size <= 0) return;
    std::lock_guard hold(netForumClient.tableLock);
    std::snprintf(out, static_cast<size_t>(size), "%.*s", static_cast<int>(sizeof netForumClient.userName),
                  netForumClient.userName);
  };
  netHooks.lobbyRealmSlot = [] { return netForumClient.lobbySlot.load(); };
  menuHooks.lobbyReply = [] { return netForumClient.replyState.load(); };
  coreHooks.lobbyGame = [] { return gameSession.lobbyGame.load() != 0; };
  coreHooks.abandonLobbyGame = abandon_lobby_game;

  // The lobby's screens: their lists, the focus and the list callbacks' painters and clicks; a
  // redraw first fills again what the receive thread changed; a lobby game's joiner enters the
  // seat menu.
  netHooks.listAdd = menu_list_add;
  netHooks.listSelect = menu_list_select;
  netHooks.setListTop = menu_list_set_top;
  netHooks.listTop = menu_list_get_top;
  netHooks.focusedEdit = menu_focused_edit;
  netHooks.focusEdit = menu_focus_edit;
  coreHooks.drawTopMenu = [] {
    netForumClient.RefreshScreen();
    draw_top_menu();
  };
  netHooks.enterMultiplayerMenu = [] { EnterIMitOhne(); };
  menuHooks.lobbyPaintRoomList = [](plat::gdi::HDC dc, int32_t x, int32_t y, int32_t row) {
    netForumClient.PaintRoomRow(dc, x, y, row);
  };
  menuHooks.lobbySelectPlayerRow = [](int32_t row) { netForumClient.SelectPlayerRow(row); };
  menuHooks.lobbyPaintMailRow = [](int32_t row) { netForumClient.PaintMailRow(row); };
  menuHooks.lobbySelectDownloadRow = [](int32_t row) { netForumClient.SelectDownloadRow(row); };
  menuHooks.lobbyPaintGameList = [](plat::gdi::HDC dc, int32_t x, int32_t y, int32_t row) {
    netForumClient.PaintGameList(dc, x, y, row);
  };
  menuHooks.lobbyClickGameList = [](int32_t row, int32_t part) { return netForumClient.ClickGameList(row, part); };
  menuHooks.lobbyPaintChat = [](plat::gdi::HDC dc, const plat::RECT& r) { netForumClient.PaintChat(dc, r); };
  menuHooks.lobbyPaintHistory = [](plat::gdi::HDC dc, const plat::RECT& r) { netForumClient.PaintHistory(dc, r); };
  menuHooks.lobbyPaintRanking = [](plat::gdi::HDC dc, const plat::RECT& r) { netForumClient.PaintRanking(dc, r); };
  menuHooks.lobbyPaintPortrait = [](plat::gdi::HDC dc, int32_t x, int32_t y) {
    netForumClient.PaintPortrait(dc, x, y);
  };
}
