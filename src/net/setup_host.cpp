// The custom game's first screens: "EIGEN_V", the host screen with its default-settings toggle and
// "Host starten", and the join screen with "Join".
#include <strings.h>

#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "base/registry.h"
#include "campaign/roster_handover.h"
#include "data/level_file.h"
#include "net/chat_log.h"
#include "net/game_session.h"
#include "net/game_settings.h"
#include "net/hooks.h"
#include "net/message_payloads.h"
#include "net/mp_level.h"
#include "net/session_control.h"
#include "net/setup_actions.h"
#include "net/setup_calls.h"
#include "net/setup_shared.h"
#include "net/socketcomm.h"
#include "net/traffic.h"
#include "platform/sys/paths.h"

namespace {

constexpr char kDefaultPlayerName[] = "Spieler";
constexpr uint8_t kJoinPending = 255;
// Host screen: edit 0 the level, 1 the player; button 1 the default toggle, 2 "Host starten",
// 4 "Einstellungen". Join screen: edit 0 the host's address, 1 the player.
enum : int { kLevelEdit = 0, kNameEdit = 1, kAddressEdit = 0 };
enum : int { kDefaultButton = 1, kHostButton = 2, kSettingsButton = 4 };

bool hostScreenVisited = false;
// The menus' level path as the host screen last took it.
char takenLevelChoice[kLevelPathSize] = {};

bool ends_with_gh2(const char* name) {
  const size_t length = strnlen(name, kLevelPathSize);
  return length >= 4 && strcasecmp(name + length - 4, ".gh2") == 0;
}

// The player name: the default, or the last one used.
void fill_player_name() {
  char name[REGISTRY_STRING_SIZE] = {};
  copy_text(name, sizeof name, kDefaultPlayerName);
  read_registry_string("GH2_EIGENV_USERNAME", name);
  netHooks.setEditText(kNameEdit, name);
}

void show_custom_toggle() {
  const bool custom = gameSession.settings.custom != 0;
  netHooks.setButtonText(kDefaultButton, custom ? "Defaulteinstellungen aus" : "Defaulteinstellungen ein");
  netHooks.setButtonValue(kSettingsButton, custom ? 0 : 1);
}

int32_t file_size(const char* path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(plat::host_path(path), error);
  return error || size > INT32_MAX ? 0 : static_cast<int32_t>(size);
}

// The words a fresh game of either side starts from.
void clear_game_start() {
  rosterCount = 0;
  rosterPresent = 0;
  gameSession.playersPresent.store(0);
  clear_seat_texts();
  gameSession.traffic.bytesSent = 0;
  gameSession.traffic.bytesReceived = 0;
  set_traffic_start(-1);
}

// The custom game's level list ("EIGEN_V_LEVEL") names the chosen level in the menus' level path,
// as every list of the menus does: a level chosen there since the last visit becomes the level to
// host. A path left from before the first visit does not replace the last hosted level.
void take_level_choice() {
  const char* chosen = menus_level_choice();
  if (std::strncmp(chosen, takenLevelChoice, sizeof takenLevelChoice) == 0) return;
  copy_text(takenLevelChoice, sizeof takenLevelChoice, chosen);
  if (ends_with_gh2(chosen)) copy_text(currentLevelFile, sizeof currentLevelFile, chosen);
}

}  // namespace

// Step 6 of hosting: the host is seat 0 of a game waiting for its joiners.
void start_hosting() {
  GameSession& s = gameSession;
  s.playersPresent.store(1);
  s.seatState[0].store(PS_MULTIPLAYER_MENU);
  for (int seat = 0; seat < kSeats; ++seat) s.seatRealm[seat].store(static_cast<uint8_t>(seat));
  s.isHost.store(1);
  s.multiplayerOn.store(1);
  s.battleMessagesOff.store(1);
  s.lobbyGame.store(0);
  s.networkPaused.store(0);
  s.ownPlayer.store(0);
  s.connectionSeat[0] = 1;
  s.connectionSeat[1] = 2;
  clear_chat_log();
  s.leavingPlayer.store(-1);
  rosterCount = 0;
  rosterPresent = 0;
  reset_traffic_histories();
  reset_message_record();
  s.traffic.bytesSent = 0;
  s.traffic.bytesReceived = 0;
  set_traffic_start(-1);
}

void reset_host_screen() {
  hostScreenVisited = false;
  takenLevelChoice[0] = '\0';
}

int Eigen_V_EnterEigenV() {
  reset_game_settings();
  return 1;
}

