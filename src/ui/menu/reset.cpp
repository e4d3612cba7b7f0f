/*
 * Brings the menu system back to its start state by calling one reset function after another; it
 * holds no state itself, so a menu module that keeps state between runs is covered only when its
 * own reset is called here.
 */
#include "ui/menu/reset.h"

#include "ui/menu/action_executor.h"
#include "ui/menu/army_purchase.h"
#include "ui/menu/battle_start.h"
#include "ui/menu/book_viewer.h"
#include "ui/menu/campaign_screens.h"
#include "ui/menu/hooks.h"
#include "ui/menu/level_choice.h"
#include "ui/menu/level_icons.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_level_info.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/mission_screens.h"
#include "ui/menu/options_screens.h"

void reset_menu_state() {
  reset_menu_table();
  reset_menu_callbacks();
  reset_menu_run_state();
  reset_level_box();
  reset_action_executor();
  reset_menu_hooks();
  reset_battle_start();
  clear_purchase_lists();
  reset_level_choice();
  reset_level_icons();
  reset_mission_screens();
  reset_book_viewer();
  reset_options_screens();
  reset_campaign_screens();
}
