// The battle window's own words and what the libraries below ask of it through their hooks: the
// order words of a move, the troop under the pointer, the armed order kind and the mouse words
// of the display.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/shared_flags.h"

struct BattleOrderInput;

// Order kinds beyond those of battle/troops/move_order_kind.h.
enum : int {
  kOrderBridge = 17,
  kOrderWall = 18,      // stays armed for further wall sites
  kOrderWallOnce = 19,  // one wall site
  kOrderTower = 20,
  kOrderFerrySite = 23,
  kOrderAbilityCell = 25,
  kOrderAbilityFriend = 27,
  kOrderSteerFerry = 28,
};

// The parameter word of the armed order (a ferry's map object; -1 none). The facing arrow clears it.
extern std::atomic<int32_t> orderParameter;
// Bits of heldButtons while a mouse button is held in the battle window (pressed there: a release
// without its bit is no click of the battle).
constexpr int32_t kHeldLeft = 0x1;
constexpr int32_t kHeldRight = 0x2;
// The display's mouse words: held buttons, the drag anchor (the game mouse while no button is held)
// and the mouse relative to the view; the frame keeps the last two. The window writes heldButtons
// (the battle start clears it before the window becomes the battle's), the frame reads it.
extern RelaxedWord heldButtons;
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
