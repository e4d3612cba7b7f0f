// The menu drawing: one menu painted in three passes (pictures into the locked back buffer, texts
// on its device context, glass quads through the display's Direct3D device), then the cursor and
// the presentation. The frame end asks for timer events (runFlags 0x200) only after a frame that
// drew something animated, so a still menu is drawn only on input.
#pragma once

#include <cstdint>

#include "platform/d3d/device.h"
#include "platform/gdi/gdi.h"
#include "ui/menu/menu_records.h"

// runFlags bit: something animated was drawn in this frame.
constexpr uint32_t RF_MENU_ANIMATED = 0x400;

// Draws menu `index` and presents the frame; nothing outside game mode 1, for an index outside the
// table or a menu without elements.
void draw_menu(int index);

// The mesh background: the model under a point light, turned as menuMeshRotation says.
void draw_menu_mesh();
// A button without a picture for its state: a frame box by its styles, or the glass rectangle.
void draw_plain_button(const MenuButton* button);
// The default frame of an edit field (none with NORAHMEN): the glass rectangle, lit when focused.
void draw_plain_edit(const MenuEdit* edit);
// One glass element as a textured quad of texture slot 72.
void draw_glass_quad(plat::d3d::Device* device, const MenuGlass* glass);

// The passes, each over the elements of one menu.
// Pixel pass: false when a script element ended and entered its follow-up menu (the frame starts over).
bool draw_menu_pictures(const struct Menu* menu);
void draw_menu_texts(const struct Menu* menu, plat::gdi::HDC dc);
// The list box's rows, scroll bar and, for a level list, the level box.
void draw_list_box(MenuListBox* list);
void draw_list_texts(MenuListBox* list, plat::gdi::HDC dc);
void draw_level_box(const MenuListBox* list);
void draw_cut(MenuCut* cut);
// One step of the running animation script; true when it ended in this step.
bool step_anim_script();
// The name of the list box's selected item (of its first visible one when the selection is outside
// the items); null without items.
const char* list_item(const MenuListBox* list, int32_t row);
