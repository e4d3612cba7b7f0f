// Plays one seat of a network battle from a scenario file (scenario.h) with the game's own wiring
// on the headless platform, on the fake clock, and writes the digest of the mirrored state and the
// traffic record when the battle ends, its time is up, or SIGTERM or SIGINT arrives:
//
//   gh2_netplay SCENARIO
//
// The data folders come from the settings store of $GH2_HOME, the own address from GH2_BIND_ADDR.
// Exit code 0 when the battle ran and the digest was written, 1 when a step failed, 2 on usage.
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/control/attack_orders.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/player_table.h"
#include "battle/control/troop_orders.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "battlegen/battle_drivers.h"
#include "battlegen/battle_start.h"
#include "clock_fence.h"
#include "core/game_clock.h"
#include "core/hooks.h"
#include "core/shutdown.h"
#include "lobby_steps.h"
#include "net/battle_end.h"
#include "net/change_queue.h"
#include "net/game_session.h"
#include "net/gamecom_receive.h"
#include "net/session_control.h"
#include "net/socketcomm.h"
#include "platform/platform.h"
#include "platform/sys/clock.h"
#include "platform/sys/dialog.h"
#include "platform/window/window.h"
#include "programs/gh2/wire_hooks.h"
#include "scenario.h"
#include "seat_setup.h"
#include "state_digest.h"
#include "traffic_record.h"

namespace {

constexpr int kJoinerGraceSeconds = 120;
constexpr int kReportEverySeconds = 10;
constexpr int kCloseWaitMs = 20000;
constexpr int kJoinerQuietMs = 500;
constexpr int kHostQuietMs = 2000;
constexpr int kStreamsDrainMs = 20000;

volatile std::sig_atomic_t stopRequested = 0;

// Message boxes and debugger lines go to the log: a refused message names its connection there.
class LogDialogs : public plat::DialogBackend {
 public:
  int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) override {
    std::fprintf(stderr, "gh2_netplay: seat %d: box \"%s\": \"%s\"\n", gameSession.ownPlayer.load(), caption.c_str(),
                 text.c_str());
    return plat::default_answer(flags);
  }
  void OutputDebugString(const std::string& text) override {
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    std::fprintf(stderr, "gh2_netplay: seat %d: %s\n", gameSession.ownPlayer.load(), line.c_str());
  }
};
LogDialogs logDialogs;

void on_signal(int) { stopRequested = 1; }

bool own_living(int troop) {
  const Troop* t = troop_at(troop);
  return t && t->controller == kControllerLocal && t->figureCount > 0;
}

bool living_enemy(int troop, int of) {
  const Troop* t = troop_at(troop);
  const Troop* o = troop_at(of);
  return t && o && t->figureCount > 0 && t->owner != o->owner && t->controller != kControllerLocal;
}

void give_order(const netplay::Order& o) {
  if (!own_living(o.troop)) return;
  const Troop* target = troop_at(o.target);
  const Figure* leader = target ? list_figure(*target, 0) : nullptr;
  switch (o.kind) {
    case netplay::OrderKind::kMove: order_move(o.col, o.row, -1, o.troop, -1); break;
    case netplay::OrderKind::kAttack:
      if (leader) order_move(leader->col, leader->row, -1, o.troop, o.target);
      break;
    case netplay::OrderKind::kVolley:
      if (target) order_attack(o.troop, o.target, kAttackByKind);
      break;
    case netplay::OrderKind::kSpell:
      if (target) cast_at_troop(o.troop, o.target, o.ability);
      break;
  }
}

// A walk's goal: a random cell of the map, or within `radius` cells of `home` when it is above 0.
netplay::Order random_walk(std::mt19937& dice, int troop, int radius, int homeCol, int homeRow) {
  if (radius <= 0)
    return {0, netplay::OrderKind::kMove, troop, static_cast<int>(dice() % mapWidth),
            static_cast<int>(dice() % mapHeight)};
  const auto near = [&](int centre, int size) {
    return std::clamp(centre - radius + static_cast<int>(dice() % (2 * radius + 1)), 0, size - 1);
  };
  const int col = near(homeCol, mapWidth);
  return {0, netplay::OrderKind::kMove, troop, col, near(homeRow, mapHeight)};
}

