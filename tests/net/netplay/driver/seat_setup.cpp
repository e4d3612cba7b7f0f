/*
 * Takes one seat of a network game from the menus to a running battle by calling the setup
 * screens' own actions in their order. install_setup_hooks must come first, since those actions
 * read the edit fields, show dialogs and make the transport through the hooks. run_setup then
 * meets the other seats, buys the army and sees the armies exchanged, and start_network_battle
 * loads the level, deploys and starts. Between the steps wait_until polls the shared gameSession,
 * where the seats' states appear. The host gives the signals that move the game on; a joiner waits
 * for its own state to change.
 */
#include "seat_setup.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/microcode_run.h"
#include "battle/control/player_table.h"
#include "battle/control/world_clock.h"
#include "battle/troops/alarm.h"
#include "battle/troops/battle_dice.h"
#include "battle/troops/troop_placement.h"
#include "battle/troops/troop_tables.h"
#include "battlegen/battle_start.h"
#include "campaign/roster_handover.h"
#include "core/message_ticker.h"
#include "core/startup.h"
#include "data/level_file.h"
#include "data/level_load.h"
#include "lobby_steps.h"
#include "net/game_session.h"
#include "net/gamecom_receive.h"
#include "net/gamecom_send.h"
#include "net/hooks.h"
#include "net/session_control.h"
#include "net/setup_actions.h"
#include "net/setup_calls.h"
#include "net/socketcomm.h"
#include "platform/sys/clock.h"
#include "platform/window/window.h"
#include "traffic_record.h"
#include "ui/battle/hooks.h"
#include "ui/menu/battle_map_tables.h"
#include "ui/menu/battle_players.h"
#include "ui/menu/hooks.h"
#include "ui/screen/modal_dialog.h"

