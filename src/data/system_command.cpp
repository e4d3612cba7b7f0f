/*
 * Carries out one system command at a time on the calling thread, picked by run_system_command.
 * Save, load and options share one frame: stop the workers, let enter_menu_screen note the mode
 * and menu depth and swap the colours, run the dialog through dataHooks, then undo it all with
 * leave_menu_screen and end_pause. The MenuScreen value carries the earlier state from enter to
 * leave, so the two must be paired. Ending a battle is only requested here, by a posted window
 * message.
 */
#include "data/system_command.h"

#include <cstdio>

#include "base/registry.h"
#include "base/shared_flags.h"
#include "battle/troops/troop_tables.h"
#include "data/hooks.h"
#include "data/join_path.h"
#include "data/save_game.h"
#include "platform/sys/paths.h"

namespace {

constexpr char kSaveFolderValue[] = "GH2_SAVEGAMES";

// What a command's menu screen changed, to be put back.
struct MenuScreen {
  int32_t mode;
  int depth;
};

void pause_workers_for_command() { pause_workers(false, true); }
void end_pause() { resume_workers(true); }

// Parking has to come before the menu colours, which overwrite the same paletteBanks. When the
// menus are already showing neither step runs, and leave_menu_screen skips the way back by the
// same test on the saved mode.
MenuScreen enter_menu_screen() {
  const MenuScreen screen{gameMode.load(), dataHooks.menuDepth()};
  if (screen.mode != GM_MENUS) {
    park_palette_banks();
    use_menu_colours();
  }
  wndProcRequest = WP_MENU;
  gameMode = GM_MENUS;
  return screen;
}

void leave_menu_screen(const MenuScreen& screen) {
  gameMode = screen.mode;
  wndProcRequest = screen.mode == GM_BATTLE ? WP_BATTLE : screen.mode == GM_MENUS ? WP_MENU : WP_DEPLOYMENT;
  if (screen.mode != GM_MENUS) use_battle_colours();
}

// Ends the battle: the battle window procedure stops the battle loop on this message.
void close_battle() { dataHooks.postMainMessage(kMessageClose, 0, 1); }

void file_dialog(bool save) {
  pause_workers_for_command();
  const MenuScreen screen = enter_menu_screen();
  FileChooserRequest request{};
  std::snprintf(request.title, sizeof request.title, "%s", save ? "Speichern" : "Laden");
  std::snprintf(request.filter, sizeof request.filter, "%s", dataHooks.campaignActive() ? "*.ghk" : "*.ghs");
  read_registry_string(kSaveFolderValue, request.path);
  plat::set_current_dir(request.path);
  request.mode = save ? 1 : 0;
  bool levelLost = false;
  // A path that starts with the character '0' counts as no choice, even when the chooser returned
  // true.
  if (dataHooks.runFileChooser(&request) && request.path[0] != '0') {
    if (save) {
      save_game(request.path, 0);
    } else {
      // A failed load ends the battle only if levelHeap is gone as well; while the heap still
      // stands, the old level is kept.
      levelLost = !load_game(request.path, 0) && !levelHeap;
    }
    dataHooks.setGroundDirty(2);
  }
  leave_menu_screen(screen);
  // Posted before end_pause, so the close request is already queued when the workers resume.
  if (levelLost) close_battle();
  end_pause();
}

void options_screen() {
  pause_workers_for_command();
  const MenuScreen screen = enter_menu_screen();
  dataHooks.enterMenu(-1, "OPTIONEN");
  dataHooks.drawMenu();
  plat::flags_set(uiFlags, UF_MODAL_DIALOG);
  while (uiFlags.load() & UF_MODAL_DIALOG) dataHooks.runMenuPass();
  dataHooks.setMenuDepth(screen.depth);
  // With a saved depth below 0 there is no menu to go back to, so the entry menu is opened by
  // name.
  if (screen.depth < 0) {
    dataHooks.setMenuDepth(-1);
    dataHooks.enterMenu(-1, dataHooks.entryMenuName());
  } else {
    dataHooks.enterMenu(dataHooks.menuTop(), nullptr);
  }
  leave_menu_screen(screen);
  end_pause();
}

void mission_end() {
  const char* text = dataHooks.evaluateBattle() ? "Sie haben gewonnen." : "Sie haben verloren.";
  const MenuScreen screen = enter_menu_screen();
  dataHooks.showMessage(text);
  leave_menu_screen(screen);
  end_pause();
}

void battle_over(bool won) {
  plat::flags_set(controlFlags, CF_TIMER_PAUSED);
  pause_workers_for_command();
  if (!dataHooks.networkGame()) {
    const bool tutorial = dataHooks.tutorialRunning();
    const char* key = won ? (tutorial ? "TGEWONNEN" : "GEWONNEN") : (tutorial ? "TVERLOREN" : "VERLOREN");
    // The octal escape ends after three digits; a hexadecimal one would swallow the following f as
    // a further digit.
    const char* fallback = won ? (tutorial ? "Sie haben diese Pr\374fung bestanden." : "Sie haben gewonnen.")
                               : (tutorial ? "Sie haben versagt." : "Sie haben verloren.");
    const char* text = dataHooks.lookupText(key);
    dataHooks.showMessage(text ? text : fallback);
    dataHooks.clearCommandBarGroups();
  }
  plat::flags_clear(controlFlags, CF_TIMER_PAUSED);
  close_battle();
  end_pause();
}

void autosave() {
  plat::flags_set(controlFlags, CF_TIMER_PAUSED);
  pause_workers_for_command();
  char folder[REGISTRY_STRING_SIZE] = {};
  read_registry_string(kSaveFolderValue, folder);
  char path[JOIN_PATH_SIZE];
  std::snprintf(path, sizeof path, "%s",
                join_path(folder, dataHooks.campaignActive() ? "AutoSave.ghk" : "AutoSave.ghs"));
  save_game(path, 0);
  end_pause();
}

}  // namespace

void run_system_command(int code) {
  switch (code) {
    case SC_SAVE:
    case SC_LOAD: file_dialog(code == SC_SAVE); break;
    case SC_OPTIONS: options_screen(); break;
    case SC_RESTORE:
      dataHooks.restoreWindow();
      end_pause();
      inputEvent = IE_NONE;
      break;
    case SC_MINIMISE:
      // This pause is left standing on purpose of the command pair: SC_RESTORE is the one that
      // calls end_pause.
      pause_workers_for_command();
      dataHooks.minimiseWindow();
      dataHooks.postMainMessage(kMessageMinimised, 0, 0);
      inputEvent = IE_NONE;
      break;
    case SC_MISSION_END: mission_end(); break;
    case SC_WON:
    case SC_LOST: battle_over(code == SC_WON); break;
    case SC_AUTOSAVE: autosave(); break;
    default: break;
  }
}
