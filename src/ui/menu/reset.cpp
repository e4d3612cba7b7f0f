#include "ui/menu/reset.h"

#include "ui/menu/hooks.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_table.h"

void reset_menu_state() {
  reset_menu_table();
  reset_menu_callbacks();
  reset_menu_hooks();
}
