#include "core/timer_thread.h"

#include "base/globals.h"
#include "base/shared_flags.h"
#include "core/game_clock.h"
#include "core/hooks.h"
#include "core/live_clicks.h"
#include "core/startup_globals.h"
#include "data/hooks.h"
#include "data/system_command.h"
#include "platform/sound/sound.h"
#include "platform/sys/clock.h"
#include "platform/sys/crt_rand.h"
#include "platform/window/input.h"
#include "platform/window/window.h"

namespace {

constexpr uint32_t kTimerSlotStop = 1u << SLOT_TIMER;
// The menu poll's wait when nothing happened: one tick of the game's clock, ended early by input.
constexpr uint32_t kIdleWaitMs = 10;

void run_command_with_timer_ack(int command) {
  plat::flags_set(controlFlags, CF_TIMER_PAUSED);
  run_system_command(command);
  plat::flags_clear(controlFlags, CF_TIMER_PAUSED);
}

// Waits for the session's outcome; when none comes in time the session is ended here. A lobby
// game waits longer, may be given up with Esc, and is ended by the lobby client with its message.
void wait_for_session_outcome() {
  const bool lobby = coreHooks.lobbyGame();
  const uint32_t waitMs = lobby ? kLobbyOutcomeWaitMs : kSessionOutcomeWaitMs;
  const int64_t start = plat::QueryPerformanceCounter();
  const int64_t limit = static_cast<int64_t>(waitMs) * plat::QueryPerformanceFrequency() / 1000;
  while (coreHooks.sessionState() == -1) {
    const bool late = plat::QueryPerformanceCounter() - start >= limit;
    const bool escape = lobby && (plat::GetAsyncKeyState(plat::VK_ESCAPE) & 0x8000) != 0;
    if (late || escape) {
      if (lobby)
        coreHooks.abandonLobbyGame();
      else
        coreHooks.endGamecomSession();
      return;
    }
    plat::Sleep(10);
  }
}

void sleep_while_battle(uint32_t stopMask) {
  while (gameMode.load() == GM_BATTLE && !plat::flags_test(threadStop, stopMask)) plat::Sleep(10);
}

plat::POINT to_client(plat::POINT p) {
  if (!fullScreen && gameWindow) plat::ScreenToClient(gameWindow, &p);
  return p;
}

plat::POINT cursor_in_client() {
  plat::POINT p;
  plat::GetCursorPos(&p);
  return to_client(p);
}

}  // namespace

void poll_menu_input(uint32_t stopMask) {
  int notedStep = gameClock.GetStepCount();
  plat::AIL_serve();
  while (inputEvent.load() == IE_NONE && !plat::flags_test(threadStop, stopMask)) {
    // Read before the snapshot: input that comes while this pass looks ends the wait below at once.
    const uint64_t inputSeen = plat::input_serial();
    plat::AIL_serve();
    gameClock.Update();
    plat::POINT p = cursor_in_client();
    const int8_t left = (plat::GetAsyncKeyState(plat::VK_LBUTTON) & 0x8000) ? 1 : 0;
    const int32_t right = (plat::GetAsyncKeyState(plat::VK_RBUTTON) & 0x8000) ? 1 : 0;
    bool live = false;
    if (buttonQueueCount.load() == 0 && left != leftButton.load()) {
      buttonQueue[0].store(left);
      buttonQueueCount.store(1);
      live = true;
    }
    if (post_waiting_key()) return;  // only once the clicks before it are handed on
    // A click read late (the thread was drawing) counts where it was made, not where the pointer
    // has gone since.
    if (buttonQueueCount.load() > 0) p = to_client(plat::button_change_position(plat::VK_LBUTTON));
    const bool rightChanged = rightButton.exchange(right) != right;
    const bool moved = p.x != mouseX.load() || p.y != mouseY.load();

    bool timerEvent = false;
    if (plat::flags_test(runFlags, RF_TIMER_EVENTS) && gameClock.GetStepCount() != notedStep) {
      inputEvent.store(IE_TIMER);
      notedStep = gameClock.GetStepCount();
      timerEvent = true;
      if (!moved && !rightChanged && buttonQueueCount.load() == 0) return;
    }
    if (moved || rightChanged || buttonQueueCount.load() > 0) {
      const int32_t before = leftButton.load();
      const int8_t queued = buttonQueueCount.load();
      if (queued > 0) {
        // Oldest first, so that the reports of transitions already taken live come first.
        const int8_t state = buttonQueue[0].load();
        for (int i = 1; i < queued; ++i) buttonQueue[i - 1].store(buttonQueue[i].load());
        buttonQueueCount.store(static_cast<int8_t>(queued - 1));
        if (live) remember_live_click(state);
        if (live || !click_reported_again(state)) leftButton.store(state);
      }
      mouseDeltaX.store(p.x - mouseX.load());
      mouseDeltaY.store(p.y - mouseY.load());
      mouseX.store(p.x);
      mouseY.store(p.y);
      if (inputEvent.load() == IE_NONE || timerEvent) {
        buttonEvent.store(leftButton.load() ? 1 : (before ? 2 : 0));
        inputEvent.store(IE_MOUSE);
      }
      if (timerEvent) return;
    }
    if (coreHooks.animItemsRunning()) {
      inputEvent.store(IE_TIMER);
      return;
    }
    // Nothing happened: a wait for input or the clock's next tick instead of a spin. The clock
    // counts on by its counter, so the steps (and the timer events) keep their rate.
    plat::wait_for_input(inputSeen, kIdleWaitMs);
    plat::srand(static_cast<unsigned>(gameClock.GetUpdateNow()));
    if (gameWindow) plat::SetFocus(gameWindow);
  }
}