int Eigen_V_EnterHost() {
  if (!hostScreenVisited) {
    hostScreenVisited = true;
    char last[REGISTRY_STRING_SIZE] = {};
    read_registry_string("GH2_EIGENV_LEVELNAME", last);
    copy_text(currentLevelFile, sizeof currentLevelFile, last);
    reset_game_settings();
    copy_text(takenLevelChoice, sizeof takenLevelChoice, menus_level_choice());
  }
  take_level_choice();
  if (!ends_with_gh2(currentLevelFile)) {
    netHooks.setEditText(kLevelEdit, "");
    netHooks.setButtonValue(kHostButton, 1);
    gameSession.playersExpected.store(0);
  } else {
    const char* slash = std::strrchr(currentLevelFile, '\\');
    if (slash) std::memmove(currentLevelFile, slash + 1, std::strlen(slash + 1) + 1);
    netHooks.setEditText(kLevelEdit, currentLevelFile);
    netHooks.setButtonValue(kHostButton, 0);
    read_mp_level_trailer(currentLevelFile, &gameSession.mpLevelTrailer);
    gameSession.playersExpected.store(gameSession.mpLevelTrailer.info.partySides[2] != 0 ? 3 : 2);
  }
  fill_player_name();
  show_custom_toggle();
  return 1;
}

int Eigen_V_InitHost_Default() {
  GameSettings& g = gameSession.settings;
  g.custom = g.custom ? 0 : 1;
  if (!g.custom) reset_game_settings();
  show_custom_toggle();
  return 1;
}

int Eigen_V_Host() {
  // A game still running (its transport writes the session) ends before the new one is set up.
  end_gamecom_session();
  gameSession.playersPresent.store(0);
  clear_seat_texts();
  for (auto& state : gameSession.seatState) state.store(PS_EMPTY);

  char level[kLevelNameSize];
  netHooks.getEditText(kLevelEdit, level, sizeof level);
  {
    std::lock_guard lock(sessionLock);
    copy_text(gameSession.mpLevelName, sizeof gameSession.mpLevelName, level);
  }
  write_registry_string("GH2_EIGENV_LEVELNAME", level);
  if (!level_path(currentLevelFile, sizeof currentLevelFile, level)) {
    show_setup_message(kPathTooLong);
    return 0;
  }
  char player[REGISTRY_STRING_SIZE];
  netHooks.getEditText(kNameEdit, player, sizeof player);
  {
    std::lock_guard lock(sessionLock);
    copy_text(gameSession.seatName[0], kSeatTextSize, player);
  }
  write_registry_string("GH2_EIGENV_USERNAME", player);
  write_registry_dword("GH2_EIGENV_ANZ", gameSession.playersExpected.load());
  gameSession.levelFileSize = file_size(currentLevelFile);
  if (read_mp_level_trailer(level, &gameSession.mpLevelTrailer) == 0) return 0;

  start_hosting();
  CSocketComm* comm = setupCalls.makeComm(0);
  if (!comm) return 0;
  gameComm.store(comm);
  char address[kSeatTextSize] = {};
  get_local_ip_text(address);
  std::lock_guard lock(sessionLock);
  copy_text(gameSession.seatAddress[0], kSeatTextSize, address);
  return 1;
}

int Eigen_V_EnterJoin() {
  char address[REGISTRY_STRING_SIZE] = {};
  read_registry_string("GH2_EIGENV_IP", address);
  netHooks.setEditText(kAddressEdit, address);
  fill_player_name();
  return 1;
}

int Eigen_V_Join() {
  end_gamecom_session();  // the game before this one, with its transport
  CSocketComm* comm = setupCalls.makeComm(1);
  if (!comm) return 0;
  gameComm.store(comm);
  char address[REGISTRY_STRING_SIZE];
  netHooks.getEditText(kAddressEdit, address, sizeof address);
  if (!comm->Connect(address, kBasePort)) {
    end_gamecom_session();
    show_setup_message("Host nicht gefunden!");
    return 0;
  }
  char player[REGISTRY_STRING_SIZE];
  netHooks.getEditText(kNameEdit, player, sizeof player);
  write_registry_string("GH2_EIGENV_IP", address);
  write_registry_string("GH2_EIGENV_USERNAME", player);
  clear_game_start();
  gameSession.isHost.store(0);
  gameSession.lobbyGame.store(0);
  // The host may answer before the send returns: the answer must find the pending mark set.
  gameSession.joinReply.store(kJoinPending);
  comm->TCPSendTo(0, &msg::kJoinRequest, sizeof msg::kJoinRequest,
                  message_type_value(GameComMessageType::WILL_MITSPIELEN));
  return 1;
}
