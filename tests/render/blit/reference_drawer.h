// A plain per-pixel drawer of encoding type 0 sprites, written from the selector table channel by
// channel, to check the default drawer against.
#pragma once

#include <cstdint>

namespace blittest {

struct ReferenceTarget {
  uint16_t* origin;  // pixel (0, 0)
  int stride;        // pixels from one row to the next
  int clipLeft, clipTop, clipRight, clipBottom;
  bool skipAppended;
};

// Draws the sprite at `sprite` and its chain, with the hot spot at (x, y).
void reference_draw_default(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite);

}  // namespace blittest
