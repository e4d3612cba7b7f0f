// The army camp of a network game: opened with the level's gold and realm for the seat's slot (the
// own settings already laid over them), run in game mode 5 until the player leaves it.
#include <cstring>
#include <memory>

#include "base/globals.h"
#include "campaign/roster_handover.h"
#include "data/level_file.h"
#include "net/game_session.h"
#include "net/game_settings.h"
#include "net/mp_level.h"
#include "net/setup_actions.h"
#include "net/setup_calls.h"
#include "ui/menu/battle_camp.h"
#include "ui/menu/hooks.h"

namespace {

constexpr int kShiftBudget = 10000;
constexpr int kKeepArmy = -1;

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
  run_camp_screen();
}
