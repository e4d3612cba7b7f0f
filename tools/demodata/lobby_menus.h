// The online lobby's menus of "gh2_1024.srp": the login, the new account, the lobby with its
// chat, the rooms, a room's games, a new game, the ranking, the profiles, the player search, the
// news, the mailbox, the level downloads and the program update. Edit fields, buttons and list
// boxes stand in the order in which the lobby's actions count them.
#pragma once

#include <string>
#include <vector>

namespace demodata {

// The menus the lobby's code enters by name.
extern const char* const kLobbyMenus[13];

// The script lines of the lobby's menus.
std::vector<std::string> lobby_menu_lines();

// The button of the multiplayer menu that opens the lobby's login.
std::vector<std::string> lobby_entry_button(int x, int y);

}  // namespace demodata
