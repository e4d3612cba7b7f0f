#include "lobby_steps.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "base/registry.h"
#include "base/shared_flags.h"
#include "core/startup_globals.h"
#include "net/forum_records.h"
#include "net/game_session.h"
#include "net/hooks.h"
#include "net/netforum_actions.h"
#include "net/netforum_client.h"
#include "net/socketcomm.h"
#include "seat_setup.h"
#include "ui/menu/menu_state.h"

namespace netplay {

namespace {

constexpr int kStepMs = 30000;                      // real time a lobby step may take
constexpr int kJoinerMs = 180000;                   // real time for the joiner's process to start and take the seat
constexpr int kRoom = forum::kTournamentRooms + 1;  // the first room that holds no tournaments
constexpr int kGame = 1;
constexpr int kJoinerSeat = 2;
constexpr char kPassword[] = "geheim";
enum : int { kNameEdit = 1, kPasswordEdit = 2, kConfirmEdit = 3 };
constexpr uint8_t kJoinPending = 255;
constexpr int32_t kMenuChange = -10;
constexpr char kSeatMenu[] = "EIGEN_V_MITOHNE";

CNetForumClient& lobby() { return netForumClient; }

// Whether the lobby's game start handed over to the seat menu, as its last step.
bool toSeatMenu = false;

bool failed(const char* step) {
  std::fprintf(stderr, "gh2_netplay: lobby: %s\n", step);
  return false;
}

// Waits as the menus do: the input events that the lobby posts (statuses, menu changes, redraws)
// are taken as the dispatcher would take them.
bool wait_lobby(plat::FakeClock& clock, const std::function<bool()>& done, int realMs = kStepMs) {
  return wait_until(
      clock,
      [&] {
        const int32_t event = inputEvent.exchange(IE_NONE);
        if (event == kMenuChange && lobby().currentScreen.load() == NFS_IN_GAME &&
            std::strcmp(nextMenuName, kSeatMenu) == 0)
          toSeatMenu = true;
        return done();
      },
      realMs);
}

// The server's answer to the last request; true when it was a yes.
bool answered_yes(plat::FakeClock& clock) {
  return wait_lobby(clock, [] { return lobby().replyState.load() != -1; }) && lobby().replyState.load() == 1;
}

bool log_in(const Scenario& s, plat::FakeClock& clock) {
  write_registry_string("GH2_NETFORUM_AUTHIP", s.lobby.c_str());
  EnterNetForum();
  netHooks.setEditText(kNameEdit, s.name.c_str());
  netHooks.setEditText(kPasswordEdit, kPassword);
  netHooks.setEditText(kConfirmEdit, kPassword);
  if (CreateNewUser() != 1 || !answered_yes(clock)) return failed("the new account was refused");
  std::fprintf(stderr, "gh2_netplay: lobby: \"%s\" logged in at %s\n", s.name.c_str(), s.lobby.c_str());
  EnterILobby();
  EnterIRoom();
  lobby().selectedRoom.store(kRoom);
  if (OnRoomBetreten() != 1 || !answered_yes(clock) || lobby().currentRoom.load() != kRoom)
    return failed("the room was not entered");
  EnterISpiele();
  return true;
}

bool seat_taken(int seat) {
  std::lock_guard hold(lobby().tableLock);
  return lobby().gameSeats[kRoom][kGame][seat - 1] >= 0;
}

bool game_open() {
  std::lock_guard hold(lobby().tableLock);
  return lobby().games[kGame].players != 0;
}

// The host: a new game of the level, started once the joiner sits on seat 2.
bool open_and_start(const Scenario& s, plat::FakeClock& clock) {
  std::snprintf(currentLevelFile, sizeof currentLevelFile, "%s", s.level.c_str());
  EnterINeuesSpiel();
  if (OnNeuesSpielOK() != 1 || !answered_yes(clock)) return failed("the new game was refused");
  std::fprintf(stderr, "gh2_netplay: seat 0: hosting \"%s\" in the lobby\n", s.level.c_str());
  if (!wait_lobby(
          clock, [] { return seat_taken(kJoinerSeat); }, kJoinerMs))
    return failed("no one took the seat");
  if (OnSpieleSpielen() != 1) return failed("the game could not be started");
  return true;
}

bool take_seat(plat::FakeClock& clock) {
  if (!wait_lobby(clock, game_open)) return failed("no game was opened");
  if (!lobby().ClickGameList(kGame - 1, kJoinerSeat) || !answered_yes(clock)) return failed("the seat was refused");
  return true;
}

// The server's start reached this seat, opened its transport and handed over to the seat menu.
bool started() { return toSeatMenu && gameComm.load() && gameSession.lobbyGame.load(); }

}  // namespace

bool run_lobby(const Scenario& s, plat::FakeClock& clock) {
  if (!log_in(s, clock)) return false;
  if (!(s.host ? open_and_start(s, clock) : take_seat(clock))) return false;
  if (!wait_lobby(clock, started)) return failed("the server's start did not come");
  if (!s.host) {
    if (!wait_lobby(clock, [] { return gameSession.joinReply.load() != kJoinPending; }) ||
        gameSession.joinReply.load() != 1)
      return failed("the host did not take the join");
    char host[32] = {};
    gameComm.load()->GetPeerIpText(host, 0);
    std::fprintf(stderr, "gh2_netplay: seat %d: joined the host at %s\n", gameSession.ownPlayer.load(), host);
  }
  std::fprintf(stderr, "gh2_netplay: seat %d: the lobby's start opened the seat menu\n", gameSession.ownPlayer.load());
  return true;
}

bool show_result_confirmation(plat::FakeClock& clock) {
  const bool decided = wait_lobby(clock, [] { return lobby().serverAck.load() >= 2; });
  if (!decided) failed("the result's verdict did not come");
  EnterISpiele();
  lobby().Disconnect();
  return decided;
}

}  // namespace netplay
