// How the whole-map pictures (the full-size image, the overview and the level preview) draw one
// cell, by the rules of the map view but without animation, fading, area marks or effects:
// - the ground: frame 0 of the base tile at the ground anchor, moved by the cell's group offsets
//   when it is a piece of a multi-cell tile, then every transition overlay (always shown) with its
//   top-left corner 42 pixels above the anchor;
// - the objects of one draw layer, piece by piece (editor/map_object_parts.h), from the cell's
//   object origin;
// - the figures of the troop anchored on the cell, at 42 x (c + 1 + dx) - (21 on odd map rows) -
//   (21 when dy is odd), 34 x (r + dy) + 8 for the cell's column c and row r in the picture; a
//   figure slot not in use (first byte 255) is skipped.
// All through the default row of the sprite draw table into the current render target.
#pragma once

#include <cstdint>

#include "editor/editor_cell.h"

constexpr int32_t kOverlayLift = 42;  // overlays stand with their top-left corner this far above the anchor

void draw_image_ground(const EditorCell& cell, int32_t gx, int32_t gy);
void draw_image_objects(const EditorCell& cell, int32_t layer, int32_t ox, int32_t oy);
// The figures of troop `slot` anchored in picture column c, row r of map row `mapRow`, through
// `drawRow` (SDT_ROW_DEFAULT or SDT_ROW_LEVEL); a slot not in use draws nothing.
void draw_troop_figures(int32_t slot, int32_t c, int32_t r, int32_t mapRow, int drawRow);
// The troop of a cell's troopRef when the cell anchors it, else -1.
int32_t anchored_troop(const EditorCell& cell);
