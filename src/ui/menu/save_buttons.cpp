// The saved-game buttons of the options menus ("Speichern", "Laden", "Löschen") and the commands
// that end the game or the campaign, each after a question.
#include <cstdio>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "battle/troops/map_tables.h"
#include "campaign/campaign.h"
#include "core/text_table.h"
#include "data/data_location.h"
#include "data/save_game.h"
#include "platform/sys/paths.h"
#include "platform/window/window.h"
#include "ui/menu/callback_types.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/options_screens.h"
#include "ui/menu/save_chooser.h"
#include "ui/screen/message_boxes.h"
#include "ui/screen/modal_dialog.h"

namespace {

// What a save holds as the game stands, and the pattern the chooser lists for it.
enum SaveKind { SAVE_CAMPAIGN = 0, SAVE_CAMPAIGN_BATTLE = 1, SAVE_SINGLE_BATTLE = 2 };
constexpr const char* kPatterns[] = {"*.gka", "*.ghk", "*.ghs"};

SaveKind save_kind() {
  if (!campaign.IsActive()) return SAVE_SINGLE_BATTLE;
  const bool betweenBattles = !plat::flags_test(controlFlags, CF_PAUSE_REQUEST) && mapCells == nullptr;
  return betweenBattles ? SAVE_CAMPAIGN : SAVE_CAMPAIGN_BATTLE;
}

bool confirmed(const char* question) {
  run_modal_dialog(confirm_box_proc, const_cast<char*>(question));
  return dialogResult == 1;
}

// The text of the key in the second language table, copied out of the table's lookup buffer.
void show_message_of(const char* key) {
  char text[256];
  std::snprintf(text, sizeof text, "%s", lngTable2.LookupText(key));
  run_modal_dialog(message_box_proc, text);
}

}  // namespace

void MySave(int32_t type, MenuElement*, intptr_t, int32_t) {
  if (type != CALLBACK_CLICK) return;
  const SaveKind kind = save_kind();
  char path[PATH_BUFFER_SIZE];
  if (!choose_save_file("Speichern", kPatterns[kind], true, path, sizeof path)) return;
  if (plat::file_exists(path) && !confirmed("Wollen Sie den Spielstand \334berschreiben?")) return;
  // A save that could not be written has been reported; it is not announced as saved.
  if (save_game(path, kind == SAVE_CAMPAIGN ? 1 : 0) && kind == SAVE_CAMPAIGN) show_message_of("ISSPEIC");
}

void MyLoad(int32_t type, MenuElement*, intptr_t, int32_t) {
  if (type != CALLBACK_CLICK) return;
  const SaveKind kind = save_kind();
  char path[PATH_BUFFER_SIZE];
  if (!choose_save_file("Laden", kPatterns[kind], false, path, sizeof path)) return;
  // A save found in no data folder goes to the load as chosen, which reports it missing. A refused
  // file leaves the game as it was and is not announced as loaded.
  const bool found = locate_data_file(path);
  // In the menus no battle runs that would go on with the loaded one: a single battle's save is
  // started by the battle start, as the level list starts its saved games, and the menu is entered
  // again when that battle ends.
  if (found && kind == SAVE_SINGLE_BATTLE && mapCells == nullptr) {
    menuHooks.startBattle(path);
    return;
  }
  if (load_game(path, kind == SAVE_CAMPAIGN ? 1 : 0) && kind == SAVE_CAMPAIGN) show_message_of("ISLADEN");
}

void MyDel(int32_t type, MenuElement*, intptr_t, int32_t) {
  if (type != CALLBACK_CLICK) return;
  char path[PATH_BUFFER_SIZE];
  if (!choose_save_file("L\366schen", kPatterns[save_kind()], false, path, sizeof path)) return;
  if (plat::file_exists(path) && confirmed("Wollen Sie den Spielstand L\366schen?")) plat::delete_file(path);
}

void ExitGame(int32_t type, MenuElement*, intptr_t, int32_t) {
  if (type != CALLBACK_CLICK) return;
  char question[256];
  std::snprintf(question, sizeof question, "%s", lngTable2.LookupText("SpielEnde"));
  if (!confirmed(question)) return;
  plat::flags_set(threadStop, 1u << SLOT_COM);
  // The stop bit ends a running battle loop only; from the menus the game closes as its window's
  // close button closes it.
  if (plat::HWND window = plat::main_window()) plat::PostMessage(window, plat::WM_CLOSE, 0, 0);
}

void KAMPABEENDEN(int32_t type, MenuElement*, intptr_t, int32_t) {
  if (type != CALLBACK_CLICK) return;
  char question[256];
  std::snprintf(question, sizeof question, "%s", lngTable2.LookupText("KampaEnde"));
  if (!confirmed(question)) return;
  campaign.Reset();
  replace_top_menu(entryMenuName);
}
