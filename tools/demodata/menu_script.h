// The menu script "gh2_1024.srp": the main menu, the single battle with its level list and
// evaluation, the campaign screens, the options, the army purchase, the library, a screen with a way
// back for each network setup menu that the code enters by name, and the lobby's menus
// (lobby_menus.h).
#pragma once

#include <string>
#include <vector>

namespace demodata {

// Menu archive entries the script names.
constexpr int kMainBackground = 10, kScreenBackground = 11;
constexpr int kBigButton = 12;      // 12, 13, 14: normal, lit, pressed
constexpr int kRadioPicture = 102;  // 102 normal, 103 pressed

// The single battle's banner (entry 101), which the run time draws at (266, 40) over the play-mode
// radios: its size and the centres of the radios' wells in it.
constexpr int kBannerX = 266, kBannerY = 40, kBannerW = 492, kBannerH = 40;
constexpr int kBannerRadioX[2] = {34, 264};

// The menu the game starts with.
constexpr const char* kEntryMenu = "HAUPTMENU";

// The script's lines (code page 1252, no line ends).
std::vector<std::string> menu_script_lines();

// The level choice's sort buttons, level list, level box fields and mission facts, which the single
// battle and the custom game's level list share.
std::vector<std::string> level_choice_lines();

// The names of the menus the script defines, in script order.
std::vector<std::string> menu_names();

}  // namespace demodata
