// The menus of the custom network game in the menu script: the multiplayer choice "MULTI", the
// custom game "EIGEN_V" with its host and join screens and its level list, the seat menu
// "EIGEN_V_MITOHNE", the screens before the battle "EIGEN_V_PRESYNC" and "EIGEN_V_SYNC", and the
// own settings "I_PREFS". The network code fills and reads their edit fields and buttons by their
// number among the elements of their kind, so each screen lists them in that order.
#pragma once

#include <string>
#include <vector>

namespace demodata {

// The menus' script lines, each menu from "DEF_MENU:" to "MENU_END" (code page 1252).
std::vector<std::string> network_menu_lines();

}  // namespace demodata
