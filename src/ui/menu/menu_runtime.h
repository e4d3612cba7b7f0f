// The menu run time: starting the menus, entering a menu (pushing it on the stack and resetting its
// elements), and turning the mouse and key events of game mode 1 into element states, sounds,
// callbacks and action lists. Timer thread only.
#pragma once

#include <cstdint>

#include "platform/sys/addrwin.h"
#include "ui/menu/menu_records.h"

// Clears the stack, switches the window procedure and the game mode to the menus and enters the
// menu; 1 when it was entered and drawn, 0 (window procedure -1, game mode 0) when it does not exist.
int start_menus(int index, const char* name);
// Enters a menu by index, or by name (any case) when the index is outside the table; 1 when
// entered, 0 when no such menu exists or the 20-entry stack is full.
int enter_menu(int index, const char* name);
// The menu on top of the stack gives way to the named one: one level popped, that menu entered by
// name and the menu then on top drawn.
void replace_top_menu(const char* name);
// The dispatcher's return after a lobby or session end: one level popped, nextMenuName entered, the
// menu on top drawn.
void return_to_previous_menu();
// Draws the menu on top of the stack (a timer event).
void draw_top_menu();

// One mouse event at (x, y); button 0 left up, 1 down, 2 released at this event.
void menu_tick(int x, int y, int button);
// One key event (characters and the key codes the menu window forwards).
void menu_key(int key, int button);

// Sets a radio's state from the variables that its SETBITS / UNSETBITS records test; MESH_ROT
// steps the mesh's turn.
void apply_menu_bits(Addr32 actions, int32_t bytes, MenuElement* element);
// Every radio of the current menu in that group back to state 0.
void clear_radio_group(int32_t group);
// The focus to that edit field of the current menu, taken from all others; a field in OUTPUT mode
// takes none (all lose it).
void set_edit_focus(MenuEdit* edit);

// Runs an element's action list when it has one.
void run_element_actions(Addr32 actions, int32_t bytes);
// Calls the element's callback (row + 1 of menuCallbacks) when it has one; false when none.
bool call_element_callback(int32_t ref, int32_t type, MenuElement* element, intptr_t a, int32_t b);
