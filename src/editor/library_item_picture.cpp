/*
 * Builds the picture of a user library item from its captured cells, and removes items from the
 * library. Both operations first pass the item's table entry through one check, so an entry that
 * points outside the data in use is neither drawn nor deleted. Drawing measures the extent of the
 * cells, sizes the picture, and then paints tiles and objects in two passes. Deleting closes the
 * gap in the shared cell data, which means the other entries' offsets and the library's stored
 * sizes must change along with it.
 */
#include "editor/library_item_picture.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "editor/copied_cell.h"
#include "editor/editor_document.h"
#include "editor/editor_options.h"
#include "editor/hooks.h"
#include "editor/library_numbers.h"
#include "editor/map_view_sprites.h"
#include "editor/user_library.h"
#include "render/primitives/render_target.h"

namespace {

constexpr int32_t kCellWidth = 42;
constexpr int32_t kCellHeight = 34;
constexpr int32_t kHalfCell = 21;
constexpr int32_t kTileDrop = 42;  // tiles stand this far below their cell's row line
constexpr int32_t kCellBytes = static_cast<int32_t>(sizeof(CopiedCell));
// The widest and tallest spread of cells that a capture from the largest map can give.
constexpr int32_t kMaxSpreadX = (kMaxMapSize - 1) * kCellWidth + kHalfCell;
constexpr int32_t kMaxSpreadY = (kMaxMapSize - 1) * kCellHeight;

// Bytes of cell data in use: cellDataSize, never past the block.
int32_t data_in_use(const UserLibrary& library) {
  // A negative size counts as 0 and one larger than the block is cut to the block. The inner
  // minimum keeps the conversion to int32_t in range.
  return std::clamp<int32_t>(library.cellDataSize, 0,
                             static_cast<int32_t>(std::min<size_t>(library.cellData.size(), INT32_MAX)));
}

// Item i's table entry when it lies inside the data in use; null otherwise.
const UserLibraryItem* item_in_data(const UserLibrary& library, int32_t i) {
  if (i < 0 || i >= library.itemCount || static_cast<size_t>(i) >= library.items.size()) return nullptr;
  const UserLibraryItem& item = library.items[static_cast<size_t>(i)];
  // The length must be a whole number of cells; 0 passes, so callers have to expect an item
  // without cells.
  if (item.offset < 0 || item.length < 0 || item.length % kCellBytes != 0) return nullptr;
  // The sum is formed in 64 bits because two large int32 values could overflow before the
  // comparison.
  if (int64_t{item.offset} + item.length > data_in_use(library)) return nullptr;
  return &item;
}

// The cell is copied out byte by byte, so its offset need not be aligned. k must be below the
// item's length / kCellBytes; nothing here checks it.
CopiedCell cell_at(const UserLibrary& library, const UserLibraryItem& item, int32_t k) {
  CopiedCell cell;
  std::memcpy(&cell, library.cellData.data() + item.offset + int64_t{k} * kCellBytes, sizeof cell);
  return cell;
}

// The shift of a cell's drawings: cells from even rows stand half a cell further right.
int32_t row_shift(const CopiedCell& cell) { return (cell.parity & 2) == 0 ? kHalfCell : 0; }

void draw_tile(const CopiedCell& cell, int32_t minX, int32_t minY) {
  // The sign of the tile number plays no part in the lookup, and a piece of -1 is drawn as piece
  // 0.
  const int32_t lib = std::abs(int32_t{cell.tile});
  const int32_t element = tile_piece_of_lib_number(lib, cell.piece == -1 ? 0 : int32_t{cell.piece});
  const int32_t x = cell.dx * kCellWidth - minX + row_shift(cell);
  const int32_t y = cell.dy * kCellHeight - minY + kTileDrop;
  // The group offsets count only when the cell has a group; otherwise they are ignored. They move
  // the tile but not its overlays.
  const int32_t groupX = cell.groupId != 0 ? int32_t{cell.groupOffsetX} : 0;
  const int32_t groupY = cell.groupId != 0 ? int32_t{cell.groupOffsetY} : 0;
  draw_sprite_row(SDT_ROW_DEFAULT, x + groupX, y + groupY, tile_frame_sprite(element, false));
  if (showTransitions == 0) return;
  for (int i = 0; i < cell.overlayCount; ++i) {
    const RleSprite* overlay = tile_frame_sprite(tile_of_lib_number(cell.overlays[i]), false);
    if (overlay == nullptr) continue;
    // Overlays take the tile drop back out and are placed by their sprite's own hot spot instead.
    draw_sprite_row(SDT_ROW_DEFAULT, x + sprite_hot_x(*overlay), y - kTileDrop + sprite_hot_y(*overlay), overlay);
  }
}

void draw_objects(const CopiedCell& cell, int32_t minX, int32_t minY) {
  for (int j = 0; j < cell.objectCount; ++j) {
    // An object's stored position is in pixels relative to its cell, and the tile drop does not
    // apply to it.
    const int32_t x = cell.dx * kCellWidth + cell.objectX[j] - minX + row_shift(cell);
    const int32_t y = cell.dy * kCellHeight + cell.objectY[j] - minY;
    draw_sprite_row(SDT_ROW_DEFAULT, x, y, object_lib_sprite(cell.objects[j]));
  }
}

}  // namespace

