#include "core/battle_loop.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "base/globals.h"
#include "base/play_area.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "core/game_clock.h"
#include "core/hooks.h"
#include "platform/sys/clock.h"
#include "platform/window/input.h"
#include "render/primitives/render_target.h"

std::atomic<int32_t> passTicks{0};
RelaxedWord gameMouse[2];
RelaxedWord viewScroll[2];
std::atomic<int32_t> battleFrameCount{0};

namespace {

std::mutex passMutex;
std::condition_variable passTaken;
uint64_t passSerial = 0;

void note_pass_taken() {
  {
    std::lock_guard<std::mutex> lock(passMutex);
    ++passSerial;
  }
  passTaken.notify_all();
}

constexpr int kCellWidth = 42;
constexpr int kRowHeight = 34;
constexpr int kHalfCell = 21;
constexpr uint32_t kAutosaveSetting = 0x40;  // settingsFlags: autosave on
constexpr uint32_t kTickMs = 10;             // one tick of the game's clock
constexpr int32_t kPausedFrameTicks = 25;    // the frame rate of a pause with nothing happening: 4 a second

void edge_scroll(int ticks) {
  if (!plat::flags_test(runFlags, RF_EDGE_SCROLL)) return;
  int step = ticks * kEdgeScrollStep;
  if (shiftDown.load() != 0) step *= 2;
  const int sizes[2] = {screenWidth, screenHeight};
  for (int axis = 0; axis < 2; ++axis) {
    const int32_t offset = gameMouse[axis] - viewScroll[axis];
    if (offset < kEdgeMargin) {
      gameMouse[axis] -= step;
      viewScroll[axis] -= step;
    } else if (offset > sizes[axis] - kEdgeMargin) {
      gameMouse[axis] += step;
      viewScroll[axis] += step;
    }
  }
}

void clamp_view(int32_t viewHeight) {
  const int32_t firstX = (playArea[PA_FIRST_COL].load() + 7) * kCellWidth + kHalfCell;
  const int32_t firstY = (playArea[PA_FIRST_ROW].load() + 6) * kRowHeight;
  const int32_t lastX = (playArea[PA_LAST_COL].load() + 6) * kCellWidth + kHalfCell;
  const int32_t lastY = (playArea[PA_LAST_ROW].load() + 5) * kRowHeight + kHalfCell;
  const int32_t before[4] = {gameMouse[0], gameMouse[1], viewScroll[0], viewScroll[1]};
  int32_t mx = before[0], my = before[1], sx = before[2], sy = before[3];
  // The order matters where the play area is smaller than the screen: the last bound wins.
  mx = std::max(mx, firstX);
  my = std::max(my, firstY);
  mx = std::min(mx, lastX);
  my = std::min(my, lastY);
  sx = std::min(std::max(sx, mx - screenWidth), mx);
  sy = std::min(std::max(sy, my - screenHeight - 50), my);
  sx = std::max(sx, firstX);
  sy = std::max(sy, firstY);
  sx = std::min(sx, lastX - screenWidth);
  sy = std::min(sy, lastY - viewHeight);
  // Only a word the clamp changed is stored: the battle window may move the view meanwhile.
  if (mx != before[0]) gameMouse[0] = mx;
  if (my != before[1]) gameMouse[1] = my;
  if (sx != before[2]) viewScroll[0] = sx;
  if (sy != before[3]) viewScroll[1] = sy;
}

int32_t view_height() { return screenHeight - (plat::flags_test(runFlags, RF_COMMAND_BAR_BAND) ? kCommandBarRows : 0); }

void hold_or_release_clock(BattleLoopState& s) {
  CGameClock& clock = *s.clock;
  if (plat::flags_test(controlFlags, CF_PLAYER_PAUSE)) {
    if (!s.frozen) {
      s.frozenCounters[0] = clock.GetSeconds();
      s.frozenCounters[1] = clock.GetStepCount();
      s.frozenCounters[2] = clock.GetTenths();
      s.frozenCounters[3] = clock.GetTicks();
      s.frozen = true;
    } else {
      clock.SetCounters(s.frozenCounters[0], s.frozenCounters[1], s.frozenCounters[2], s.frozenCounters[3]);
    }
    return;
  }
  coreHooks.updateTroops(passTicks.load());
  s.frozen = false;
}

// Whether the pass draws: always while the battle runs; in the player's pause only when the frame
// can differ from the last one (input, a moved view, a command) or the pause's slow rate is due.
bool frame_due(BattleLoopState& s, bool commandRan) {
  const uint64_t input = plat::input_serial();
  const int32_t view[4] = {gameMouse[0], gameMouse[1], viewScroll[0], viewScroll[1]};
  const bool paused = plat::flags_test(controlFlags, CF_PLAYER_PAUSE);
  s.pausedTicks = paused ? s.pausedTicks + passTicks.load() : 0;
  if (paused && !commandRan && input == s.drawnInput && std::equal(view, view + 4, s.drawnView) &&
      s.pausedTicks < kPausedFrameTicks)
    return false;
  s.drawnInput = input;
  std::copy(view, view + 4, s.drawnView);
  s.pausedTicks = 0;
  return true;
}

// The part of a pass that runs while the application is active; false when no tick has passed
// (the pass then goes on with the pause check only).
bool active_pass(BattleLoopState& s) {
  CGameClock& clock = *s.clock;
  clock.Update();
  passTicks = clock.TakeTicks();
  if (passTicks.load() == 0) return false;
  note_pass_taken();
  if ((settingsFlags.load() & kAutosaveSetting) != 0 && clock.GetSeconds() - s.autosaveMark > kAutosaveSeconds) {
    // A pending event keeps its place; the autosave follows on a later pass.
    if (post_input_event(SC_AUTOSAVE)) s.autosaveMark = clock.GetSeconds();
  }
  const bool commandRan = inputEvent.load() != IE_NONE;
  if (commandRan) {
    const int32_t code = inputEvent.exchange(IE_NONE);
    run_command_acknowledged(code);
    if (code < 0 && code != SC_OPTIONS) s.autosaveMark = clock.GetSeconds();
    if (appActive.load() == 0) return true;
    clock.Update();
  }
  scroll_and_clamp_view(passTicks.load());
  if (leftButton.load() == 0) {
    mouseDeltaX = gameMouse[0];
    mouseDeltaY = gameMouse[1];
  }
  hold_or_release_clock(s);
  if (!frame_due(s, commandRan)) return true;
  coreHooks.renderFrame();
  ++battleFrameCount;
  return true;
}

}  // namespace

