// A user library's items as pictures, and deleting an item. Both read an item only where its table
// entry lies inside the cell data in use (the smaller of cellDataSize and the block), so a library
// whose companion file was missing, or whose entries the loader dropped, shows no picture for them.
#pragma once

#include <cstdint>

#include "editor/palette_strip.h"

struct UserLibrary;

// The cells of item `item` are the 128-byte CopiedCell records it holds; a cell at (dx, dy) stands
// at x = 42 dx (plus 21 on an odd dy), y = 34 dy. The picture is the box of those places, 42 pixels
// more each way, each side raised to the next multiple of 4. Tiles (library number taken as
// positive, plus the piece) are drawn first without appended sprites, each at 21 pixels more to the
// right when it came from an even row (bit 1 of parity clear), 42 pixels lower, moved by its group
// offset; with showTransitions their overlays follow at their top-left corners; then the objects at
// their offsets from their cell. Cells naming tables that are not loaded are left out. An item
// outside the library or outside its data, or with cells spread wider than the largest map, gives a
// 0 x 0 picture.
void compose_library_item_picture(PalettePicture& picture, const UserLibrary& library, int32_t item);

// Deletes the current item: the data after it moves down over it, later table entries follow with
// their offsets lowered, and the current item steps back by one (not below 0). Then the library's
// window is repainted. An empty library, or a current item outside its data, stays as it is.
void delete_library_item(UserLibrary& library);
