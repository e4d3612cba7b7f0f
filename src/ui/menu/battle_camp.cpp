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

// The camp's own mouse poll: waits for a move (or an event the window procedure stored) and makes
// it the pending input event.
void poll_camp_mouse() {
  while (inputEvent.load() == IE_NONE && gameMode.load() == GM_SIDE_SCREENS &&
         !plat::flags_test(threadStop, kTimerStop)) {
    plat::Sleep(0);
    plat::POINT p;
    plat::GetCursorPos(&p);
    if (!fullScreen && gameWindow) plat::ScreenToClient(gameWindow, &p);
    const int32_t left = (plat::GetAsyncKeyState(plat::VK_LBUTTON) & 0x8000) ? 1 : 0;
    leftButton = left;
    rightButton = (plat::GetAsyncKeyState(plat::VK_RBUTTON) & 0x8000) ? 1 : 0;
    if (p.x != mouseX.load() || p.y != mouseY.load()) {
      mouseDeltaX = p.x - mouseX.load();
      mouseDeltaY = p.y - mouseY.load();
      mouseX = p.x;
      mouseY = p.y;
      int32_t none = IE_NONE;
      if (inputEvent.compare_exchange_strong(none, IE_MOUSE)) buttonEvent = left;
    } else {
      mouseDeltaX = 0;
      mouseDeltaY = 0;
    }
    plat::Sleep(0);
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
  while (gameMode.load() == GM_SIDE_SCREENS && !plat::flags_test(threadStop, kTimerStop)) {
    poll_camp_mouse();
    const int32_t event = inputEvent.exchange(IE_NONE);
    if (event != IE_NONE) menuHooks.armyCampEvent(event);
  }
  menuHooks.armyCampClose();
  gameMode = mode;
}