// Orders for every own troop: an attack on a random living enemy (`randomAttackPercent` of 100),
// or a walk (around the troop's first place when the scenario says "wander").
class RandomOrders {
 public:
  explicit RandomOrders(const netplay::Scenario& s) : s_(s), dice_(s.randomSeed) {}
  void give() {
    if (mapWidth <= 0 || mapHeight <= 0) return;
    std::vector<int> enemies;
    for (int k = 0; k < kTroopSlots; ++k)
      if (troops[k] && troops[k]->figureCount > 0 && troops[k]->controller != kControllerLocal) enemies.push_back(k);
    for (int k = 0; k < kTroopSlots; ++k) {
      if (!own_living(k)) continue;
      const Figure* leader = list_figure(*troops[k], 0);
      if (leader && !homes_.count(k)) homes_[k] = {leader->col, leader->row};
      if (!enemies.empty() && static_cast<int>(dice_() % 100) < s_.randomAttackPercent) {
        const int e = enemies[dice_() % enemies.size()];
        if (living_enemy(e, k)) give_order({0, netplay::OrderKind::kAttack, k, 0, 0, e});
      } else {
        const auto home = homes_[k];
        give_order(random_walk(dice_, k, s_.wanderRadius, home.first, home.second));
      }
    }
  }

 private:
  const netplay::Scenario& s_;
  std::mt19937 dice_;
  std::map<int, std::pair<int, int>> homes_;
};

class OrderClock {
 public:
  OrderClock(const netplay::Scenario& s, int startSecond) : s_(s), start_(startSecond), random_(s) {}
  void poll() {
    const int second = gameClock.GetSeconds() - start_;
    WorldLockGuard lock(worldLock);
    while (next_ < s_.orders.size() && s_.orders[next_].second <= second) give_order(s_.orders[next_++]);
    if (s_.randomSeed != 0 && second >= nextRandom_) {
      random_.give();
      nextRandom_ = second + s_.randomEvery;
    }
  }

 private:
  const netplay::Scenario& s_;
  int start_;
  size_t next_ = 0;
  int nextRandom_ = 1;
  RandomOrders random_;
};

plat::WndProc gameBattleProc = nullptr;

// The battle window's procedure, but for the close message: the game's own stops the battle loop's
// thread, which here is the driver's own loop, so the driver ends it.
plat::LRESULT battle_proc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) {
  if (message != plat::WM_CLOSE) return gameBattleProc(hwnd, message, wParam, lParam);
  std::fprintf(stderr, "gh2_netplay: seat %d: the close message ends the battle\n", gameSession.ownPlayer.load());
  gameMode = GM_MENUS;
  return 0;
}

// Ends a time-limited battle on the host as a leaving player does, so every seat stops.
void end_on_time(const netplay::Scenario& s) {
  if (!s.host || gameSession.battleMessagesOff.load() || gameSession.battleEnding.load()) return;
  std::fprintf(stderr, "gh2_netplay: seat 0: time is up, the host leaves the battle\n");
  send_bin_weg();
}

void run_battle(const netplay::Scenario& s, plat::FakeClock& clock) {
  battlegen::enter_battle_mode();
  gameBattleProc = coreHooks.battleWndProc;
  coreHooks.battleWndProc = battle_proc;
  netplay::use_window_proc(GM_BATTLE);
  // No picture unless asked for: the frame adds nothing to the mirrored state and would take most
  // of the time; drawn, it shows that it draws none of the simulation's numbers.
  if (!s.draw) coreHooks.renderFrame = [] {};
  OrderClock orders(s, gameClock.GetSeconds());
  battlegen::RunOptions run;
  // A joiner's battle ends with the host's message; its own limit is only a stop for a lost host.
  run.seconds = s.host ? s.seconds : s.seconds + kJoinerGraceSeconds;
  run.roundMs = s.stepMs;
  // Battle seconds from the start, every kReportEverySeconds: tests wait for them.
  const int firstSecond = gameClock.GetSeconds();
  int nextReport = firstSecond;
  netplay::ClockFence fence(s.clocks, gameSession.ownPlayer.load(), s.clockSeats);
  run.observe = [&] {
    fence.poll(gameClock.GetSeconds() - firstSecond);
    if (gameClock.GetSeconds() >= nextReport) {
      std::fprintf(stderr, "gh2_netplay: seat %d: battle second %d, %ld battle messages\n",
                   gameSession.ownPlayer.load(), nextReport - firstSecond, netplay::battle_messages());
      nextReport += kReportEverySeconds;
    }
    orders.poll();
    if (stopRequested) gameMode = GM_MENUS;
    if (s.paceMs) std::this_thread::sleep_for(std::chrono::milliseconds(s.paceMs));
  };
  const int start = gameClock.GetSeconds();
  const auto realStart = std::chrono::steady_clock::now();
  // What came before the battle: the deployment loop's passes, which the driver has none of, take
  // it in the game.
  apply_received_changes();
  std::fprintf(stderr, "gh2_netplay: seat %d: the battle starts\n", gameSession.ownPlayer.load());
  battlegen::run_lockstep(run, clock);
  fence.end();
  const auto realMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - realStart).count();
  std::fprintf(stderr, "gh2_netplay: seat %d: the battle ended after %d battle seconds (%lld ms real)%s%s\n",
               gameSession.ownPlayer.load(), gameClock.GetSeconds() - start, static_cast<long long>(realMs),
               referee.GetData()->decided ? ", decided by the referee" : "", stopRequested ? ", on a signal" : "");
  apply_received_changes();  // what came during the last pass, before a leaving host stops taking changes
  end_on_time(s);
}

