// The map view's preview of the current tool under the mouse. Nothing is drawn when the mouse lies
// outside the map. Brush patterns of size n stand on rows -(n - 1) / 2 ... around the mouse cell,
// odd row offsets 21 pixels further right.
#include <algorithm>
#include <cstdlib>

#include "editor/copied_cell.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/library_numbers.h"
#include "editor/map_view_passes.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor/tile_elements.h"
#include "editor/user_library.h"
#include "editor/view_grid.h"
#include "render/primitives/render_target.h"

namespace {

struct MousePoint {
  int32_t x;
  int32_t y;
};

// Draws an n by n block with the mouse cell at index h. For n = 4, h is 1, so rows and columns run
// from -1 to 2 and the block reaches one cell further right and down; for n = 3 they run from -1
// to 1. The row shift depends on the offset from the mouse cell, not on the map row, and the
// parity test also holds for negative offsets.
void draw_brush(const ViewFrame& view, MousePoint m, const RleSprite* sprite, int drawRow) {
  const int32_t n = editorFrame.brushSize;
  const int32_t h = (n - 1) >> 1;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t y = m.y - kCellPixelHeight * h + kCellPixelHeight * i + view.base.hotY;
    const int32_t x = m.x - kCellPixelWidth * h + odd_row_shift(i - h);
    for (int32_t k = 0; k < n; ++k) draw_sprite_row(drawRow, x + kCellPixelWidth * k, y, sprite);
  }
}

// Places the current object by its type's placementKind. The sprite is fetched before the type is
// used, and nothing is drawn if either is absent. Kinds other than 0, 1 and 2 show no preview.
void preview_object(MousePoint m) {
  const int32_t g = editorFrame.currentObjectGraphic;
  const ObjectType* type = object_type_of(object_lib_number(g));
  const RleSprite* s = object_frame_sprite(g, false);
  if (type == nullptr || s == nullptr) return;
  const int32_t w = sprite_width(*s) >> 1, h = sprite_height(*s) >> 1;
  const int32_t hx = read_le16(s->hotX), hy = read_le16(s->hotY);
  const int32_t pdx = type->partDx[0][0], pdy = type->partDy[0][0];
  const int32_t mouseX = editorFrame.viewMouseX, mouseY = editorFrame.viewMouseY;
  switch (type->placementKind) {
    // Free placement follows the raw mouse position instead of the snapped cell. With the mouse at
    // 400, a sprite 100 wide and a hot spot of 30, x is 400 - 50 + 30 = 380.
    case 0: draw_sprite_row(SDT_ROW_LEVEL, mouseX - w + hx, mouseY - h + hy, s); break;
    case 1: {
      int32_t x = mouseX - pdx, y = mouseY - pdy;
      // Snapping happens twice: first for the mouse less the part offset, then for that origin
      // moved by half the sprite size, the hot spot and the part offset. Only the second result
      // decides whether anything is drawn, and the part offset is added once more for the final
      // position.
      snap_to_cell_origin(x, y);
      x = x - w + hx + pdx;
      y = y - h + hy + pdy;
      if (snap_to_cell_origin(x, y) != 0) draw_sprite_row(SDT_ROW_LEVEL, x + pdx, y + pdy, s);
      break;
    }
    case 2: {
      const int32_t x = m.x + pdx, y = m.y + pdy;
      draw_sprite_row(SDT_ROW_LEVEL, x, y, s);
      // Part 0 is already drawn, so the loop covers at most parts 1 to 3, and an id of -1 marks an
      // empty place. Offsets are added to part 0's position: with m.x = 210, pdx = 10 and a part
      // offset of 42, the part lands at 262.
      const int parts = type->partCount < 4 ? static_cast<int>(type->partCount) : 4;
      for (int k = 1; k < parts; ++k) {
        if (type->partIds[0][k] == -1) continue;
        draw_sprite_row(SDT_ROW_LEVEL, x + type->partDx[0][k], y + type->partDy[0][k],
                        object_lib_sprite(type->partIds[0][k]));
      }
      break;
    }
    default: break;
  }
}

void preview_troop(MousePoint m) {
  if (noGraphicsArchive != 0) return;
  const Troop& troop = editorFrame.troopTemplate;
  for (int j = 0; j < troop_figure_count(troop); ++j) {
    const size_t index = troop.figureList[j];
    // figureList holds indices into the template's figures, so an entry past the end is skipped
    // instead of read. The sprite lookup below takes the list position j, not this index.
    if (index >= editorFrame.troopTemplateFigures.size()) continue;
    const Figure& f = editorFrame.troopTemplateFigures[index];
    if (f.classLetter == 255) continue;
    const int32_t dx = f.col, dy = f.row;
    // Odd figure rows move half a cell left, which cancels the fixed 21. A figure at dx = 2, dy =
    // 1 lands at m.x + 84, m.y + 42.
    draw_sprite_row(SDT_ROW_LEVEL, m.x + 21 + kCellPixelWidth * dx - odd_row_shift(dy), m.y + 8 + kCellPixelHeight * dy,
                    troop_figure_sprite(editorFrame.troopTemplateType, j, f.facing));
  }
}

