// The lobby ("I_LOBBY"), the rooms ("I_ROOM"), a room's games ("I_SPIELE") and the opening of a
// game ("I_NEUESSPIEL"): entry actions, chat, moves between rooms and seats, and the new game's
// level, settings toggle and realm.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "base/registry.h"
#include "core/init_globals.h"
#include "data/level_file.h"
#include "net/game_session.h"
#include "net/game_settings.h"
#include "net/hooks.h"
#include "net/mp_level.h"
#include "net/netforum_actions.h"
#include "net/netforum_client.h"
#include "net/netforum_internal.h"
#include "platform/sys/clock.h"

namespace {

// Drives four menus through the shared netForumClient. Entry functions reset the selection and
// store currentScreen before filling lists, because the fill methods return at once when another
// screen is current. Button handlers that need an answer set replyState to -1 and then send. A new
// game builds up in newGameSlots, newGamePlayers and gameSession.settings: entry fills them, the
// default toggle and OnNeuesSpielR1 change them, and OnNeuesSpielOK packs them into one record.
constexpr int kTitleEdit = 0, kChatInput = 2, kLevelEdit = 1;
constexpr int kList = 0;
constexpr uint32_t kStartType = 30, kOpenType = 100;
// The new-game screen's buttons.
enum : int { kDefaultButton = 1, kRealmButton = 2, kSettingsButton = 3, kOkButton = 4 };
constexpr uint32_t kAckPollMs = 10;

// Settings are reset on the first visit only, so later visits keep what was chosen until
// reset_forum_actions clears this flag.
bool newGameVisited = false;

// Room 0, the lobby, is not a tournament room.
bool tournament_room(int room) { return room >= 1 && room <= forum::kTournamentRooms; }

// A request that the menus wait for: replyState -1 until the answer; 0 at once when it could not
// be sent.
void ask(int32_t room, int32_t game, int32_t seat) {
  CNetForumClient& c = netForumClient;
  // Stored before sending, so that a quick answer is not overwritten by the -1.
  c.replyState.store(-1);
  c.SendMove(room, game, seat);
}

// Ignores case, so "MAP.GH2" passes. The length test keeps name + length - 4 from pointing before
// the text.
bool ends_with_gh2(const char* name) {
  const size_t length = strnlen(name, kLevelPathSize);
  return length >= 4 && strcasecmp(name + length - 4, ".gh2") == 0;
}

// A realm out of range or without a name gives an empty text, never null.
const char* realm_name(int realm) {
  return realm >= 0 && realm < kRealmNames && realmNames[realm] ? realmNames[realm] : "";
}

// The realm of a level slot as the new game offers it: the own settings' realm when they are on,
// else the level's.
int offered_realm(int slot) {
  if (slot < 0 || slot >= kSeats) return 0;
  const GameSettings& g = gameSession.settings;
  return g.custom ? g.realm[slot] : gameSession.mpLevelTrailer.info.partySides[slot];
}

// Seat 1's slot stands in newGameSlots[0], so call this again after the slots rotate or the
// settings change.
void show_first_realm() {
  netHooks.setButtonText(kRealmButton, realm_name(offered_realm(netForumClient.newGameSlots[0])));
}

// The settings button gets value 0 while custom settings are on, and 1 otherwise.
void show_default_toggle() {
  const bool custom = gameSession.settings.custom != 0;
  netHooks.setButtonText(kDefaultButton, custom ? "Defaulteinstellungen aus" : "Defaulteinstellungen ein");
  netHooks.setButtonValue(kSettingsButton, custom ? 0 : 1);
}

// Waits (at most kResultConfirmWaitMs) while a result report awaits its confirmation; a
// confirmation that does not come counts as a time-out.
void wait_for_confirmation() {
  CNetForumClient& c = netForumClient;
  const uint32_t start = plat::GetTickCount();
  while (c.serverAck.load() == 1 && plat::GetTickCount() - start < kResultConfirmWaitMs) plat::Sleep(kAckPollMs);
  // Changes only a state that is still 1. If a 2 or 4 arrives just after the loop ends, it stays
  // and is reported instead of the time-out.
  int32_t awaited = 1;
  c.serverAck.compare_exchange_strong(awaited, 3);
}

}  // namespace

void reset_forum_actions() { newGameVisited = false; }

