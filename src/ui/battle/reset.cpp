/*
 * Puts the battle interface's globals back to their start values: the command bar's fields are
 * cleared directly, everything else through the reset function of the module that owns it. State
 * added to one of these modules belongs in that module's reset.
 */
#include "ui/battle/reset.h"

#include "ui/battle/area_border.h"
#include "ui/battle/choice_dialogs.h"
#include "ui/battle/command_bar.h"
#include "ui/battle/deployment_draw.h"
#include "ui/battle/deployment_input.h"
#include "ui/battle/deployment_screen.h"
#include "ui/battle/hooks.h"
#include "ui/battle/interface_words.h"
#include "ui/battle/lobby_dialogs.h"
#include "ui/battle/order_calls.h"
#include "ui/battle/order_drawing.h"
#include "ui/battle/window_words.h"

void reset_battle_ui_state() {
  commandBar.buttonCount = 0;
  commandBar.chatEntry = 0;
  commandBar.popupFade = 0;
  commandBar.barRedraws = 0;
  commandBar.g = CommandBarGroups{};
  // Cleared together with the groups, since this count says how many entries of `g.selection` are
  // valid.
  commandBar.selCount = 0;
  // The reference makes the loop clear the array itself; the strings are not freed.
  for (const char*& text : commandBar.texts) text = nullptr;
  for (const char*& text : commandBar.itemTexts) text = nullptr;
  reset_interface_words();
  reset_battle_ui_hooks();
  reset_bar_order_calls();
  reset_edit_text_dialog();
  reset_realm_allies_dialog();
  reset_deploy_conditions_dialog();
  reset_duel_dialog();
  reset_lobby_dialogs();
  reset_battle_window();
  reset_order_drawing();
  reset_deployment_screen();
  reset_deployment_input();
  reset_deployment_drawing();
  reset_border_pieces();
}
