// The battle window's keyboard side: the key table of a running battle with its developer keys
// (Shift, Control and Alt held together in a single-player game), the modifier words, the chat
// line typed in a network battle, closing the window during a battle and the referee's end message.
// Main thread; what changes the world is done under the world lock.
#pragma once

#include <cstdint>

#include "platform/window/window_types.h"

// WM_KEYDOWN and WM_KEYUP with the virtual-key code; WM_CHAR with the character code.
plat::LRESULT battle_key_down(plat::HWND hwnd, uint32_t message, plat::WPARAM key, plat::LPARAM lParam);
plat::LRESULT battle_key_up(uint32_t key);
void battle_chat_char(uint32_t code);
// WM_CLOSE: during a running battle the network session ends and the battle loop is stopped,
// waiting at most kShutdownWaitLimitMs for it to leave. Always 0.
plat::LRESULT close_battle_window();
// The referee's end of the battle (message 1034): won when `won`, else lost; only in a battle
// with a loaded map.
void battle_end_message(bool won);

// The key actions with rules of their own.
// The single player's pause: set (waiting up to 3.5 s for each of the control thread's two
// acknowledgements) or resume.
void toggle_single_player_pause();
// Game speed one step faster (+1) or slower (-1) along half, normal, double, triple; stored in
// "EINST_S" after a change. False when it stood at the end (or outside the four).
bool step_game_speed(int direction);
// The troop's next allowed formation up (0xba) or down (0xbb).
void cycle_formation(int troop, bool up);
// Map object 46 on the cell: created (with the cell's terrain changed) or removed.
void toggle_map_object_46(int col, int row);
