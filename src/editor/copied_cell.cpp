/*
 * Holds the copy buffer with its paste mask, and checks a library cell's counts before reading its
 * arrays.
 */
#include "editor/copied_cell.h"

#include "editor/library_numbers.h"

std::vector<CopiedCell> copyBuffer;
int32_t copyBufferCount = 0;
int32_t pasteMask = kPasteAll;

int check_library_cell(const CopiedCell& cell) {
  if (cell.overlayCount > kCellOverlays || cell.objectCount > kCellObjects) return 0;
  // A piece of -1 means a tile without pieces and counts as offset 0.
  if (tile_piece_of_lib_number(cell.tile, cell.piece == -1 ? 0 : cell.piece.get()) < 0) return 0;
  for (int i = 0; i < cell.overlayCount; ++i)
    if (cell.overlays[i] < 0 || tile_of_lib_number(cell.overlays[i]) < 0) return 0;
  for (int i = 0; i < cell.objectCount; ++i)
    if (object_of_lib_number(cell.objects[i]) < 0) return 0;
  return 1;
}

void reset_copy_buffer() {
  // Swapping with an empty vector also releases the memory.
  std::vector<CopiedCell>().swap(copyBuffer);
  copyBufferCount = 0;
  pasteMask = kPasteAll;
}
