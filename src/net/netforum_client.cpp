// The client object: construction, the tables' reset, the room index and the payload copy.
#include "net/netforum_client.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/hooks.h"
#include "core/startup_globals.h"
#include "net/setup_calls.h"
#include "platform/sys/paths.h"
#include "platform/sys/thread.h"
#include "platform/window/window.h"

namespace {

// The index is the room number. The texts are Latin-1 bytes (\xF6 is o umlaut, \xDF is sharp s).
// Two literals are split after \xDF because a hex escape swallows every hex digit that follows,
// and the "e" would become part of it.
constexpr const char* kRoomNames[forum::kNamedRooms] = {
    "Emessas Heldentafel I",
    "Emessas Heldentafel II",
    "Turnier der Champions I",
    "Turnier der Champions II",
    "Legenden des Schlachtfeldes",
    "Turnier der Novizen",
    "Veteranen unter sich",
    "Helden der Orkkriege",
    "Zwergenherrscher",
    "S\xF6ldnerseelen",
    "Die Ehrenhaften I",
    "Die Ehrenhaften II",
    "Gro\xDF"
    "e Krieger I",
    "Gro\xDF"
    "e Krieger II",
    "Schurken und Wegelagerer",
    "Der Orden des Lichts",
    "Strauchdiebe",
    "Pantoffelhelden",
    "Heitere Feldherren",
    "Halsabschneider",
};

// The display is marked before the message is posted, so the mark is already set when the window
// handles WM_CLOSE. Posting returns at once; without a window only the mark is made.
void close_game() {
  coreHooks.markDisplayClosing();
  if (gameWindow) plat::PostMessage(gameWindow, plat::WM_CLOSE, 0, 0);
}

const ForumCalls kGameCalls{
    .updateKey = releaseUpdateKey,
    .programDir = plat::program_dir,
    .programPath = plat::program_path,
    .closeGame = close_game,
    .showMessage = show_setup_message,
};

}  // namespace

// A copy, so tests can replace single members; the reset copies the whole set back.
ForumCalls forumCalls = kGameCalls;
void reset_forum_calls() { forumCalls = kGameCalls; }

CNetForumClient netForumClient;

CNetForumClient::CNetForumClient() { construct(); }

CNetForumClient::~CNetForumClient() { destroy(); }

// Shared by the constructor and `Reset`. It sets mainly the fields whose start value is not zero;
// the zero ones come from the member initializers or from the clearing in `Reset`.
void CNetForumClient::construct() {
  replyState.store(-1);
  authSocket = gameSocket = plat::INVALID_SOCKET;
  activeSocket.store(plat::INVALID_SOCKET);
  authPort = kForumPort;
  currentScreen.store(NFS_LOGIN);
  for (auto* word : {&currentRoom, &currentGame, &selectedPlayer, &selectedRoom, &selectedDownload, &selectedMail,
                     &selectedSearchResult})
    word->store(-1);
  newGamePlayers = 2;
  for (int i = 0; i < forum::kSeatsPerGame; ++i) newGameSlots[i] = i + 1;
  historyKind = -1;
  for (int room = 0; room < forum::kNamedRooms; ++room)
    std::snprintf(roomNames[room], sizeof roomNames[room], "%s", kRoomNames[room]);
  for (auto& room : players)
    for (auto& slot : room) {
      // -1 means no game, because 0 is a valid game index.
      slot.game = -1;
      slot.seat = -1;
    }
  RebuildRoomIndex();
  std::fill(std::begin(gameRunning), std::end(gameRunning), 0);
  // The sockets start with each login and end with its Disconnect: the object is built before the
  // platform's own statics and destroyed after them.
  payloadEvent = plat::event_create(false, false);
  // `ConnectAuthServer` accepts `NF_SOCKETS` as an idle state but not `NF_NO_SOCKETS`, so without
  // the event no login can start.
  state.store(payloadEvent ? NF_SOCKETS : NF_NO_SOCKETS);
}

// `Disconnect` comes first because, called from another thread, it waits for the receive thread,
// which may still use the event and the buffers. The pointers are nulled so that the destructor
// can run after a `Reset` without freeing twice.
void CNetForumClient::destroy() {
  Disconnect();
  if (payloadEvent) plat::event_destroy(payloadEvent);
  payloadEvent = nullptr;
  std::free(download);
  std::free(blockSeen);
  download = nullptr;
  blockSeen = nullptr;
}

