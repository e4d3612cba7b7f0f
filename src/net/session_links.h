// What the network game asks of parts not built yet: the lobby client's result report
// (`CNetForumClient::ReportGameResult`) and status display (`show_net_forum_status`), and the
// menus' accessors for the current menu's edit fields and buttons. Their owners fill these when
// they start; until then each does nothing.
#pragma once

#include <cstdint>

struct SessionLinks {
  // 1 an ordinary end, 0 an aborted game.
  void (*reportGameResult)(int finished);
  void (*showStatus)(int code);
  // The current menu's edit field `field` gets the text (`menu_set_edit_text`; redraws it).
  void (*setEditText)(int field, const char* text);
  // Button `button`'s value (1 hidden, 0 shown) and text (`menu_set_button_value`, `..._text`).
  void (*setButtonValue)(int button, int32_t value);
  void (*setButtonText)(int button, const char* text);
  // The menu that the menu dispatcher opens next (the next-menu buffer).
  void (*setNextMenu)(const char* name);
};
extern SessionLinks sessionLinks;

void reset_session_links();
