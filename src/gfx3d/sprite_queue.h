// The frame's queue of screen sprites (gfx3dHooks.spriteQueue), drawn in row order by the effect
// drawing protocol, additive at the start. By row type: texture (key); blend; colour; geometry:
// - 1 ring: slot 33 (33); one / one; 0x70008F00; square of half size id·32/9 around (x, y).
// - 89, 90 deployment markers: as a ring, in 0x70000070 and 0x70700000, half size 32 at (x+20, y−20).
// - 2 fire: cache graphic id (id), only ids 1398..1437; alpha; white; the graphic's w × h from
//   x−w/2 to x+w/2 and from y up to y−h, texture v 0 at y.
// - 3 troop marker: troop_marker.h.
// - 4 building bar: no texture (0); blend unchanged; 0x4F004F00; only for aux > 0: the bar (x, y)
//   to (x+aux·32/9, y+1) and grey ends at x and x+32 from y−1 to y+3.
// Texture and blend factors change only when a row's key differs from the current one (−1 at the
// start), so a run of rows with one texture costs one change; the untextured rows keep the blend
// of the row before them. Rows of other types, fire outside 1398..1437 and bars of value 0 draw
// nothing.
//
// The battle view's tests link a recording draw_sprite_queue in place of this one, so this file
// defines nothing else.
#pragma once

void draw_sprite_queue();
