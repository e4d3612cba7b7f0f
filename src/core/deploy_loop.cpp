#include "core/deploy_loop.h"

#include "base/globals.h"
#include "base/shared_flags.h"
#include "core/battle_loop.h"
#include "core/game_clock.h"
#include "core/hooks.h"
#include "platform/sys/clock.h"
#include "platform/window/input.h"
#include "platform/window/window.h"

std::atomic<int32_t> deployPressUnseen{0}, deployReleaseHeld{0};

namespace {

constexpr uint32_t kTickMs = 10;  // one tick of the game's clock

plat::POINT read_cursor() {
  plat::POINT p;
  plat::GetCursorPos(&p);
  if (fullScreen == 0 && plat::main_window() != nullptr) plat::ScreenToClient(plat::main_window(), &p);
  return p;
}

bool keep_waiting(const DeploymentLoopState& s) {
  return inputEvent.load() == IE_NONE && !plat::flags_test(threadStop, s.stopBit) && gameMode.load() == GM_DEPLOYMENT;
}

// Waits until an input event is pending, making a mouse event when the cursor moved.
void wait_for_event(DeploymentLoopState& s) {
  while (keep_waiting(s)) {
    // The peers' placements that came meanwhile (a placed troop posts a redraw, ending the wait).
    coreHooks.applyPeerChanges();
    // Read before the snapshot: input that comes while this pass looks ends the wait below at once.
    const uint64_t inputSeen = plat::input_serial();
    s.clock->Update();
    plat::Sleep(0);
    const plat::POINT p = read_cursor();
    const bool moved = p.x != s.cursor.x || p.y != s.cursor.y;
    if (!moved && !plat::flags_test(runFlags, RF_TIMER_EVENTS)) {
      // Nothing to do: a wait for input or the clock's next tick instead of a spin.
      plat::wait_for_input(inputSeen, kTickMs);
      continue;
    }
    mouseDeltaX = p.x - s.cursor.x;
    mouseDeltaY = p.y - s.cursor.y;
    mouseX = p.x;
    mouseY = p.y;
    s.cursor = p;
    if (post_input_event(IE_MOUSE)) buttonEvent = leftButton.load() != 0 ? 1 : 0;
  }
}

}  // namespace

DeploymentLoopState begin_deployment_loop(CGameClock& clock, int slot) {
  DeploymentLoopState s;
  s.clock = &clock;
  s.stopBit = 1u << slot;
  s.cursor = read_cursor();
  // The screen reads the pointer where it is: the last position a screen before it left (the
  // click that ended the army camp, say) would light a button the pointer has since left.
  mouseX = s.cursor.x;
  mouseY = s.cursor.y;
  mouseDeltaX = 0;
  mouseDeltaY = 0;
  // The screen drew its first picture with the pointer where the screen before it left it; a first
  // mouse event draws it where it is now, even when it does not move again.
  if (post_input_event(IE_MOUSE)) buttonEvent = leftButton.load() != 0 ? 1 : 0;
  return s;
}

bool deployment_loop_pass(DeploymentLoopState& s) {
  coreHooks.applyPeerChanges();
  s.clock->Update();
  if (appActive.load() != 0) {
    wait_for_event(s);
    if (gameMode.load() != GM_DEPLOYMENT) return false;
    const int32_t code = inputEvent.exchange(IE_NONE);
    if (code != IE_NONE) deployPressUnseen = 0;  // the screen reads the button now
    if (code == SC_RESTORE || code == SC_MINIMISE) {
      run_command_acknowledged(code);
      if (code == SC_MINIMISE) return true;
    } else if (code != IE_NONE) {
      if (coreHooks.deploymentHandleEvent(code) != 0) {
        plat::flags_set(runFlags, RF_TIMER_EVENTS);
      } else {
        plat::flags_clear(runFlags, RF_TIMER_EVENTS);
      }
      if (deployReleaseHeld.exchange(0) != 0) {
        leftButton = 0;
        if (post_input_event(IE_MOUSE)) buttonEvent = 0;
      }
    }
    if (plat::flags_test(controlFlags, CF_PAUSE_REQUEST)) wait_pause_handshake(CF_TIMER_PAUSED);
  } else {
    s.clock->Update();
    int32_t code = 0;
    if (take_restore_or_minimise(code)) run_command_acknowledged(code);
  }
  plat::Sleep(0);
  return true;
}

void run_deployment_loop(int slot) {
  threadRunning[slot] = 1;
  coreHooks.deploymentOpen();
  DeploymentLoopState s = begin_deployment_loop(gameClock, slot);
  while (!plat::flags_test(threadStop, s.stopBit) && gameMode.load() == GM_DEPLOYMENT) {
    if (!deployment_loop_pass(s)) break;
  }
  coreHooks.deploymentClose();
  deployPressUnseen = 0;
  if (deployReleaseHeld.exchange(0) != 0) leftButton = 0;
  inputEvent = IE_NONE;
  threadRunning[slot] = 0;
  plat::flags_clear(threadStop, s.stopBit);
}
