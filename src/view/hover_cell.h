// The cell under the mouse and the order words that follow it, computed at every frame start.
#pragma once

#include <cstdint>

struct HoverCell {
  int32_t col, row;
};

// The map cell under a game mouse position (map pixels): rows 34 pixels apart, odd rows shifted
// 21 pixels left; clamped into the map (an empty map gives 0, 0).
HoverCell hover_cell_at(int32_t mouseX, int32_t mouseY, int32_t width, int32_t height);

// The order kinds that offer no choice under the mouse: abilities, spells and object moves.
bool order_kind_keeps_hover(int32_t kind);

// Sets hoverCol/hoverRow, the offered order kind (lastActionKind and pendingOrderKind) and the
// order target cell for this frame.
void update_hover_words(int32_t mouseX, int32_t mouseY);
