// The battle window's procedure (game mode 2, main thread only) and the words it owns. Its mouse
// messages turn clicks on the battle map into orders: a left click selects a troop and arms a move
// order, a right press cycles the armed order's kind, the next left click carries it out for the
// armed troop or the whole selection. Every other message goes to main_wnd_proc.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/window/window_types.h"

struct BattleOrderInput;

plat::LRESULT battle_wnd_proc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);

// The parameter word of the armed order (a ferry's map object; -1 none). The facing arrow clears it.
extern std::atomic<int32_t> orderParameter;
// Bits of heldButtons while a mouse button is held in the battle window.
constexpr int32_t kHeldLeft = 0x1;
constexpr int32_t kHeldRight = 0x2;
// The display's mouse words: held buttons, the drag anchor (the game mouse while no button is held)
// and the mouse relative to the view; the frame keeps the last two.
extern int32_t heldButtons;
extern int32_t dragAnchor[2];
extern int32_t viewMouse[2];

// The words that order_move reads and changes, loaded from the window's words when it asks; the
// window stores them back after each move (store_battle_order_input). The move mode (1 walk, 6 run)
// lives only here.
BattleOrderInput* battle_order_input();
void store_battle_order_input();

// What the troops library asks of the window: the troop under the pointer, dropping a chosen ferry,
// an item waiting for its target (its order kind; the reach is 15 cells), and the armed order kind.
int cursor_troop();
void forget_transport_choice();
void await_item_target(int pendingOrder, int cursorKind);
int pending_order();
void set_pending_order(int order);

// The words back to their start values (tests).
void reset_battle_window();