void compose_library_item_picture(PalettePicture& picture, const UserLibrary& library, int32_t i) {
  // Emptying the picture first means that each early return below leaves a 0 x 0 picture and not
  // the previous item's.
  picture.reset_black(0, 0);
  const UserLibraryItem* item = item_in_data(library, i);
  if (item == nullptr || item->length == 0) return;
  const int32_t cells = item->length / kCellBytes;

  // The extremes start reversed so that the first cell sets all four; the return above guarantees
  // at least one cell.
  int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
  for (int32_t k = 0; k < cells; ++k) {
    const CopiedCell cell = cell_at(library, *item, k);
    const int32_t x = cell.dx * kCellWidth + ((cell.dy & 1) != 0 ? kHalfCell : 0);
    const int32_t y = cell.dy * kCellHeight;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  if (maxX - minX > kMaxSpreadX || maxY - minY > kMaxSpreadY) return;  // from no map: no picture
  // The spread runs between cell origins, so the last cell's own size is added. Cells at dx 0 and
  // 2 in row 0 spread 84 pixels and need 84 + 42 = 126, before padding.
  picture.reset_black(PalettePicture::padded(maxX - minX + kCellWidth),
                      PalettePicture::padded(maxY - minY + kTileDrop));

  // The flag holds for the tile pass only and is cleared before the objects are drawn.
  renderTarget.drawFlags |= RT_SKIP_APPENDED;
  for (int32_t k = 0; k < cells; ++k) {
    const CopiedCell cell = cell_at(library, *item, k);
    // Cells that fail the check are not drawn, though they have already counted towards the
    // picture's size.
    if (check_library_cell(cell) != 0) draw_tile(cell, minX, minY);
  }
  renderTarget.drawFlags &= ~RT_SKIP_APPENDED;
  // Objects get their own pass after all tiles; in a single pass the tile of a later cell could
  // cover an object of an earlier one.
  for (int32_t k = 0; k < cells; ++k) {
    const CopiedCell cell = cell_at(library, *item, k);
    if (check_library_cell(cell) != 0) draw_objects(cell, minX, minY);
  }
}

void delete_library_item(UserLibrary& library) {
  const int32_t c = library.currentItem;
  const UserLibraryItem* item = item_in_data(library, c);
  if (item == nullptr) return;
  // The values are copied out because item points into the table, and the erase below makes it
  // invalid.
  const int32_t start = item->offset, length = item->length, end = start + length;
  const int32_t used = data_in_use(library);

  // The ranges can overlap, hence memmove. With start 200, length 100 and 500 bytes in use, bytes
  // 300 to 499 move to 200 to 399, the block shrinks to 400, and an entry at 300 becomes 200.
  if (used > end)
    std::memmove(library.cellData.data() + start, library.cellData.data() + end, static_cast<size_t>(used - end));
  library.cellData.resize(static_cast<size_t>(used - length));
  library.items.erase(library.items.begin() + c);
  // Entries whose data lay behind the deleted item follow it down.
  for (UserLibraryItem& entry : library.items)
    if (entry.offset >= end) entry.offset -= length;

  // The selection moves to the item before the deleted one, and stays at 0 when the first was
  // deleted, even if the table is now empty.
  library.currentItem = c > 0 ? c - 1 : 0;
  // The stored counts have to follow the vectors, since item_in_data tests against both. The
  // repaint comes after them so that the window is given the finished state.
  library.itemCount -= 1;
  library.itemTableSize -= kUserLibraryEntryBytes;
  library.cellDataSize = used - length;
  editorHooks.repaintLibraryWindow(library);
}
