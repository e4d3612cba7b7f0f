#include "ui/menu/battle_camp.h"

#include <cstdio>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "core/startup_globals.h"
#include "data/level_file.h"
#include "platform/sys/clock.h"
#include "platform/sys/paths.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "ui/menu/battle_start_calls.h"
#include "ui/menu/hooks.h"

namespace {

constexpr uint32_t kTimerStop = 1u << SLOT_TIMER;
constexpr int kShiftGold = 10000;
constexpr uint32_t kIdleWaitMs = 10;  // one tick of the game's clock

// The buttons as the camp's poll last read them.
struct PolledButtons {
  int32_t left = 0, right = 0;
};

// The camp's own mouse poll: waits for a move, a button pressed or released (a click at rest
// moves nothing, and the camp acts on the button state of its events) or an event the window
// procedure stored, and makes it the pending input event. The pointer is read once even when an
// event is already pending: while a popup is open the camp asks for the next pass at once, and
// that pass must see where the pointer is now.
void poll_camp_mouse(PolledButtons& last) {
  bool first = true;
  while ((first || inputEvent.load() == IE_NONE) && gameMode.load() == GM_SIDE_SCREENS &&
         !plat::flags_test(threadStop, kTimerStop)) {
    first = false;
    // Read before the snapshot: input that comes while this pass looks ends the wait below at once.
    const uint64_t inputSeen = plat::input_serial();
    plat::POINT p;
    plat::GetCursorPos(&p);
    if (!fullScreen && gameWindow) plat::ScreenToClient(gameWindow, &p);
    const int32_t left = (plat::GetAsyncKeyState(plat::VK_LBUTTON) & 0x8000) ? 1 : 0;
    const int32_t right = (plat::GetAsyncKeyState(plat::VK_RBUTTON) & 0x8000) ? 1 : 0;
    leftButton = left;
    rightButton = right;
    const bool moved = p.x != mouseX.load() || p.y != mouseY.load();
    const bool pressed = left != last.left || right != last.right;
    last = {left, right};
    if (moved) {
      mouseDeltaX = p.x - mouseX.load();
      mouseDeltaY = p.y - mouseY.load();
      mouseX = p.x;
      mouseY = p.y;
    } else {
      mouseDeltaX = 0;
      mouseDeltaY = 0;
    }
    if (moved || pressed) {
      int32_t none = IE_NONE;
      if (inputEvent.compare_exchange_strong(none, IE_MOUSE)) buttonEvent = left;
      continue;
    }
    // An event is already pending (the pointer was read for it): the pass takes it without a wait.
    if (inputEvent.load() != IE_NONE) break;
    // Nothing happened: a wait for input instead of a spin, at most a tick for a change of mode
    // or a stop.
    plat::wait_for_input(inputSeen, kIdleWaitMs);
  }
}

}  // namespace

void run_army_camp(const char* path) {
  int gold = 0;
  if (std::FILE* f = std::fopen(plat::host_path(path).string().c_str(), "rb")) {
    read_level_info(f, nullptr, true);
    std::fclose(f);
    gold = levelTrailer.info.partyGold[0].get();
  } else {
    set_default_level_trailer();
  }
  if (battleStartCalls.shiftHeld()) gold = kShiftGold;
  if (gold == 0 || !menuHooks.armyCampOpen(levelTrailer.info.partySides[0], gold)) return;
  run_camp_screen();
}

void run_camp_screen() {
  const int32_t mode = gameMode.load();
  gameMode = GM_SIDE_SCREENS;
  inputEvent = IE_NONE;
  PolledButtons buttons{leftButton.load() != 0 ? 1 : 0, rightButton.load() != 0 ? 1 : 0};
  while (gameMode.load() == GM_SIDE_SCREENS && !plat::flags_test(threadStop, kTimerStop)) {
    poll_camp_mouse(buttons);
    const int32_t event = inputEvent.exchange(IE_NONE);
    if (event != IE_NONE) menuHooks.armyCampEvent(event);
  }
  menuHooks.armyCampClose();
  gameMode = mode;
}
