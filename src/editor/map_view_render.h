// The map view's renderer: draw_map_view paints the visible part of the document into
// editorFrame.viewBuffer (5-5-5 pixels, top row first) each time the map view is painted. It keeps
// nothing between calls: the ground (base tiles, transition overlays, area tints), the objects
// sorted into their draw layers, the troops' figures, the special effects and the current tool's
// preview under the mouse are all drawn again from the document, the tables of game data and the
// frame state. The render target stays pointed at the view's picture afterwards.
//
// Screen cell (c, r) shows map cell (c + viewScrollX - (viewColumns >> 1), r + viewScrollY -
// (viewRows >> 1)); cells outside the map are skipped, so a small map leaves the rest black. Columns
// are drawn right to left and rows top down, so a left neighbour covers its right one and row r + 1
// covers row r. The visible magnet list is emptied at every paint and filled while magnetSnap is on.
#pragma once

void draw_map_view();