// One captured cell at its place around the mouse; `element` is its tile element.
void preview_cell(const ViewFrame& view, MousePoint m, const CopiedCell& cell, int32_t element) {
  // Odd rows go left here, whereas draw_brush moves them right. A cell at dx = 1, dy = -1 gets x =
  // m.x + 42 - 21 = m.x + 21. Group offsets count only for cells that belong to a group.
  int32_t x = m.x + kCellPixelWidth * cell.dx - odd_row_shift(cell.dy);
  int32_t y = m.y + view.base.hotY + kCellPixelHeight * cell.dy;
  if (cell.groupId != 0) {
    x += cell.groupOffsetX;
    y += cell.groupOffsetY;
  }
  draw_sprite_row(SDT_ROW_LEVEL, x, y, tile_frame_sprite(element, false));
}

void preview_library_item(const ViewFrame& view, MousePoint m) {
  const UserLibrary* library = editorFrame.activeUserLibrary;
  if (editorFrame.userLibraryCount == 0 || library == nullptr) return;
  const int32_t item = library->currentItem;
  const int32_t cells = library->item_cells(item);
  for (int32_t k = 0; k < cells; ++k) {
    const CopiedCell cell = library->item_cell(item, k);
    if (check_library_cell(cell) == 0) continue;
    // Library cells store library numbers, which must be turned into tile elements before drawing.
    // A piece of -1 selects the tile as a whole, any other value that piece of it; the sign of the
    // stored number is dropped.
    const int32_t element = cell.piece == -1 ? tile_of_lib_number(std::abs(cell.tile.get()))
                                             : tile_piece_of_lib_number(std::abs(cell.tile.get()), cell.piece);
    preview_cell(view, m, cell, element);
  }
}

void preview_copy_buffer(const ViewFrame& view, MousePoint m) {
  // The count is kept separately from the buffer, so the smaller of the two bounds the loop. These
  // cells already hold tile elements and need no conversion.
  const int32_t cells = std::min<int32_t>(copyBufferCount, static_cast<int32_t>(copyBuffer.size()));
  for (int32_t k = 0; k < cells; ++k) {
    const CopiedCell& cell = copyBuffer[static_cast<size_t>(k)];
    preview_cell(view, m, cell, cell.tile);
  }
}

}  // namespace

void draw_tool_preview(const ViewFrame& view) {
  MousePoint m{editorFrame.viewMouseX, editorFrame.viewMouseY};
  // The snap rewrites m to the origin of the cell under the mouse, which the helpers then build
  // on; preview_object also reads the raw position again.
  if (snap_to_cell_origin(m.x, m.y) == 0) return;
  if (editorFrame.drawMode == 0) {
    draw_brush(view, m, tile_frame_sprite(0, false), SDT_ROW_LEVEL);
    return;
  }
  const RleSprite* tile = tile_frame_sprite(editorFrame.currentTileElement, false);
  // A tile with appended sprites already brings its neighbours along, so it is shown once at the
  // mouse cell and not repeated over the brush.
  const bool chained = tile != nullptr && sprite_appended_offset(*tile) != 0;
  switch (editorFrame.editMode) {
    case kEditTiles:
      if (chained)
        draw_sprite_row(SDT_ROW_DEFAULT, m.x, m.y + view.base.hotY, tile);
      else
        draw_brush(view, m, tile, SDT_ROW_DEFAULT);
      break;
    case kEditObjects: preview_object(m); break;
    case kEditUnits: preview_troop(m); break;
    case kEditUserLibrary:
    case kEditCopyBuffer:
      // Captured cells each supply their own tile, so appended sprites are held back while they
      // are drawn.
      renderTarget.drawFlags |= RT_SKIP_APPENDED;
      if (editorFrame.editMode == kEditUserLibrary)
        preview_library_item(view, m);
      else
        preview_copy_buffer(view, m);
      renderTarget.drawFlags &= ~RT_SKIP_APPENDED;
      break;
    case kEditTransitions:
      // The preview disappears during a stroke, and tiles without appended sprites have none in
      // this mode.
      if (editorFrame.strokeActive == 0 && chained) draw_sprite_row(SDT_ROW_DEFAULT, m.x, m.y + view.base.hotY, tile);
      break;
    default: break;
  }
}