void dispatch_menu_event() {
  const int32_t event = inputEvent.exchange(IE_NONE);
  if (event == IE_NONE) return;
  gameClock.Update();
  switch (event) {
    case IE_MOUSE: coreHooks.menuTick(mouseX.load(), mouseY.load(), buttonEvent.load()); break;
    case IE_KEY: coreHooks.menuKey(lastKey.load(), buttonEvent.load()); break;
    case IE_TIMER: coreHooks.drawTopMenu(); break;
    case SC_RESTORE:
    case SC_MINIMISE: run_command_with_timer_ack(event); break;
    case -10:
      wait_for_session_outcome();
      coreHooks.returnToPreviousMenu();
      break;
    case -11:
      coreHooks.endGamecomSession();
      coreHooks.returnToPreviousMenu();
      break;
    case -12:
      coreHooks.disconnectLobby();
      coreHooks.showSessionMessage();
      coreHooks.returnToPreviousMenu();
      break;
    case -13:
      coreHooks.disconnectLobby();
      coreHooks.showSessionMessage();
      break;
    case -14: coreHooks.showSessionMessage(); break;
    case -15:
      coreHooks.endGamecomSession();
      coreHooks.showSessionMessage();
      coreHooks.returnToPreviousMenu();
      break;
    default: break;
  }
}

void timer_pass(uint32_t stopMask) {
  sleep_while_battle(stopMask);
  if (appActive.load()) {
    poll_menu_input(stopMask);
    dispatch_menu_event();
    sleep_while_battle(kTimerSlotStop);
    if (plat::flags_test(controlFlags, CF_PAUSE_REQUEST)) wait_pause_handshake(TIMER_SIDE_ACK);
  } else {
    int32_t command = inputEvent.load();
    if ((command == SC_RESTORE || command == SC_MINIMISE) && inputEvent.compare_exchange_strong(command, IE_NONE))
      run_command_with_timer_ack(command);
  }
  plat::Sleep(0);
}

unsigned timer_thread(void* slotArg) {
  const int slot = static_cast<int>(reinterpret_cast<intptr_t>(slotArg));
  const uint32_t mask = 1u << slot;
  // Running already while the start menu opens: a shutdown meanwhile waits for it.
  threadRunning[slot].store(1);
  coreHooks.startMenus(-1, dataHooks.entryMenuName());
  plat::flags_set(controlFlags, CF_STARTED);
  if (gameWindow) plat::SetCapture(gameWindow);
  while (!plat::flags_test(threadStop, mask)) timer_pass(mask);
  plat::ReleaseCapture();
  plat::flags_clear(threadStop, mask);
  threadRunning[slot].store(0);
  return 0;
}
