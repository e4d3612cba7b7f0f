// The main frame's menu bar: every item with its command id. An item's action carries the id as its
// data and is named "cmd_<id>"; the view layer, area marking, minimap mode and tool window items are
// checkable, and the library's save and add items start grayed. Beside the menu's usual items,
// "Datei" holds the batch compile (40096).
#pragma once

#include <QMenuBar>
#include <map>

// Builds the menus into the bar; the actions by command id.
std::map<int, QAction*> build_frame_menu(QMenuBar* bar);