// Whether no connection of the transport is open any more.
bool all_connections_closed() {
  CSocketComm* comm = gameComm.load();
  if (!comm) return true;
  for (int c = 0; c < 2; ++c)
    if (comm->peer(c) && comm->peer(c)->connected.load()) return false;
  return true;
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

bool write_records(const netplay::Scenario& s) {
  std::string digest;
  {
    WorldLockGuard lock(worldLock);
    digest = netplay::state_digest();
  }
  std::fprintf(stderr, "gh2_netplay: seat %d: %ld battle messages\n", gameSession.ownPlayer.load(),
               netplay::battle_messages());
  std::fprintf(stderr, "gh2_netplay: seat %d: state checks compared %d, differed %d\n", gameSession.ownPlayer.load(),
               gameSession.stateChecks.load(), gameSession.stateMismatches.load());
  // What the evaluation screen shows: the game-end result block of the session.
  std::fprintf(stderr, "gh2_netplay: seat %d: shows the result %08lx\n", gameSession.ownPlayer.load(),
               crc32(0L, gameSession.mpGameResult, sizeof gameSession.mpGameResult));
  return write_file(s.digest, digest) && write_file(s.digest + ".traffic", netplay::traffic_text());
}

int play(const netplay::Scenario& s) {
  // The game clock takes the counter's frequency once, from the real clock.
  plat::FakeClock clock(plat::real_clock().Frequency());
  plat::set_clock(&clock);
  netplay::install_setup_hooks(s);
  int result = 1;
  if (!battlegen::start_program("window")) {
    std::fprintf(stderr, "gh2_netplay: the game's start-up failed\n");
  } else if (netplay::run_setup(s, clock) && netplay::start_network_battle(s, clock)) {
    run_battle(s, clock);
    // The records are written while every connection is still open: the joiners a moment after
    // their battle ended, the host a while later. A joiner then waits for the host to close, so
    // no seat leaves (which makes the others send BIN_WEG) before every record is written.
    std::this_thread::sleep_for(std::chrono::milliseconds(s.host ? kHostQuietMs : kJoinerQuietMs));
    // The peers' changes sent before they heard of the end still count: with the battle loop
    // gone, this wait applies them as they come, as its passes did.
    const auto drained = [] {
      apply_received_changes();
      return battle_streams_drained() && waiting_changes() == 0;
    };
    if (!netplay::wait_until(clock, drained, kStreamsDrainMs))
      std::fprintf(stderr, "gh2_netplay: seat %d: a peer's battle messages did not end\n",
                   gameSession.ownPlayer.load());
    result = write_records(s) ? 0 : 1;
    if (!s.lobby.empty() && !netplay::show_result_confirmation(clock)) result = 1;
    if (!s.host && !netplay::wait_until(clock, all_connections_closed, kCloseWaitMs))
      std::fprintf(stderr, "gh2_netplay: seat %d: the host kept its connection open\n", gameSession.ownPlayer.load());
    battlegen::end_battle();
    if (s.rehost && !netplay::host_again(s)) result = 1;
  }
  end_gamecom_session();
  shutdown_game();
  plat::set_clock(nullptr);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SCENARIO\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  int badLine = 0;
  const auto scenario = netplay::parse_scenario(text.str(), &badLine);
  if (!in || !scenario || scenario->digest.empty()) {
    std::fprintf(stderr, "gh2_netplay: %s: no scenario (line %d)\n", argv[1], badLine);
    return 2;
  }
  if (!scenario->log.empty() && !std::freopen(scenario->log.c_str(), "w", stderr)) return 2;
  std::setvbuf(stderr, nullptr, _IOLBF, 0);
  std::signal(SIGTERM, on_signal);
  std::signal(SIGINT, on_signal);
  plat::platform_init(argc, argv);
  plat::set_dialog_backend(logDialogs);
  wire_game_hooks();
  const int result = play(*scenario);
  plat::platform_shutdown();
  return result;
}