int EnterILobby() {
  CNetForumClient& c = netForumClient;
  c.currentGame.store(-1);
  c.currentRoom.store(0);
  c.selectedPlayer.store(0);
  netHooks.setEditText(kTitleEdit, "Lobby");
  c.currentScreen.store(NFS_LOBBY);
  c.FillPlayerList();
  c.ClearChatInput();
  netHooks.listSelect(kList, c.selectedPlayer.load());
  // The exchange takes the flag, so one notice of new mail is shown once.
  if (c.newMail.exchange(0)) forumCalls.showMessage("Sie haben eine neue Mail!");
  return 1;
}

// Does nothing unless the chat input has the focus. SendChatLine cuts the text to its limit, and
// the field is then emptied for the next line.
int OnLobbyEnter() {
  if (netHooks.focusedEdit() != kChatInput) return 1;
  char text[256] = {};
  netHooks.getEditText(kChatInput, text, sizeof text);
  netForumClient.SendChatLine(text);
  netHooks.setEditText(kChatInput, "");
  return 1;
}

int EnterIRoom() {
  CNetForumClient& c = netForumClient;
  netHooks.setEditText(kTitleEdit, "R\xE4ume");
  // Rooms count from 1 and list rows from 0, so room 1 belongs to the row 0 selected below.
  c.selectedRoom.store(1);
  c.currentRoom.store(0);
  netHooks.listSelect(kList, 0);
  c.currentScreen.store(NFS_ROOMS);
  c.FillRoomList();
  c.ClearChatInput();
  return 1;
}

// Game and seat are -1: the request names a room only.
int OnRoomBetreten() {
  ask(netForumClient.selectedRoom.load(), -1, -1);
  return 1;
}

// Sends no move, unlike OnSpieleReturn, which asks for room 0.
int OnRoomReturn() { return 1; }

int EnterISpiele() {
  CNetForumClient& c = netForumClient;
  c.currentGame.store(1);
  const int room = c.currentRoom.load();
  char title[forum::kRoomNameSize + 16];
  // Only rooms 1 to kNamedRooms have an entry in roomNames (at room - 1); others are titled by
  // number.
  if (room < 1 || room > forum::kNamedRooms) {
    std::snprintf(title, sizeof title, "Raum %i", room);
  } else {
    std::lock_guard hold(c.tableLock);
    copy_field(title, sizeof title, c.roomNames[room - 1], sizeof c.roomNames[room - 1]);
  }
  netHooks.setEditText(kTitleEdit, title);
  // Blocks the entry until the result report is settled; currentScreen changes only afterwards, so
  // the game list is not refreshed during the wait.
  wait_for_confirmation();
  // Takes the outcome and clears it, so the next entry does not repeat the message. 0 means
  // nothing to report.
  switch (c.serverAck.exchange(0)) {
    case 2: forumCalls.showMessage("Ergebnisbest\xE4tigung erfolgt"); break;
    case 3: forumCalls.showMessage("Timeout\nJemand hat falsche oder gar keine Ergebnisse gesendet"); break;
    case 4: forumCalls.showMessage("Jemand hat das Spiel vorzeitig beendet!\nEs wird nicht gewertet"); break;
    default: break;
  }
  c.currentScreen.store(NFS_GAMES);
  c.RefreshGameList();
  c.ClearChatInput();
  netHooks.listSelect(kList, c.currentGame.load() - 1);
  netHooks.setButtonText(0, "Schlacht starten");
  return 1;
}

int OnSpieleReturn() {
  ask(0, -1, -1);
  return 1;
}

int OnSpieleSpielen() {
  CNetForumClient& c = netForumClient;
  c.replyState.store(-1);
  c.SendWord(kStartType, 1);
  return 1;
}

// Sends nothing: returning 1 allows the new-game screen, and only for a valid game number whose
// entry has no players.
int OnSpieleNeu() {
  CNetForumClient& c = netForumClient;
  const int game = c.currentGame.load();
  if (!forum::valid_game(game)) return 0;
  std::lock_guard hold(c.tableLock);
  return c.games[game].players == 0 ? 1 : 0;
}