void CNetForumClient::Reset() {
  // Must happen before `tableLock` is taken: the receive thread may need that lock to finish its
  // message, and waiting for it while holding the lock would never end.
  destroy();
  std::lock_guard hold(tableLock);
  headerLengthSize = 4;
  headerMagicSize = 4;
  headerTypeSize = 2;
  lobbySlot.store(0);
  serverAddress = {};
  std::memset(sendFrame, 0, sizeof sendFrame);
  std::memset(message, 0, sizeof message);
  stopping.store(0);
  running.store(0);
  threadId.store(0);
  lastError.store(0);
  std::memset(games, 0, sizeof games);
  std::memset(players, 0, sizeof players);
  std::memset(&ownProfile, 0, sizeof ownProfile);
  std::memset(&viewedProfile, 0, sizeof viewedProfile);
  std::memset(authAddress, 0, sizeof authAddress);
  std::memset(gameAddress, 0, sizeof gameAddress);
  gamePort = 0;
  std::memset(userName, 0, sizeof userName);
  std::memset(password, 0, sizeof password);
  std::memset(chat, 0, sizeof chat);
  loginKind.store(1);
  newGameLevelPlayers = 0;
  portraitSize = chunksReceived = bytesReceived = 0;
  mailCount = 0;
  std::memset(mails, 0, sizeof mails);
  newMail.store(0);
  std::memset(searchResults, 0, sizeof searchResults);
  searchCount = searchPending = 0;
  std::memset(downloads, 0, sizeof downloads);
  downloadCount = 0;
  std::memset(downloadName, 0, sizeof downloadName);
  std::memset(&ranking, 0, sizeof ranking);
  std::memset(roomOpenGames, 0, sizeof roomOpenGames);
  std::memset(normalHistory, 0, sizeof normalHistory);
  std::memset(duelHistory, 0, sizeof duelHistory);
  std::memset(trioHistory, 0, sizeof trioHistory);
  serverAck.store(0);
  screenStale.store(0);
  mailsLoaded = 0;
  downloadSize = 0;
  downloadBlocks = 0;
  messageLength = 0;
  // Runs with `tableLock` held, and `RebuildRoomIndex` locks it again; this works only because the
  // mutex is recursive.
  construct();
}

// Derives both index tables from `players`, with -1 for unused places. If room 0 has players in
// slots 0 and 3, its `roomPlayers` row becomes 0, 3, -1 and so on; if the one in slot 3 sits in
// game 0 on seat 2, `gameSeats[0][0][1]` becomes 3.
void CNetForumClient::RebuildRoomIndex() {
  std::lock_guard hold(tableLock);
  std::fill(&roomPlayers[0][0], &roomPlayers[0][0] + sizeof roomPlayers / sizeof(int32_t), -1);
  std::fill(&gameSeats[0][0][0], &gameSeats[0][0][0] + sizeof gameSeats / sizeof(int32_t), -1);
  for (int room = 0; room < forum::kRooms; ++room) {
    int count = 0;
    for (int slot = 0; slot < forum::kRoomSlots; ++slot) {
      const forum::NetPlayer& p = players[room][slot];
      // An empty name marks a free slot.
      if (p.name[0] == '\0') continue;
      roomPlayers[room][count++] = slot;
      const int game = p.game, seat = p.seat;
      // Seats count from 1 but rows from 0, so seat 0 or -1 must not get through. If two players
      // claim one seat, the higher slot stays.
      if (game >= 0 && game < forum::kGames && seat >= 1 && seat <= forum::kGameSeatRows)
        gameSeats[room][game][seat - 1] = slot;
    }
  }
}

int16_t CNetForumClient::GetPayload(void* buffer, uint32_t size) {
  const auto type = static_cast<int16_t>(read_le16(message + 8));
  // With the plain bit set the buffer is left untouched and only the type is returned. Otherwise
  // `size` bytes are written in full: for a size of 100 and a 40-byte message, 40 are copied and
  // 60 zeroed.
  if ((static_cast<uint16_t>(type) & netframe::kForumPlainBit) == 0 && buffer) {
    const uint32_t n = std::min(size, messageLength);
    std::memcpy(buffer, message + netframe::kFrameHeadSize, n);
    std::memset(static_cast<uint8_t*>(buffer) + n, 0, size - n);
  }
  // Signalled even when nothing was copied.
  if (payloadEvent) plat::event_set(payloadEvent);
  return type;
}
