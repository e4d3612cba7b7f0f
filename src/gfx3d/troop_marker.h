// The troop marker of the sprite queue (row type 3: id the troop, aux the figure): an additive
// glow of slot 33 around (x, y) with, when renderOptions has RO_OPTION_BIT2, status bars below it.
//
// Health level k = (p − 1) / 10 with p = the figure's hit points × 100 / the troop's HP_L (p = 1
// when HP_L is 0), limited to 0..9. Glow half size n × 32 / 9 with n = 7 while the troop's effect
// timer is below 70 or the figure's class letter is 255, timer / 21 + 7 below 360, else 24. Glow
// colour: sideMarkerColours[side] with RO_OPTION_BIT2 (sides 12 and above, which the table does
// not cover, take the health colour), else healthColours[k].
//
// Bars (RO_OPTION_BIT2, class letter not 255): untextured pairs of lines one pixel apart from
// x − h, the health bar (healthColours[k], 384·k/90 long) at y + h; with RO_OPTION_BIT3 also, each
// two rows further down, stamina, melee recovery, reload and special recovery bars for the troops
// that have them, each 0..50 pixels long; then a grey bracket whose height grows by 2 for every
// extra bar.
// A row whose troop or figure does not exist draws nothing.
#pragma once

#include "gfx3d/sprite_queue_pass.h"

void draw_troop_marker(SpriteQueuePass& pass, int troop, int figure, int x, int y);
