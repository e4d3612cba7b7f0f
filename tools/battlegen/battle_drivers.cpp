#include "battlegen/battle_drivers.h"

#include <cstdint>
#include <vector>

#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "core/battle_loop.h"
#include "core/control_thread.h"
#include "core/game_clock.h"
#include "data/save_game.h"
#include "platform/sys/clock.h"
#include "platform/sys/crt_rand.h"
#include "platform/sys/thread.h"
#include "platform/window/window.h"

namespace battlegen {

namespace {

constexpr uint32_t kPollMs = 5;
constexpr uint32_t kThreadEndMs = 5000;

// A worker's slot and the seed of its generator.
struct Worker {
  int slot;
  uint32_t seed;
};

unsigned control_body(void* arg) {
  const Worker& w = *static_cast<const Worker*>(arg);
  plat::srand(w.seed);
  return control_thread(reinterpret_cast<void*>(static_cast<intptr_t>(w.slot)));
}

// The timer thread's part in a battle: the battle loop under slot 5, as the menus' battle start runs it.
unsigned battle_body(void* arg) {
  const Worker& w = *static_cast<const Worker*>(arg);
  plat::srand(w.seed);
  threadRunning[SLOT_TIMER] = 1;
  run_battle_loop(w.slot);
  threadRunning[SLOT_TIMER] = 0;
  return 0;
}

// Serves the messages waiting for this thread; true when the referee's end-of-battle message or the
// quit message was among them.
bool serve_messages() {
  bool ended = false;
  plat::MSG msg;
  while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
    if (msg.message == kBattleEndMessage || msg.message == plat::WM_QUIT) ended = true;
    if (msg.message == plat::WM_QUIT) continue;
    plat::TranslateMessage(&msg);
    plat::DispatchMessage(&msg);
  }
  return ended;
}

// Asks the frame for a screenshot each time the frame counter passes the next multiple.
class Screenshots {
 public:
  explicit Screenshots(int every) : every_(every), next_(every) {}
  void poll() {
    if (every_ <= 0 || battleFrameCount.load() < next_) return;
    plat::flags_set(uiFlags, UF_SCREENSHOT);
    next_ += every_;
  }

 private:
  int every_;
  int next_;
};

void stop_thread(plat::Thread* thread, int slot) {
  if (!thread) return;
  plat::flags_set(threadStop, 1u << slot);
  plat::thread_wait(thread, kThreadEndMs);
  plat::thread_close(thread);
  plat::flags_clear(threadStop, 1u << slot);
}

}  // namespace

BattleBooks run_threaded(const RunOptions& o) {
  const RunStart start = run_start();
  const int limit = gameClock.GetSeconds() + o.seconds;
  Worker control{SLOT_CONTROL, o.seed + 1};
  Worker battle{SLOT_COM, o.seed};
  threadHandles[SLOT_CONTROL] = plat::thread_start(control_body, &control, threadSlotNames[SLOT_CONTROL]);
  plat::Thread* battleThread = plat::thread_start(battle_body, &battle, threadSlotNames[SLOT_TIMER]);
  threadHandles[SLOT_TIMER] = battleThread;
  Screenshots shots(o.screenshotEvery);
  bool saved = o.saveAt < 0;
  bool written = saved;
  bool ended = false;
  while (!ended) {
    ended = serve_messages() || gameClock.GetSeconds() >= limit;
    shots.poll();
    if (!saved && gameClock.GetSeconds() >= o.saveAt) {
      pause_workers(false, true);
      written = save_game(o.saveFile.c_str(), 0) == 1;
      resume_workers(false);
      saved = true;
    }
    if (o.observe) o.observe();
    if (!ended) plat::Sleep(kPollMs);
  }
  gameMode = GM_MENUS;
  plat::thread_wait(battleThread, kThreadEndMs);
  plat::thread_close(battleThread);
  threadHandles[SLOT_TIMER] = nullptr;
  stop_thread(threadHandles[SLOT_CONTROL].exchange(nullptr), SLOT_CONTROL);
  serve_messages();
  BattleBooks books = read_books(start);
  books.saveMissing = !written;
  return books;
}

BattleBooks run_lockstep(const RunOptions& o, plat::FakeClock& clock) {
  const RunStart start = run_start();
  const int limit = gameClock.GetSeconds() + o.seconds;
  plat::srand(o.seed);
  // The battle loop's measure starts now: the time the set-up took is not handed to the first pass.
  gameClock.TakeTicks();
  BattleLoopState loop = begin_battle_loop(gameClock);
  Screenshots shots(o.screenshotEvery);
  for (;;) {
    clock.AdvanceMs(o.roundMs);
    battle_loop_pass(loop);
    control_pass();
    if (serve_messages() || gameClock.GetSeconds() >= limit || gameMode.load() != GM_BATTLE) break;
    shots.poll();
    if (o.observe) o.observe();
  }
  return read_books(start);
}

}  // namespace battlegen
