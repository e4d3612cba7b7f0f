#include "editor/tile_tools.h"

#include "editor/auto_transitions.h"
#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/editor_options.h"
#include "editor/minimap.h"
#include "editor/tile_elements.h"
#include "editor/undo.h"
#include "editor/view_grid.h"
#include "render/blit/sprite_walk.h"

namespace {

bool valid_element(int32_t e) { return e >= 0 && e < tileElementCount && static_cast<size_t>(e) < tileElements.size(); }

bool is_further_piece(int32_t e) { return valid_element(e) && (tileElements[e].pieceFlags & kFurtherPiece) != 0; }

struct HotSpot {
  int32_t x = 0, y = 0;
};

HotSpot frame0_hot_spot(int32_t e) {
  const RleSprite* s = tileElements[e].frames[0];
  return s ? HotSpot{sprite_hot_x(*s), sprite_hot_y(*s)} : HotSpot{};
}

// The tile, its terrain values and (unless heights are kept) its height; no transitions yet.
void write_tile(EditorCell& cell, int32_t e) {
  const TileType type = tile_type_of(e);
  cell.tile = static_cast<int16_t>(e);
  cell.flammability = type.flammability;
  cell.terrainType = type.terrainType;
  if (!keepHeight) cell.height = type.height;
  cell.overlayCount = 0;
}

// Writes one piece into its cell: saved for undo, tile and group values, transitions, minimap.
void write_piece(int32_t col, int32_t row, int32_t e, int32_t group, HotSpot offset, int32_t transitions,
                 int32_t selectionFill) {
  save_cell_for_undo(col, row);
  EditorCell& cell = editorDoc.cell(col, row);
  write_tile(cell, e);
  cell.groupId = group;
  if (group != 0) {
    cell.groupOffsetX = static_cast<int16_t>(offset.x);
    cell.groupOffsetY = static_cast<int16_t>(offset.y);
  }
  cellRedraw[row][col] = 1;
  if (transitions) apply_auto_transitions(col, row, selectionFill);
  update_minimap_cell(col, row);
}

// Calls f(e, col, row, offset) for each further piece of first piece t placed at pixel (x, y) that
// lands inside the map.
template <class F>
void for_each_further_piece(int32_t t, int32_t x, int32_t y, F f) {
  const HotSpot first = frame0_hot_spot(t);
  for (int32_t e = t + 1; is_further_piece(e); ++e) {
    const HotSpot hot = frame0_hot_spot(e);
    const HotSpot offset{hot.x - first.x, hot.y - first.y};
    int32_t col = x - offset.x;
    int32_t row = y - offset.y;
    if (pixel_to_cell(col, row)) f(e, col, row, offset);
  }
}

}  // namespace

TileType tile_type_of(int32_t e) {
  return valid_element(e) && static_cast<size_t>(e) < tileTypes.size() ? tileTypes[e] : TileType{};
}

bool is_first_tile_piece(int32_t e) { return valid_element(e) && (tileElements[e].pieceFlags & kFirstPiece) != 0; }

void paint_tile(int32_t col, int32_t row, int32_t x, int32_t y, int32_t t, int32_t transitions, int32_t selectionFill) {
  EditorDocument& d = editorDoc;
  if (!valid_element(t) || !d.in_map(col, row)) return;
  if (!is_first_tile_piece(t)) {
    write_piece(col, row, t, 0, {}, transitions, selectionFill);
    return;
  }
  // The group values are set before the minimap recolours the cell, since its picture follows them.
  const int32_t group = d.nextGroupId;
  write_piece(col, row, t, group, {}, transitions, selectionFill);
  for_each_further_piece(t, x, y, [&](int32_t e, int32_t c, int32_t r, HotSpot offset) {
    write_piece(c, r, e, group, offset, transitions, selectionFill);
  });
  d.nextGroupId = static_cast<int32_t>(static_cast<uint32_t>(group) + 1u);
}

int can_place_multi_cell_tile(int32_t col, int32_t row, int32_t t) {
  if (!is_first_tile_piece(t)) return 1;
  int32_t x = col, y = row;
  cell_to_pixel(x, y);
  int fits = 1;
  for_each_further_piece(t, x, y, [&](int32_t, int32_t c, int32_t r, HotSpot) {
    if (cellRedraw[r][c] != 0 || (cellMarks[r][c] & kMarkTile) == 0) fits = 0;
  });
  return fits;
}

int count_tile_sprites(int32_t t) {
  if (!valid_element(t)) return 1;
  const RleSprite* s = tileElements[t].frames[0];
  int count = 1;
  // A sprite taken from the archive is checked as far as a draw follows its chain, and no further.
  while (s != nullptr && sprite_appended_offset(*s) != 0 && count < kMaxSpriteChain) {
    s = as_sprite(sprite_bytes(s) + sprite_appended_offset(*s));
    ++count;
  }
  return count;
}
