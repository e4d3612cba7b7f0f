// The arrow keys' scrolling of the map view: one cell at a time, the view's centre cell kept on the
// map.
#pragma once

#include <cstdint>

enum ScrollDirection : int32_t { kScrollUp = 0, kScrollDown = 1, kScrollRight = 2, kScrollLeft = 3 };

// Moves the view's centre (viewScrollX, viewScrollY) one cell in that direction (another value
// moves nothing), clamps it to columns 0..mapWidth - 1 and rows 0..mapHeight - 1 and repaints the
// map view.
void scroll_map_view(int32_t direction);