namespace netplay {

namespace {

constexpr int kStepMs = 30000;  // real time a setup step may take
// Real time for every seat to come: the joiners' processes start one after the other, and a
// sanitized start on a busy machine takes a good part of a step each.
constexpr int kSeatsMs = 180000;
constexpr int kMaxNetSeats = 3;
// Field 0 serves two screens: the level when hosting and the address when joining.
enum : int { kLevelEdit = 0, kAddressEdit = 0, kNameEdit = 1 };

// The menu's edit fields as the setup reads and writes them; the receive thread writes the player
// list while the main thread sets the name and address.
std::map<int, std::string> edits;
std::mutex editsLock;

// Returns a copy, so the caller needs no lock. A field never set reads as an empty text.
std::string edit_text(int field) {
  std::lock_guard hold(editsLock);
  return edits[field];
}

void set_edit_text(int field, std::string text) {
  std::lock_guard hold(editsLock);
  edits[field] = std::move(text);
}

// Answers at once with result 1, so a message box cannot hold up a run that nobody watches. The
// argument is printed as a C string.
void dialog(ModalDialogProc, void* argument) {
  std::fprintf(stderr, "gh2_netplay: seat %d: message \"%s\"\n", gameSession.ownPlayer.load(),
               argument ? static_cast<const char*>(argument) : "");
  dialogResult = 1;
}

// Recording comes first, so a message that the receiver then refuses is counted as well.
void on_message(uint16_t type, int32_t connection, const uint8_t* payload, uint32_t length) {
  record_received(connection, type, payload, length);
  gamecom_receive(type, connection, payload, length);
}

void on_error(int32_t peer, int32_t code, const char* text, const char* location) {
  std::fprintf(stderr, "gh2_netplay: seat %d: connection %d: error %d %s (%s)\n", gameSession.ownPlayer.load(), peer,
               code, text ? text : "", location ? location : "");
  on_gamecom_error(peer, code, text, location);
}

// A transport that did not become ready is deleted here and null returned; otherwise the caller
// gets the new object.
CSocketComm* make_comm(int portOffset) {
  auto* comm = new CSocketComm(portOffset, on_message, on_gamecom_connect, on_error);
  if (comm->status() & kCommReady) return comm;
  delete comm;
  return nullptr;
}

int present() { return gameSession.playersPresent.load(); }

// Wants exactly this state: a seat that has already gone further makes it false. With no seat
// present it is true, so it is of use only once the seats are taken.
bool all_present_in(int state) {
  for (int seat = 0; seat < present() && seat < kSeats; ++seat)
    if (gameSession.seatState[seat].load() != state) return false;
  return true;
}

// Also accepts seats that are further on, and so relies on the PS_ values rising in the order of
// the setup.
bool all_present_at_least(int state) {
  for (int seat = 0; seat < present() && seat < kSeats; ++seat)
    if (gameSession.seatState[seat].load() < state) return false;
  return true;
}

int own_state() { return gameSession.seatState[gameSession.ownPlayer.load()].load(); }

// Returns false every time, so that a step can report and give up in one return statement.
bool failed(const char* step) {
  std::fprintf(stderr, "gh2_netplay: seat %d: %s\n", gameSession.ownPlayer.load(), step);
  return false;
}

// The second test keeps a lone seat from passing while the expected number is still low: with 0
// expected and 1 present the first test alone would hold.
bool all_seats_taken() { return present() >= gameSession.playersExpected.load() && present() >= 2; }

bool open_game(const Scenario& s) {
  // The host screen's first visit reads the last level; the level chooser then sets the file and
  // the screen is entered again.
  Eigen_V_EnterHost();
  std::snprintf(currentLevelFile, sizeof currentLevelFile, "%s", s.level.c_str());
  Eigen_V_EnterHost();
  set_edit_text(kNameEdit, s.name);
  if (Eigen_V_Host() != 1) {
    std::fprintf(stderr, "gh2_netplay: level \"%s\" in \"%s\", transport %s\n", edit_text(kLevelEdit).c_str(), saveDir,
                 gameComm.load() ? "made" : "not made");
    return failed("hosting failed");
  }
  std::fprintf(stderr, "gh2_netplay: seat %d: hosting \"%s\"\n", gameSession.ownPlayer.load(), s.level.c_str());
  return true;
}

bool host_game(const Scenario& s, plat::FakeClock& clock) {
  if (!open_game(s)) return false;
  if (!wait_until(clock, all_seats_taken, kSeatsMs)) return failed("the joiners did not come");
  return true;
}

// The fields are filled before Eigen_V_Join, which has no parameters to take the address and name
// by. Two waits follow, one for the host's answer and a longer one for the remaining seats.
bool join_game(const Scenario& s, plat::FakeClock& clock) {
  set_edit_text(kAddressEdit, s.hostAddress);
  set_edit_text(kNameEdit, s.name);
  if (Eigen_V_Join() != 1) return failed("joining failed");
  // 255 stands for no answer yet; of the real answers only 1 lets the seat in.
  if (!wait_until(
          clock, [] { return gameSession.joinReply.load() != 255; }, kStepMs))
    return failed("the host did not answer");
  if (gameSession.joinReply.load() != 1) return failed("the host refused the join");
  std::fprintf(stderr, "gh2_netplay: seat %d: joined\n", gameSession.ownPlayer.load());
  if (!wait_until(clock, all_seats_taken, kSeatsMs)) return failed("the other seats did not come");
  return true;
}

// Replaces the roster with the scenario's unit types in their order. Types beyond kRosterEntries
// are dropped without a message, and an empty army leaves rosterPresent at 0.
void buy_army(const Scenario& s) {
  rosterCount = 0;
  for (int type : s.army)
    if (rosterCount < kRosterEntries) rosterTable[rosterCount++] = roster_entry(type, 0, 0);
  rosterPresent = rosterCount > 0 ? 1 : 0;
}

// The level, the mission program and the seats' players, as the battle start loads a network level.
bool load_network_level() {
  seed_battle_dice(1);  // every seat's copy starts with the same dice
  alarmFlags = 0;
  inputEvent = IE_NONE;
  if (!battlegen::open_battle_archives()) return failed("a battle archive is missing");
  plat::flags_set(controlFlags, CF_LOADING_SCREEN);
  plat::flags_clear(controlFlags, CF_STOP_BATTLE);
  set_start_realms();
  if (!load_level(currentLevelFile)) return failed("the level did not load");
  set_battle_map_tables();
  // Messages, referee and player table are emptied before the mission program runs, so nothing
  // from an earlier battle in this process mixes with what it sets up.
  messageTicker.Clear();
  referee.Reset();
  playerTable.Clear();
  run_microcode(-1, 0);
  // Clears the low eight bits and keeps the rest, so 0x1234 becomes 0x1200.
  settingsFlags2 = settingsFlags2.load() & ~0xFFu;
  if (menuHooks.netCustomSettings()) menuHooks.setupNetworkAlliances();
  worldClock.Advance(200);
  NetBattleSeat seats[kMaxNetSeats] = {};
  const int count = menuHooks.netBattleSeats(seats, kMaxNetSeats);
  add_network_players(seats, count, menuHooks.netCustomSettings());
  // Relations are set once the network players are in the table, and the referee prepares after
  // both.
  set_player_relations();
  referee.PrepareBattle();
  plat::flags_clear(controlFlags, CF_LOADING_SCREEN);
  return true;
}

void deploy(const Scenario& s) {
  // Held over the whole list, so other users of the world lock see either none or all of the
  // placements.
  WorldLockGuard lock(worldLock);
  for (const Placement& p : s.deploy) {
    const Troop* t = troop_at(p.troop);
    // An empty slot or another seat's troop is reported and skipped; the rest of the list still
    // goes ahead.
    if (!t || t->controller != kControllerLocal) {
      std::fprintf(stderr, "gh2_netplay: troop %d is not ours to deploy\n", p.troop);
      continue;
    }
    // The slot is passed as its bitwise complement, so troop 3 goes in as -4, and slot 0 as -1.
    remove_troop_from_map(~p.troop);
    if (!can_place_troop_at(p.troop, p.col, p.row))
      std::fprintf(stderr, "gh2_netplay: troop %d finds no place at %d,%d\n", p.troop, p.col, p.row);
    place_troop_at(p.troop, p.col, p.row);
  }
}

}  // namespace

void install_setup_hooks(const Scenario&) {
  // Copies at most size - 1 characters and ends the text, so a long entry is cut to the caller's
  // buffer.
  netHooks.getEditText = [](int field, char* out, int size) {
    if (out && size > 0) std::snprintf(out, static_cast<size_t>(size), "%s", edit_text(field).c_str());
  };
  netHooks.setEditText = [](int field, const char* text) { set_edit_text(field, text ? text : ""); };
  netHooks.setButtonValue = [](int, int) {};
  netHooks.setButtonText = [](int, const char*) {};
  setupCalls.runDialog = dialog;
  setupCalls.shiftHeld = [] { return false; };
  setupCalls.campaignActive = [] { return false; };
  setupCalls.makeComm = make_comm;
  // The sending half of the traffic record; on_message is the receiving half.
  commSendTap = record_sent;
}

void use_window_proc(int request) {
  // The installer is given only the window, so the wanted mode has to be in wndProcRequest before
  // the call.
  wndProcRequest = request;
  install_requested_window_proc(plat::main_window());
}

// The condition is tested before the time limit, so one that already holds succeeds even with
// realMs at 0. It runs on the calling thread with no lock held, so it should read only atomics or
// take its own lock. The clock gains 2 ms for each sleep of at least 2 ms, so it never gets ahead
// of real time here.
bool wait_until(plat::FakeClock& clock, const std::function<bool()>& done, int realMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    clock.AdvanceMs(2);
  }
  return true;
}

