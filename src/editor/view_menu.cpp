/*
 * Files items under titled sub-menus; the slot limit stops only new titles, so a full menu still
 * takes items for existing ones.
 */
#include "editor/view_menu.h"

#include "editor/event_text.h"

bool build_view_menu(ViewMenu& menu, const std::string& menuName, const std::string& item, int id) {
  for (ViewMenuGroup& g : menu.groups) {
    if (equals_nocase(g.title, menuName)) {
      g.items.push_back({item, id});
      return true;
    }
  }
  if (menu.groups.size() >= kViewMenuSlots) return false;
  menu.groups.push_back({menuName, {{item, id}}});
  return true;
}
