// What the network game calls in the parts of the game above it: the chat log for
// the transport, the lobby client's result report and status display, and the menus' accessors for
// the current menu's edit fields and buttons and its next-menu buffer. The game program wires every
// hook at start-up; until then each does nothing.
#pragma once

#include <cstdint>

struct NetHooks {
  // `add_chat_line` (sender, colour, text): a line of the chat log; sender -1 is the system.
  void (*addChatLine)(int32_t sender, int32_t colour, const char* text);
  // The lobby client's result report (`CNetForumClient::ReportGameResult`: 1 an ordinary end, 0 an
  // aborted game) and its status display (`show_net_forum_status`).
  void (*reportGameResult)(int finished);
  void (*showStatus)(int code);
  // The current menu's edit field `field` gets the text (`menu_set_edit_text`; redraws it).
  void (*setEditText)(int field, const char* text);
  // Button `button`'s value (1 hidden, 0 shown) and text (`menu_set_button_value`, `..._text`).
  void (*setButtonValue)(int button, int32_t value);
  void (*setButtonText)(int button, const char* text);
  // The menu that the menu dispatcher opens next (the next-menu buffer).
  void (*setNextMenu)(const char* name);
  // The text of the current menu's edit field `field` into `out` (`size` bytes, always ended).
  void (*getEditText)(int field, char* out, int size);
  // The lobby client's user name and the realm slot it chose for a lobby game.
  void (*lobbyUserName)(char* out, int size);
  int32_t (*lobbyRealmSlot)();
  // A lobby game's joiner enters the multiplayer menu (`EnterIMitOhne`).
  void (*enterMultiplayerMenu)();
  // The current menu's list box `list`: an item appended (null empties it), its selected row
  // (-1 none), its first visible row set and read (`menu_list_add`, `menu_list_select`,
  // `menu_list_set_top`, `menu_list_get_top`); the focused edit field (-1 none) and the focus given
  // to field `field` (`menu_focused_edit`, `menu_focus_edit`).
  void (*listAdd)(int list, const char* text);
  void (*listSelect)(int list, int32_t row);
  void (*setListTop)(int list, int32_t row);
  int32_t (*listTop)(int list);
  int32_t (*focusedEdit)();
  void (*focusEdit)(int field);
  // The army camp's roster table for the next level becomes this list (flag, count, troop numbers).
  void (*setOwnArmy)(int32_t flag, int32_t count, const uint32_t* entries);
};
extern NetHooks netHooks;

// Every hook back to its do-nothing default.
void reset_net_hooks();