int EnterINeuesSpiel() {
  CNetForumClient& c = netForumClient;
  if (!newGameVisited) {
    newGameVisited = true;
    reset_game_settings();
  }
  // Without a usable current level, the last one from the registry is tried; the second check
  // below catches a registry value that is no .gh2 name either.
  if (!ends_with_gh2(currentLevelFile)) {
    char last[REGISTRY_STRING_SIZE] = {};
    read_registry_string("GH2_EIGENV_LEVELNAME", last);
    copy_field(currentLevelFile, sizeof currentLevelFile, last, sizeof last);
  }
  if (!ends_with_gh2(currentLevelFile)) {
    netHooks.setEditText(kLevelEdit, "");
    netHooks.setButtonValue(kOkButton, 1);
    c.newGamePlayers = c.newGameLevelPlayers = 0;
  } else {
    // Keeps what follows the last backslash: "maps\a.gh2" becomes "a.gh2".
    const char* slash = std::strrchr(currentLevelFile, '\\');
    const char* name = slash ? slash + 1 : currentLevelFile;
    netHooks.setEditText(kLevelEdit, name);
    netHooks.setButtonValue(kOkButton, 0);
    read_mp_level_trailer(name, &gameSession.mpLevelTrailer);
    int used = 0;
    // Each nonzero side is one player: sides 1, 0, 2 give 2.
    for (uint8_t side : gameSession.mpLevelTrailer.info.partySides) used += side != 0;
    c.newGameLevelPlayers = c.newGamePlayers = used;
    gameSession.playersExpected.store(used);
    // Seat i starts on level slot i; OnNeuesSpielR1 rotates from here.
    for (int i = 0; i < forum::kSeatsPerGame; ++i) c.newGameSlots[i] = i;
    // Must come before show_first_realm, since offered_realm picks its source by this flag.
    if (tournament_room(c.currentRoom.load())) gameSession.settings.custom = 0;
    show_first_realm();
  }
  show_default_toggle();
  netHooks.setEditText(kTitleEdit, "Neues Spiel aufmachen");
  c.currentScreen.store(NFS_NEW_GAME);
  return 1;
}

int OnNeuesSpielDefault() {
  GameSettings& g = gameSession.settings;
  if (tournament_room(netForumClient.currentRoom.load())) {
    forumCalls.showMessage("In Turnierr\xE4umen ist es nicht m\xF6glich, die Defaulteinstellungen zu \xE4ndern!");
    g.custom = 0;
    return 1;
  }
  g.custom = g.custom ? 0 : 1;
  // Switching custom settings off also discards them. The realm is shown again because its source
  // has changed.
  if (!g.custom) reset_game_settings();
  show_default_toggle();
  show_first_realm();
  return 1;
}

// Rotates the used slots one place to the left: with three players 0, 1, 2 becomes 1, 2, 0, then
// 2, 0, 1. Slots past the level's player count stay, and fewer than two players change nothing.
int OnNeuesSpielR1() {
  CNetForumClient& c = netForumClient;
  int32_t* slots = c.newGameSlots;
  const int n = c.newGameLevelPlayers < forum::kSeatsPerGame ? c.newGameLevelPlayers : forum::kSeatsPerGame;
  if (n > 1) {
    const int32_t first = slots[0];
    for (int i = 0; i + 1 < n; ++i) slots[i] = slots[i + 1];
    slots[n - 1] = first;
  }
  show_first_realm();
  return 1;
}

int OnNeuesSpielPrefs() { return 1; }

int OnNeuesSpielOK() {
  CNetForumClient& c = netForumClient;
  forum::OpenGame open{};
  open.players = static_cast<uint8_t>(c.newGamePlayers);
  char level[sizeof open.levelName] = {};
  netHooks.getEditText(kLevelEdit, level, sizeof level);
  std::memcpy(open.levelName, level, sizeof level);
  for (int i = 0; i < forum::kSeatsPerGame; ++i) {
    const int slot = c.newGameSlots[i];
    // Realm in the high four bits, slot in the low four: realm 3 on slot 2 gives 0x32.
    open.seatBytes[i] = static_cast<uint8_t>(((offered_realm(slot) & 0x0F) << 4) | (slot & 0x0F));
  }
  open.number = c.currentGame.load();
  open.room = c.currentRoom.load();
  c.replyState.store(-1);
  c.Send(&open, sizeof open, kOpenType);
  return 1;
}