bool host_again(const Scenario& s) {
  Scenario again = s;
  // A joiner's scenario may have no level, so the one just played is used. It is copied before the
  // session ends.
  if (again.level.empty()) again.level = gameSession.mpLevelName;
  // The old session must end before the new one opens, because both use the same ports.
  end_gamecom_session();
  return open_game(again);
}

bool run_setup(const Scenario& s, plat::FakeClock& clock) {
  if (!s.lobby.empty()) {
    if (!run_lobby(s, clock)) return false;
    // run_lobby returns once the transport is open, which in a game of three can be before the
    // last seat has come.
    if (!wait_until(clock, all_seats_taken, kSeatsMs)) return failed("the seats of the lobby game did not come");
  } else if (!(s.host ? host_game(s, clock) : join_game(s, clock))) {
    return false;
  }
  EnterIMitOhne();
  // The roster must be filled before "Fertig" is checked and the armies are exchanged.
  buy_army(s);
  if (Eigen_V_CheckFertig() != 1) return failed("\"Fertig\" refused");
  Eigen_V_EnterPreSync();
  // Only the host asks for the armies, and not until every present seat, its own included, is done
  // buying. Host and joiners then meet again in the wait for PS_LOADING.
  if (s.host) {
    if (!wait_until(
            clock, [] { return all_present_in(PS_BUYING_DONE); }, kStepMs))
      return failed("the joiners did not finish buying");
    if (EnterIDatenLaden() != 1) return failed("the armies could not be asked for");
  }
  if (!wait_until(
          clock, [] { return own_state() == PS_LOADING; }, kStepMs))
    return failed("the armies were not exchanged");
  return true;
}

// Expects run_setup to have succeeded, as the level name and the seats come from there.
bool start_network_battle(const Scenario& s, plat::FakeClock& clock) {
  if (!load_network_level()) return false;
  gameMode = GM_DEPLOYMENT;
  use_window_proc(GM_DEPLOYMENT);
  battleUiHooks.netEnterDeployment();
  // Seats pass this point at different times: a quick joiner may be done deploying while a slower
  // one still waits here, so later states count too.
  if (!wait_until(
          clock, [] { return all_present_at_least(PS_DEPLOYING); }, kStepMs))
    return failed("the peers did not reach the deployment");
  deploy(s);
  EnterISync();
  // The host starts only when all present seats have deployed; a joiner learns of the start by its
  // own state turning to PS_PLAYING.
  if (s.host) {
    if (!wait_until(
            clock, [] { return all_present_in(PS_DEPLOYED); }, kStepMs))
      return failed("the joiners did not finish deploying");
    EnterIStart();
  } else if (!wait_until(
                 clock, [] { return own_state() == PS_PLAYING; }, kStepMs)) {
    return failed("the host did not start the battle");
  }
  // Counted last, after the own troops have been placed and the battle has started.
  referee.CountForces();
  return true;
}

}  // namespace netplay
