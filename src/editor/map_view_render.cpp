/*
 * Composes the editor's map view for one frame. draw_map_view clears the view buffer, makes it the
 * global render target and runs the passes from back to front: ground, objects, units, effects and
 * the tool preview. The passes share one ViewFrame to turn screen cells into map cells, and read
 * layer switches, edit mode and marks from global editor state. They depend on draw_map_view for
 * the render target and for emptying the object layers and magnets.
 */
#include "editor/map_view_render.h"

#include <algorithm>

#include "editor/area_colours.h"
#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/formation_layout.h"
#include "editor/game_archives.h"
#include "editor/game_tables.h"
#include "editor/map_image_cells.h"
#include "editor/map_view_passes.h"
#include "editor/object_layers.h"
#include "editor/view_grid.h"
#include "editor/visible_magnets.h"
#include "render/blit/tinted_sprite_drawer.h"
#include "render/primitives/render_target.h"

namespace {

constexpr int32_t kAreaTintLevel = 6;

// Only the tile itself follows the group offset; transition overlays and area marks stay at the
// cell's plain anchor.
void draw_ground_cell(const EditorCell& cell, int32_t ax, int32_t ay) {
  int32_t x = ax, y = ay;
  if (cell.groupId != 0) {
    x += cell.groupOffsetX;
    y += cell.groupOffsetY;
  }
  draw_sprite_row(SDT_ROW_DEFAULT, x, y, tile_frame_sprite(cell.tile, true));

  if (showTransitions != 0) {
    const int overlays = std::min<int>(cell.overlayCount, kCellOverlays);
    for (int i = 0; i < overlays; ++i) {
      const RleSprite* s = tile_frame_sprite(cell.overlays[i], false);
      if (s == nullptr) continue;
      draw_sprite_row(SDT_ROW_DEFAULT, ax + read_le16(s->hotX), ay - kOverlayLift + read_le16(s->hotY), s);
    }
  }

  // Only areas that are both set on the cell and shown are painted, in rising bit order. A mask of
  // 5 with shownAreas at 4 paints area 2 alone.
  const uint32_t areas = static_cast<uint32_t>(cell.areaMask) & editorFrame.shownAreas;
  if (areas == 0) return;
  const RleSprite* mark = tile_frame_sprite(1, false);
  if (mark == nullptr) return;
  for (int k = 0; k < kAreaCount; ++k)
    if ((areas >> k) & 1u) draw_sprite_tinted(ax, ay, mark, area_tint(k, kAreaTintLevel));
}

}  // namespace

ViewFrame current_view_frame() {
  // The scroll position names the map cell in the middle of the view. With viewScrollX = 50 and 21
  // columns, firstCol is 40 and map column 50 falls on screen column 10. Near the map's edge
  // firstCol can be negative, so the passes test in_map before reading a cell.
  return {viewScrollX - (viewColumns >> 1), viewScrollY - (viewRows >> 1), base_sprite_metrics()};
}

void draw_ground_pass(const ViewFrame& view) {
  for (int32_t r = 0; r <= viewRows; ++r) {
    const int32_t row = view.map_row(r);
    // Even map rows start 21 pixels further right, so column -1 is drawn as well to fill the gap
    // at the left edge.
    for (int32_t c = viewColumns - 1; c >= -1; --c) {
      const int32_t col = view.map_col(c);
      if (!editorDoc.in_map(col, row)) continue;
      const int32_t ax = view.base.hotX + view.base.width * c + even_row_shift(row);
      const int32_t ay = view.base.hotY + kCellPixelHeight * r;
      draw_ground_cell(editorDoc.cell(col, row), ax, ay);
    }
  }
}

void draw_unit_pass(const ViewFrame& view) {
  if ((editorFrame.viewLayers & kLayerUnits) == 0 || noGraphicsArchive != 0) return;
  const bool selectUnits = editorFrame.drawMode == 0 && editorFrame.editMode == kEditUnits;
  for (int32_t r = 0; r < viewRows; ++r) {
    const int32_t row = view.map_row(r);
    for (int32_t c = viewColumns - 1; c >= 0; --c) {
      const int32_t col = view.map_col(c);
      if (!editorDoc.in_map(col, row)) continue;
      const int32_t slot = anchored_troop(editorDoc.cell(col, row));
      // A negative slot means no troop is anchored in this cell. Figures are drawn from the anchor
      // only, so a troop is not drawn once for each cell it covers.
      if (slot < 0) continue;
      const int drawRow = (selectUnits && (cellMarks[row][col] & kMarkUnit) != 0) ? SDT_ROW_LEVEL : SDT_ROW_DEFAULT;
      draw_troop_figures(slot, c, r, row, drawRow);
    }
  }
}

void draw_effect_pass(const ViewFrame& view) {
  if ((editorFrame.viewLayers & kLayerEffects) == 0) return;
  for (int32_t r = 0; r < viewRows; ++r) {
    const int32_t row = view.map_row(r);
    for (int32_t c = viewColumns - 1; c >= 0; --c) {
      const int32_t col = view.map_col(c);
      if (!editorDoc.in_map(col, row)) continue;
      const int32_t effect = editorDoc.cell(col, row).effect;
      // Effect numbers start at 1, with 0 for none: effect 3 reads entry 2, and sfxInfoCount
      // itself is still valid. An entry whose graphic is -1 has nothing to show.
      if (effect == 0 || effect > sfxInfoCount) continue;
      const int32_t graphic = sfxInfos[effect - 1].graphic;
      if (graphic == -1) continue;
      // For c = 2 this gives 126 on even rows and 105 on odd ones.
      const int32_t x = kCellPixelWidth * (c + 1) - odd_row_shift(row);
      draw_sprite_row(SDT_ROW_DEFAULT, x, kCellPixelHeight * r + 8, archive_sprite(artArchive, graphic));
    }
  }
}

void draw_map_view() {
  const ObjectSpriteMemo objectSprites;
  EditorFrameState& f = editorFrame;
  std::fill(f.viewBuffer.begin(), f.viewBuffer.end(), 0);
  set_render_target(reinterpret_cast<uint8_t*>(f.viewBuffer.data()), 2 * f.viewBufferWidth, f.viewBufferWidth,
                    f.viewBufferHeight);
  // Magnets are added while the object pass draws, so last frame's must be gone before it starts.
  clear_visible_magnets();
  const ViewFrame view = current_view_frame();

  renderTarget.drawFlags |= RT_SKIP_APPENDED;
  draw_ground_pass(view);
  renderTarget.drawFlags &= ~RT_SKIP_APPENDED;

  // The object pass appends to the layers; without this, the previous frame's entries would be
  // drawn again.
  clear_object_layers();
  draw_object_pass(view);
  draw_unit_pass(view);
  draw_effect_pass(view);
  draw_tool_preview(view);
}
