// Framed boxes: a frame of corner and edge pieces around a tiled centre, drawn from the frame
// pieces of the menu archive into the render target. The menus, the dialogs, the side panels and the
// battle view's boxes all use it. The pieces and the menu frame colours are read at the first call
// and kept for the program's life; for each call the frame colours stand in paletteBanks.
#pragma once

#include <cstdint>

// A box whose inside is (left, top)-(right, bottom); the frame lies outside it (corners given in
// either order). frameStyle 0..14 picks the frame, fillStyle 0..14 the centre tile; other values
// draw none. A fillStyle of 1000 or more also carries a level (fillStyle / 1000, clamped to 1..15)
// that both spriteParam words take and keep after the call.
void draw_frame_box(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t frameStyle, int32_t fillStyle);
