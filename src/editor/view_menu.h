// A palette's view menu kept as data: a top menu of titled sub-menus, each a list of items with
// their command ids (2000 + view number). The windows build the real menus from it.
#pragma once

#include <string>
#include <vector>

constexpr int kViewMenuSlots = 200;  // sub-menus of one view menu
constexpr int kViewCommandBase = 2000;

struct ViewMenuItem {
  std::string text;
  int id;
};

struct ViewMenuGroup {
  std::string title;
  std::vector<ViewMenuItem> items;
};

struct ViewMenu {
  std::vector<ViewMenuGroup> groups;
};

// Adds the item under the sub-menu titled `menuName` (compared without regard to case), which is
// made at the end of the top menu when there is none. False when the top menu is full.
bool build_view_menu(ViewMenu& menu, const std::string& menuName, const std::string& item, int id);
