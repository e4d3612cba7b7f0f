// What the level box keeps of the level it shows: its file, the menu it was read for and its map
// size (the size stays when a later file cannot be read).
#pragma once

#include <cstdint>

constexpr int kInfoNameSize = 260;

extern char infoLevelName[kInfoNameSize];
extern char infoMenuName[kInfoNameSize];
extern int32_t infoLevelWidth, infoLevelHeight;

void reset_level_box();
