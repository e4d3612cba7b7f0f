/*
 * Draws the parts of one cell of a still map picture into the current render target: the ground
 * with its overlays, the objects, or a troop's figures. Ground and objects take pixel positions,
 * troops take picture cells. One object's pieces may lie in different layers, so
 * draw_image_objects draws only those of the layer asked for and is called again for another.
 */
#include "editor/map_image_cells.h"

#include <algorithm>

#include "editor/editor_document.h"
#include "editor/formation_layout.h"
#include "editor/map_object_parts.h"
#include "editor/map_view_sprites.h"
#include "editor/view_grid.h"

namespace {

int32_t odd_shift(int32_t v) { return (v & 1) != 0 ? kEvenRowShift : 0; }

}  // namespace

void draw_image_ground(const EditorCell& cell, int32_t gx, int32_t gy) {
  int32_t x = gx, y = gy;
  if (cell.groupId != 0) {
    // The group offset moves the base tile alone; the overlays below start from gx and gy.
    x += cell.groupOffsetX;
    y += cell.groupOffsetY;
  }
  draw_sprite_row(SDT_ROW_DEFAULT, x, y, tile_frame_sprite(cell.tile, false));
  const int overlays = std::min<int>(cell.overlayCount, kCellOverlays);
  for (int i = 0; i < overlays; ++i) {
    const RleSprite* s = tile_frame_sprite(cell.overlays[i], false);
    if (s == nullptr) continue;
    // Adding the hot spot puts the overlay's top-left corner, not its hot spot, at the wanted
    // place.
    draw_sprite_row(SDT_ROW_DEFAULT, gx + read_le16(s->hotX), gy - kOverlayLift + read_le16(s->hotY), s);
  }
}

void draw_image_objects(const EditorCell& cell, int32_t layer, int32_t ox, int32_t oy) {
  const int objects = std::min<int>(cell.objectCount, kCellObjects);
  for (int i = 0; i < objects; ++i) {
    ObjectPiece pieces[kMaxObjectPieces];
    const int n = object_pieces(cell, i, ox, oy, false, pieces);
    for (int k = 0; k < n; ++k)
      if (pieces[k].layer == layer) draw_sprite_row(SDT_ROW_DEFAULT, pieces[k].x, pieces[k].y, pieces[k].sprite);
  }
}

void draw_troop_figures(int32_t slot, int32_t c, int32_t r, int32_t mapRow, int drawRow) {
  const EditorDocument& d = editorDoc;
  if (slot < 0 || slot >= d.editorTroopCount || slot >= kEditorTroopSlots) return;
  const Troop& troop = d.editorTroops[slot];
  for (int j = 0; j < troop_figure_count(troop); ++j) {
    const size_t index = troop.figureList[j];
    if (index >= static_cast<size_t>(kEditorFigureSlots)) continue;
    const Figure& f = d.editorFigures[index];
    if (f.classLetter == kUnusedFigure) continue;
    const int32_t dx = f.col, dy = f.row;
    // For c = 2, r = 3, dx = 1, dy = 1 on an odd map row: x = 42 * 4 - 21 - 21 = 126 and y = 34 *
    // 4 + 8 = 144.
    const int32_t x = kCellPixelWidth * (c + 1 + dx) - odd_shift(mapRow) - odd_shift(dy);
    const int32_t y = kCellPixelHeight * (r + dy) + 8;
    draw_sprite_row(drawRow, x, y, troop_figure_sprite(d.troopUnitTypes[slot], j, f.facing));
  }
}

int32_t anchored_troop(const EditorCell& cell) { return cell.troopRef >= 0 ? cell.troopRef : -1; }
