// The lobby's network games: the start of a game that the server sends to every seated client
// (type 150), and the host's result report after the battle (type 105).
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "campaign/roster_handover.h"
#include "net/game_session.h"
#include "net/hooks.h"
#include "net/message_catalogue.h"
#include "net/message_payloads.h"
#include "net/mp_level.h"
#include "net/netforum_client.h"
#include "net/netforum_internal.h"
#include "net/session_control.h"
#include "net/setup_calls.h"
#include "net/setup_shared.h"
#include "net/socketcomm.h"
#include "net/traffic.h"
#include "platform/sys/clock.h"
#include "platform/sys/paths.h"
#include "ui/menu/menu_state.h"

namespace {

using namespace forum;

constexpr uint8_t kJoinPending = 255;
constexpr uint32_t kResultType = 105;
// The offsets of the referee's result block that the report reads: points per realm class (int16)
// and outcomes per realm class (one byte).
constexpr int kResultPoints = 1784;
constexpr int kResultOutcomes = 1797;

// Imperium, Orks, Zwerge and the rest: the result block's realm classes.
int realm_class(int realm) {
  switch (realm) {
    case 1: return 0;
    case 4: return 1;
    case 3: return 2;
    default: return 3;
  }
}

int32_t file_size(const char* path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(plat::host_path(path), error);
  return error || size > INT32_MAX ? 0 : static_cast<int32_t>(size);
}

// The host: seat 0 of a lobby game, waiting for the joiners the server sends.
bool start_lobby_host(const GameStart& start, const char* level, int slot) {
  GameSession& s = gameSession;
  s.playersPresent.store(0);
  clear_seat_texts();
  for (auto& state : s.seatState) state.store(PS_EMPTY);
  {
    std::lock_guard hold(sessionLock);
    copy_text(s.mpLevelName, sizeof s.mpLevelName, level);
  }
  if (!level_path(currentLevelFile, sizeof currentLevelFile, level)) currentLevelFile[0] = '\0';
  {
    char name[kNameSize];
    copy_field(name, sizeof name, start.playerName, sizeof start.playerName);
    std::lock_guard hold(sessionLock);
    copy_text(s.seatName[0], kSeatTextSize, name);
  }
  s.playersExpected.store(start.players);
  s.levelFileSize = currentLevelFile[0] ? file_size(currentLevelFile) : 0;
  read_mp_level_trailer(level, &s.mpLevelTrailer);
  start_hosting();
  s.lobbyGame.store(1);
  s.seatState[0].store(PS_BUYING);
  s.seatRealm[0].store(static_cast<uint8_t>(slot));
  // The handshake's answer may come as soon as the transport listens.
  s.joinReply.store(kJoinPending);
  CSocketComm* comm = setupCalls.makeComm(0);
  if (!comm) return false;
  gameComm.store(comm);
  char address[kSeatTextSize] = {};
  get_local_ip_text(address);
  std::lock_guard hold(sessionLock);
  copy_text(s.seatAddress[0], kSeatTextSize, address);
  return true;
}

// A joiner: reaches the host on TCP 2111 within ten tries half a second apart and asks to join.
bool start_lobby_join(const GameStart& start, int slot, CNetForumClient& client) {
  GameSession& s = gameSession;
  s.playersPresent.store(0);
  clear_seat_texts();
  s.lobbyGame.store(1);  // also for the status when the host cannot be reached
  CSocketComm* comm = setupCalls.makeComm(1);
  if (!comm) return false;
  gameComm.store(comm);
  char host[kAddressSize];
  copy_field(host, sizeof host, start.hostAddress, sizeof start.hostAddress);
  bool connected = false;
  for (int attempt = 0; attempt < kHostConnectTries && !connected; ++attempt) {
    if (attempt > 0) plat::Sleep(kHostConnectPauseMs);
    connected = comm->Connect(host, kBasePort) != 0;
  }
  if (!connected) {
    end_gamecom_session();
    set_net_message("Host nicht gefunden!");
    show_net_forum_status(13);
    return false;
  }
  client.lobbySlot.store(slot);
  s.isHost.store(0);
  s.traffic.bytesSent = 0;
  s.traffic.bytesReceived = 0;
  set_traffic_start(-1);
  // The host may answer before the send returns: the answer must find the pending mark set.
  s.joinReply.store(kJoinPending);
  comm->TCPSendTo(0, &msg::kJoinRequest, sizeof msg::kJoinRequest,
                  message_type_value(GameComMessageType::WILL_MITSPIELEN));
  return true;
}

}  // namespace

void CNetForumClient::game_start() {
  const auto start = take<GameStart>(*this);
  const int slot = static_cast<int>(start.slot) & 0x0F;
  // The level name must be a plain file name that fits the session's level name.
  if (slot >= kSeatsPerGame || (start.players != 2 && start.players != 3)) return;
  if (!is_plain_level_name(start.levelName, kLevelNameSize)) return;
  char level[kLevelNameSize];
  copy_field(level, sizeof level, start.levelName, sizeof start.levelName);

  rosterCount = 0;
  rosterPresent = 0;
  currentScreen.store(NFS_IN_GAME);
  // A game that still runs ends (with its transport) before this one begins.
  if (gameComm.load()) end_gamecom_session();
  const bool host = start.hostAddress[0] == '\0';
  const bool started = host ? start_lobby_host(start, level, slot) : start_lobby_join(start, slot, *this);
  if (!started) return;
  post_forum_event(-10, "EIGEN_V_MITOHNE");
}

void CNetForumClient::ReportGameResult(int finished) {
  ResultRecord record{};
  record.one[0] = 1;
  record.one[1] = 1;
  uint8_t seatBytes[kSeatsPerGame] = {};
  {
    const int game = currentGame.load();
    std::lock_guard hold(tableLock);
    if (valid_game(game)) std::memcpy(seatBytes, games[game].seatBytes, sizeof seatBytes);
  }
  const GameSession& s = gameSession;
  if (finished) {
    for (int c = 0; c < kSeatsPerGame; ++c) {
      const int cls = realm_class(seatBytes[c] >> 4);
      record.points[c] = read_le16s(s.mpGameResult + kResultPoints + 2 * cls);
      record.outcome[c] = s.mpGameResult[kResultOutcomes + cls];
    }
    if (s.playersExpected.load() < 3) {
      record.outcome[2] = 255;
      record.points[2] = -1;
    }
  } else {
    std::fill(std::begin(record.outcome), std::end(record.outcome), 255);
    const int leaving = s.leavingPlayer.load();
    const int slot = leaving >= 0 && leaving < kSeats ? s.seatRealm[leaving].load() : -1;
    if (slot >= 0 && slot < kSeats) {
      const int realm = s.settings.custom ? s.settings.realm[slot] : s.mpLevelTrailer.info.partySides[slot];
      for (int c = 0; c < kSeatsPerGame; ++c)
        if ((seatBytes[c] >> 4) == realm) {
          record.points[c] = -1;
          break;
        }
    }
  }
  // Awaited before it goes out: the server's verdict may come back before the send returns.
  serverAck.store(1);
  Send(&record, sizeof record, kResultType);
}

void abandon_lobby_game() {
  end_gamecom_session();
  set_net_message("Das Spiel konnte nicht gestartet werden!");
  netHooks.setNextMenu("I_SPIELE");
  show_session_message();
}
