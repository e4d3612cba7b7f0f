#include "battlegen/battle_drivers.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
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

// The clock of a paced run: it moves only when the battle thread moves it, so no wait or sleep of
// any thread shifts the battle's time; a sleep waits in real time.
class PacedClock : public plat::Clock {
 public:
  PacedClock(int64_t start, int64_t frequency) : now_(start), freq_(frequency) {}
  int64_t Counter() override { return now_.load(); }
  int64_t Frequency() override { return freq_; }
  void Sleep(uint32_t ms) override { plat::real_clock().Sleep(ms); }
  void AdvanceMs(uint32_t ms) { now_.fetch_add(static_cast<int64_t>(ms) * freq_ / 1000); }

 private:
  std::atomic<int64_t> now_;
  int64_t freq_;
};

// Whose turn it is in a paced run; a turn is handed on under one lock. Once finished, every waiter
// goes free and takes no turn again.
class Rotation {
 public:
  enum Turn { kBattle, kControl, kCaller, kFinished };
  // Waits for the turn; false once the run is finished.
  bool take(Turn t) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return turn_ == t || turn_ == kFinished; });
    return turn_ == t;
  }
  void hand_to(Turn t) { set(t); }
  void finish() { set(kFinished); }

 private:
  void set(Turn t) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (turn_ != kFinished) turn_ = t;
    }
    changed_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  Turn turn_ = kBattle;
};

struct Paced {
  PacedClock& clock;
  Rotation& rotation;
  uint32_t roundMs;
  uint32_t seed;
};

// The battle thread of a paced run: the battle loop's passes under slot 5, one a round.
unsigned paced_battle_body(void* arg) {
  Paced& p = *static_cast<Paced*>(arg);
  plat::srand(p.seed);
  threadRunning[SLOT_TIMER] = 1;
  threadRunning[SLOT_COM] = 1;
  BattleLoopState loop = begin_battle_loop(gameClock);
  while (p.rotation.take(Rotation::kBattle)) {
    p.clock.AdvanceMs(p.roundMs);
    battle_loop_pass(loop);
    p.rotation.hand_to(Rotation::kControl);
  }
  threadRunning[SLOT_COM] = 0;
  threadRunning[SLOT_TIMER] = 0;
  return 0;
}

// The control thread of a paced run: one control pass a round.
unsigned paced_control_body(void* arg) {
  Paced& p = *static_cast<Paced*>(arg);
  plat::srand(p.seed + 1);
  threadRunning[SLOT_CONTROL] = 1;
  while (p.rotation.take(Rotation::kControl)) {
    control_pass();
    p.rotation.hand_to(Rotation::kCaller);
  }
  threadRunning[SLOT_CONTROL] = 0;
  return 0;
}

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

BattleBooks run_paced(const RunOptions& o) {
  plat::Clock& before = plat::clock();
  PacedClock clock(before.Counter(), before.Frequency());
  plat::set_clock(&clock);
  const RunStart start = run_start();
  const int limit = gameClock.GetSeconds() + o.seconds;
  // The battle's time starts now: the time the set-up took neither counts on the clock nor goes to
  // the first pass.
  gameClock.Rebase();
  Rotation rotation;
  Paced paced{clock, rotation, o.roundMs, o.seed};
  plat::Thread* control = plat::thread_start(paced_control_body, &paced, threadSlotNames[SLOT_CONTROL]);
  plat::Thread* battle = plat::thread_start(paced_battle_body, &paced, threadSlotNames[SLOT_TIMER]);
  threadHandles[SLOT_CONTROL] = control;
  threadHandles[SLOT_TIMER] = battle;
  Screenshots shots(o.screenshotEvery);
  bool saved = o.saveAt < 0;
  bool written = saved;
  while (rotation.take(Rotation::kCaller)) {
    if (serve_messages() || gameClock.GetSeconds() >= limit || gameMode.load() != GM_BATTLE) break;
    shots.poll();
    // Both workers wait for their turns: the save sees the world between two rounds.
    if (!saved && gameClock.GetSeconds() >= o.saveAt) {
      written = save_game(o.saveFile.c_str(), 0) == 1;
      saved = true;
    }
    if (o.observe) o.observe();
    rotation.hand_to(Rotation::kBattle);
  }
  rotation.finish();
  for (plat::Thread* t : {battle, control}) {
    plat::thread_wait(t, kThreadEndMs);
    plat::thread_close(t);
  }
  threadHandles[SLOT_TIMER] = nullptr;
  threadHandles[SLOT_CONTROL] = nullptr;
  serve_messages();
  BattleBooks books = read_books(start);
  books.saveMissing = !written;
  plat::set_clock(&before);
  return books;
}

}  // namespace battlegen
