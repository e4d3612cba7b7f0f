// The passes of draw_map_view, each drawing into the render target that draw_map_view has pointed
// at the view's picture. A ViewFrame carries what every pass needs of the view.
#pragma once

#include <cstdint>

#include "editor/map_view_sprites.h"

struct ViewFrame {
  int32_t firstCol;  // map column of screen column 0
  int32_t firstRow;  // map row of screen row 0
  BaseSpriteMetrics base;

  int32_t map_col(int32_t c) const { return firstCol + c; }
  int32_t map_row(int32_t r) const { return firstRow + r; }
};

ViewFrame current_view_frame();

// 21 pixels on map rows with an even number, else 0; and 21 on odd rows (or odd row offsets).
inline int32_t even_row_shift(int32_t mapRow) { return (mapRow & 1) == 0 ? 21 : 0; }
inline int32_t odd_row_shift(int32_t mapRow) { return (mapRow & 1) != 0 ? 21 : 0; }

void draw_ground_pass(const ViewFrame& view);
void draw_object_pass(const ViewFrame& view);
void draw_unit_pass(const ViewFrame& view);
void draw_effect_pass(const ViewFrame& view);
void draw_tool_preview(const ViewFrame& view);
