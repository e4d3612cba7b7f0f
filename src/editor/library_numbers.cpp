/*
 * Turns library numbers into table indexes and back, testing the bounds before each table read.
 * The tile lookups build on tile_of_lib_number, which finds the first element of a number.
 */
#include "editor/library_numbers.h"

#include <cstdlib>

#include "editor/object_graphics.h"
#include "editor/tile_elements.h"

int32_t tile_of_lib_number(int32_t lib) {
  lib = std::abs(lib);
  return lib < kTileLibNumbers ? tileByLibNumber[lib] : -1;
}

int32_t tile_piece_of_lib_number(int32_t lib, int32_t piece) {
  const int32_t first = tile_of_lib_number(lib);
  // Comparing with tileElementCount - first, rather than adding piece first, keeps a huge piece
  // from overflowing.
  if (first < 0 || piece < 0 || piece >= tileElementCount - first) return -1;
  const int32_t element = first + piece;
  // Further pieces carry the negated number, so magnitudes are compared; a piece that runs into
  // the next tile gives -1.
  return std::abs(tileElements[element].libNumber) == std::abs(lib) ? element : -1;
}

int32_t object_of_lib_number(int32_t lib) { return lib >= 0 && lib < kObjectLibNumbers ? objectByLibNumber[lib] : -1; }

int16_t tile_lib_number(int32_t element) {
  return element >= 0 && element < tileElementCount ? tileElements[element].libNumber : int16_t{0};
}

int32_t tile_piece_offset(int32_t element) {
  const int32_t first = tile_of_lib_number(tile_lib_number(element));
  return first >= 0 && element >= first ? element - first : 0;
}

int16_t object_lib_number(int32_t graphic) {
  return graphic >= 0 && graphic < objectGraphicCount ? static_cast<int16_t>(objectGraphics[graphic].lib_number())
                                                      : int16_t{0};
}
