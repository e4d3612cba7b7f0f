// The synchronisation stage of a network battle start: with the control thread paused, a menu of
// the multiplayer setup runs modally until the network code moves on (it clears the modal bit) or
// the game broke off, which leads back to the lobby's or the multiplayer menu.
#pragma once

// Runs the stage over menu `menu`; false when the network game broke off (the level is unloaded and
// the menus are back), true when the battle start goes on.
bool run_sync_stage(const char* menu);

// What the break-off and the end of a battle share on the way back to the menus: game mode 1 (no
// waiting for the main thread), the mouse captured, the menu music, the 1024 x 768 mode.
void back_to_menu_screen();
