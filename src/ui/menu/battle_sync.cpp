/*
 * Holds a network battle start at a modal menu, then restores what was there before. The stage
 * saves the game mode and the menu stack depth, switches to the menus' mode and runs menu passes
 * until the wait ends. An aborted session unwinds through the same return to the menu screen that
 * a finished battle uses; otherwise the saved mode comes back.
 */
#include "ui/menu/battle_sync.h"

#include "base/globals.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "core/game_mode16.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/level_unload.h"
#include "data/system_command.h"
#include "display/cdisplay.h"
#include "platform/sound/sound.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "render/primitives/palette_banks.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_draw.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_table.h"

namespace {

constexpr uint32_t kTimerStop = 1u << SLOT_TIMER;
constexpr uint32_t kMilesLatencyPreference = 42;
constexpr int32_t kMenuLatency = 25;

void draw_top_menu_now() {
  if (menuStackTop >= 0) draw_menu(menuStack[menuStackTop]);
}

}  // namespace

void back_to_menu_screen() {
  gameMode = GM_MENUS;
  wndProcRequest = GM_MENUS;
  if (plat::main_window() != nullptr) plat::SetCapture(plat::main_window());
  plat::flags_clear(controlFlags, CF_STOP_BATTLE);
  play_music_track(kMenuTrackFile);
  plat::AIL_set_preference(kMilesLatencyPreference, kMenuLatency);
  plat::AIL_serve();
  // Only the width is tested, so a screen already 1024 wide skips the mode change.
  if (screenWidth != 1024) display.ChangeMode(1024, 768, fullScreen);
}

bool run_sync_stage(const char* menu) {
  pause_workers(false, false);
  const int32_t mode = gameMode.load();
  const int32_t depth = menuStackTop;
  if (mode != GM_MENUS) use_menu_colours();
  wndProcRequest = GM_MENUS;
  gameMode = GM_MENUS;
  enter_menu(-1, menu);
  draw_top_menu_now();
  // The network code clears the modal bit when the host moves on or the game ends; a shutdown ends
  // the wait as well.
  plat::flags_set(uiFlags, UF_MODAL_DIALOG);
  // One pass is the timer thread's menu poll (stop mask 4) and dispatch, as the program wires it.
  while (plat::flags_test(uiFlags, UF_MODAL_DIALOG) && !plat::flags_test(threadStop, kTimerStop))
    dataHooks.runMenuPass();
  // Drops whatever the stage left on the menu stack, before either exit enters or resumes a menu.
  menuStackTop = depth;
  if (menuHooks.netSessionAborted()) {
    unload_level();
    back_to_menu_screen();
    // Asked before the session is ended, because the answer picks the menu entered afterwards.
    const bool lobby = menuHooks.netLobbyGame();
    menuHooks.endNetSession();
    enter_menu(-1, lobby ? "I_SPIELE" : "MULTI");
    draw_top_menu_now();
    plat::flags_clear(controlFlags, CF_PAUSE_REQUEST);
    return false;
  }
  gameMode = mode;
  // A mode that is neither battle nor menus gets the deployment's window procedure.
  wndProcRequest = mode == GM_BATTLE ? GM_BATTLE : mode == GM_MENUS ? GM_MENUS : GM_DEPLOYMENT;
  // Undoes the switch to the menu colours above; a stage begun in the menus keeps its archive
  // open.
  if (mode != GM_MENUS) {
    close_lib(&menuLib);
    load_palette_banks();
  }
  plat::flags_clear(controlFlags, CF_PAUSE_REQUEST | CF_PLAYER_PAUSE);
  return true;
}
