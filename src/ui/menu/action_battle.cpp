// The executor's play modes, battle starts and campaign starts: SET_EINZELPLAYER, SET_TUTORIAL,
// SET_MULTI, STARTLEVEL, LOAD_GAME, KAMPA_NEW, KAMPA_LOAD and STARTGHHEROS.
#include <cstdio>
#include <cstring>

#include "base/globals.h"
#include "base/registry.h"
#include "base/shared_flags.h"
#include "campaign/campaign.h"
#include "core/game_mode16.h"
#include "data/data_location.h"
#include "data/hooks.h"
#include "data/join_path.h"
#include "data/save_game.h"
#include "platform/sys/paths.h"
#include "ui/menu/action_steps.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/save_chooser.h"

namespace {

constexpr uint32_t kSettingSinglePlay = 0x80;
constexpr uint32_t kSettingNetworkPlay = 0x100;
constexpr char kFirstCampaignScript[] = "imperium1.kmp";

bool choose_save(const char* pattern, char* path, size_t size) {
  return choose_save_file("Laden", pattern, false, path, size);
}

// A campaign started from its first script: the session cleared, the map scroll targets none.
void start_campaign(bool newCampaign) {
  menuHooks.clearGameSession();
  campaign.Reset();
  campaign.Start(kFirstCampaignScript, newCampaign);
  mapScrollTargetX = mapScrollTargetY = -1;
}

// The battle start may rewrite the path with the folder it found the file in, up to 256 characters,
// more than the level path holds: it works on a copy of that size, and the level path takes the
// found path only when it fits.
int start_battle_from(char* levelPath, size_t size) {
  char path[256];
  std::snprintf(path, sizeof path, "%s", levelPath);
  const int started = menuHooks.startBattle(path);
  const size_t length = strnlen(path, sizeof path);
  if (length < size) std::memcpy(levelPath, path, length + 1);
  return started;
}

}  // namespace

void set_play_mode(int32_t mode) {
  if (mode != PLAY_MULTI) menuHooks.clearGameSession();
  settingsFlags.fetch_or(kSettingSinglePlay);
  settingsFlags.fetch_and(~kSettingNetworkPlay);
  write_registry_dword("EINST", settingsFlags.load());
  playMode = mode;
}

Step start_level() {
  const int32_t depth = menuStackTop;
  if (menuHooks.multiplayerOn()) {
    std::snprintf(selectedLevelPath, sizeof selectedLevelPath, "%s", join_path(saveDir, menuHooks.sessionLevelName()));
    if (!start_battle_from(selectedLevelPath, sizeof selectedLevelPath)) return Step::STOP;
    menuStackTop = depth;
    return Step::NEXT;
  }
  // A battle that did not start (its file missing or refused, the game closing) has no result to
  // show: the list stops, and the stack stays as the battle start left it.
  if (!start_battle_from(selectedLevelPath, sizeof selectedLevelPath)) return Step::STOP;
  if (playMode == PLAY_TUTORIAL && !campaign.IsActive()) return Step::STOP;
  menuStackTop = depth;
  return Step::NEXT;
}

Step load_battle_save() {
  if (!choose_save("*.ghs", selectedLevelPath, sizeof selectedLevelPath)) return Step::STOP;
  return start_level();
}

void start_new_campaign() {
  start_campaign(true);
  menuHooks.nextCampaignTurn();
}

void load_campaign_save() {
  char path[PATH_BUFFER_SIZE];
  if (!choose_save("*.gka", path, sizeof path) || !locate_data_file(path)) return;
  start_campaign(false);
  // A save that is refused leaves no half-started campaign behind and the menus where they were.
  if (!load_game(path, 1)) {
    campaign.Reset();
    return;
  }
  if (menuStackTop >= 0) --menuStackTop;
  enter_menu(-1, campaign.GetScreenMenu());
  draw_top_menu();
}

void start_mode16() {
  const int32_t depth = menuStackTop;
  run_mode16(0);
  menuStackTop = depth;
}
