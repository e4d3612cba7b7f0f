// The battle's minimap, drawn by the frame end after its frame box: the minimap with troops (the
// display's mapSurfacePixels, mapSurfacePitch bytes a row) copied into the frame at (minimapX,
// minimapY) = displayHooks.minimapRect, one pixel per cell from the playable area's first column and row (playArea) on,
// minimapWidth x minimapHeight = displayHooks.minimapSize. With
// fogOfWar FOG_MINIMAP_ALL every cell is copied; otherwise a cell the frame's viewMap has not seen
// is black.
//
// The rectangle of the map that the view shows is outlined over it, each edge (top, left, right,
// bottom) in the white pulse colour of the game clock's current step (pulseGrey[step mod 8], read
// again for every edge): (screen width / 42 + 1) cells wide and (view height / 34 + 1) high,
// the view height being the screen height less the command bar's 128 rows while it is shown.
//
// The window is cut to the picture and to the render target: a playable area moved by the mission
// code never reads past the picture, a map larger than the screen never writes outside it. The
// rectangle moves with the area's origin, so that it stays over the cells it outlines.
#pragma once

#include <cstdint>

void draw_battle_minimap();

// The view rectangle in minimap pixels for a view scroll position.
struct MinimapRect {
  int32_t left, top, right, bottom;
};
MinimapRect minimap_view_rect(int32_t scrollX, int32_t scrollY);
