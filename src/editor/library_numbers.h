// Library numbers, as files name tiles and objects, back to the editor's tables and forth. Every
// lookup is bounded: a number outside the tables or not loaded gives -1.
#pragma once

#include <cstdint>

// The element of a tile library number's first piece (the number taken as positive), -1 none.
int32_t tile_of_lib_number(int32_t lib);
// The element of piece `piece` (0 the first) of a tile library number, -1 when the number is not
// loaded or the tile has no such piece.
int32_t tile_piece_of_lib_number(int32_t lib, int32_t piece);
// The object graphic of an object library number, -1 none.
int32_t object_of_lib_number(int32_t lib);

// A tile element's library number (negative on a further piece) and its piece offset from the first
// element of that number; 0 and 0 for an element outside the table.
int16_t tile_lib_number(int32_t element);
int32_t tile_piece_offset(int32_t element);
// An object graphic's library number, 0 for an index outside the table.
int16_t object_lib_number(int32_t graphic);
