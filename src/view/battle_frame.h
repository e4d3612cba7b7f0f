// The battle view's frame: draw_battle_view draws one frame of the battle into the target that
// render_view has set up. It runs on the timer thread under the world lock that the thread holds
// for its tick and frame, and takes no lock of its own.
//
// Order: the frame start (flags, visibility map, ambient colour and light, deployment masks, the
// redraw request, empty lists, the sound collection opened, the hover cell and order words, the
// troop under the mouse, the redraw decision and the ground cache as target); the cell pass; the
// ground decals when anything is redrawn; the ground copy into the frame; the flat pass; the first
// drawList pass and its screen sprites; the main pass; debug labels; the late passes; the effect
// slots; the frame end; in battle the frame's sounds; the frame counted.
#pragma once

#include <cstdint>

#include "core/battle_loop.h"  // kCommandBarRows: the command bar's rows below the view

// renderOptions bit cleared at the end of every battle frame.
constexpr uint32_t RO_FRAME_MARK = 0x10;
// uiFlags bit: the mouse moved, so the cursor is redrawn between the entries of the passes.
constexpr uint32_t UF_CURSOR_REDRAW = 0x100;

void draw_battle_view(int32_t scrollX, int32_t scrollY, int32_t mouseX, int32_t mouseY);
// The zoomed-out view mode's frame: draws nothing.
void draw_battle_view_stub(int32_t scrollX, int32_t scrollY, int32_t mouseX, int32_t mouseY);
