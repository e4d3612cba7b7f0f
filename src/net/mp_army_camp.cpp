// The army camp of a network game: opened with the level's gold and realm for the seat's slot (the
// own settings already laid over them), run in game mode 5 until the player leaves it.
#include <cstring>
#include <memory>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "campaign/roster_handover.h"
#include "core/startup_globals.h"
#include "data/level_file.h"
#include "net/game_session.h"
#include "net/game_settings.h"
#include "net/mp_level.h"
#include "net/setup_actions.h"
#include "net/setup_calls.h"
#include "platform/sys/clock.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "ui/menu/hooks.h"

namespace {

constexpr uint32_t kTimerStop = 1u << SLOT_TIMER;
constexpr int kShiftBudget = 10000;
constexpr int kKeepArmy = -1;

bool camp_runs() { return gameMode.load() == GM_SIDE_SCREENS && !plat::flags_test(threadStop, kTimerStop); }

// Reads cursor and buttons into the shared input words until an event is pending; a move of the
// cursor is the event.
void wait_for_camp_input() {
  while (inputEvent.load() == IE_NONE && camp_runs()) {
    plat::Sleep(0);
    plat::POINT p;
    plat::GetCursorPos(&p);
    if (!fullScreen && gameWindow) plat::ScreenToClient(gameWindow, &p);
    const int32_t left = (plat::GetAsyncKeyState(plat::VK_LBUTTON) & 0x8000) ? 1 : 0;
    leftButton = left;
    rightButton = (plat::GetAsyncKeyState(plat::VK_RBUTTON) & 0x8000) ? 1 : 0;
    if (p.x == mouseX.load() && p.y == mouseY.load()) continue;
    mouseDeltaX = p.x - mouseX.load();
    mouseDeltaY = p.y - mouseY.load();
    mouseX = p.x;
    mouseY = p.y;
    int32_t none = IE_NONE;
    if (inputEvent.compare_exchange_strong(none, IE_MOUSE)) buttonEvent = left;
  }
}

void run_camp() {
  const int32_t mode = gameMode.load();
  gameMode = GM_SIDE_SCREENS;
  inputEvent = IE_NONE;
  while (camp_runs()) {
    wait_for_camp_input();
    const int32_t event = inputEvent.exchange(IE_NONE);
    if (event != IE_NONE) menuHooks.armyCampEvent(event);
  }
  menuHooks.armyCampClose();
  gameMode = mode;
}

}  // namespace

void open_mp_army_camp(const char* levelFile, int slot, int allyRealm) {
  if (setupCalls.campaignActive() || !levelFile) return;
  if (!std::strstr(levelFile, ".gh2") && !std::strstr(levelFile, ".GH2")) return;
  // The slot and the ally come from the seats and the host's settings: only the level's three
  // slots and the known realms open a camp.
  if (slot < 0 || slot >= kSeats || allyRealm < 0 || allyRealm >= kRealmIds) return;
  const auto copy = std::make_unique<LevelTrailer>();
  if (read_mp_level_trailer(levelFile, copy.get()) == 0) return;
  int budget = copy->info.partyGold[slot];
  if (setupCalls.shiftHeld()) budget = kShiftBudget;
  if (budget == 0) return;
  const int realm = allyRealm != 0 ? allyRealm : copy->info.partySides[slot];
  if (!menuHooks.armyCampOpen(realm, rosterPresent ? kKeepArmy : budget)) return;
  run_camp();
}
