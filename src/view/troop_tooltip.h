// The info card of the troop under the mouse (hoverTroop, hoverFigure), drawn by the frame end
// beside the mouse and faded in: draw_unit_card paints it into the top-left 150 x 90 pixels of
// panelSurface, blit_keyed_sprite16 copies it into the frame at (mouse x + 16, mouse y), kept on
// the screen (x within 0..screen width - 150, y within 0..screen height - 82).
//
// The fade level starts at 0 whenever the troop under the mouse changes and grows by 4 per game
// tick of the last pass (passTicks) up to 255; nothing resets it while no troop is under the mouse,
// so pointing back at the same troop goes on from where it was.
//
// No card for a troop that is not alive, for a faded figure (flag 0x40) of another player's troop,
// for a troop whose card byte is 255, or while the panel surface is missing or too small.
#pragma once

#include <cstdint>

extern int32_t tooltipTroop;  // the troop whose card the last frame showed, -1 none
extern int32_t tooltipAlpha;  // 0..255

void draw_troop_tooltip();

// No troop, level 0.
void reset_troop_tooltip();