uint64_t battle_pass_serial() {
  std::lock_guard<std::mutex> lock(passMutex);
  return passSerial;
}

void wait_for_battle_pass(uint64_t seen, uint32_t ms) {
  if (&plat::clock() != &plat::real_clock()) {
    plat::Sleep(ms);
    return;
  }
  std::unique_lock<std::mutex> lock(passMutex);
  passTaken.wait_for(lock, std::chrono::milliseconds(ms), [seen] { return passSerial != seen; });
}

bool take_restore_or_minimise(int32_t& code) {
  for (int32_t c : {SC_RESTORE, SC_MINIMISE}) {
    int32_t expected = c;
    if (inputEvent.compare_exchange_strong(expected, IE_NONE)) {
      code = c;
      return true;
    }
  }
  return false;
}

void reset_battle_loop() {
  passTicks = 0;
  battleFrameCount = 0;
  gameMouse[0] = gameMouse[1] = 0;
  viewScroll[0] = viewScroll[1] = 0;
}

void run_command_acknowledged(int code) {
  plat::flags_set(controlFlags, CF_TIMER_PAUSED);
  coreHooks.runSystemCommand(code);
  plat::flags_clear(controlFlags, CF_TIMER_PAUSED);
}

void scroll_and_clamp_view(int ticks) {
  edge_scroll(ticks);
  const int32_t height = view_height();
  renderTarget.clipBottom = height;
  clamp_view(height);
}

BattleLoopState begin_battle_loop(CGameClock& clock) {
  BattleLoopState s;
  s.clock = &clock;
  s.autosaveMark = clock.GetSeconds();
  return s;
}

void battle_loop_pass(BattleLoopState& s) {
  // The pass boundary: the peers' changes that came meanwhile, before anything of this pass runs.
  coreHooks.applyPeerChanges();
  bool ticked = true;
  const uint64_t inputSeen = plat::input_serial();
  if (appActive.load() != 0) ticked = active_pass(s);
  if (ticked && appActive.load() == 0) {
    int32_t code = 0;
    if (take_restore_or_minimise(code)) {
      run_command_acknowledged(code);
      s.autosaveMark = s.clock->GetSeconds();
    }
  }
  if (plat::flags_test(controlFlags, CF_PAUSE_REQUEST) && !plat::flags_test(controlFlags, CF_PLAYER_PAUSE)) {
    wait_pause_handshake(CF_TIMER_PAUSED);
    s.autosaveMark = s.clock->GetSeconds();
    return;
  }
  // A pass that found no tick to take waits for the next one instead of spinning: the ticks count
  // from the clock, so their rate stays; input waits for that tick anyway. In the background the
  // loop waits for the restore (input) or one tick.
  if (!ticked)
    plat::Sleep(s.clock->MsUntilTake());
  else if (appActive.load() == 0)
    plat::wait_for_input(inputSeen, kTickMs);
}

void run_battle_loop(int slot) {
  const uint32_t stopBit = 1u << slot;
  threadRunning[slot] = 1;
  BattleLoopState s = begin_battle_loop(gameClock);
  while (!plat::flags_test(threadStop, stopBit) && gameMode.load() == GM_BATTLE) battle_loop_pass(s);
  threadRunning[slot] = 0;
  plat::flags_clear(threadStop, stopBit);
}
