/*
 * Composes a tile's palette picture by choosing a frame, walking its chain of appended sprites to
 * find the spread of their hot spots, and sizing the picture from that before drawing.
 */
#include "editor/compose_tile_picture.h"

#include <algorithm>
#include <cstdlib>

#include "editor/map_view_sprites.h"
#include "editor/palette_state.h"
#include "editor/tile_elements.h"
#include "render/blit/sprite_walk.h"

namespace {

int32_t shown_frame(const TileElement& tile, bool animate) {
  if (!animate || tile.frameCount <= 1) return 0;
  tileAnimating = true;
  // Negative library numbers share the counter of their positive counterpart.
  const int32_t lib = std::abs(tile.libNumber);
  if (lib >= kTileLibNumbers) return 0;
  uint8_t& counter = tileFrameCounters[static_cast<size_t>(lib)];
  if (++counter >= tile.frameCount) counter = 0;
  return std::min<int32_t>(counter, kMaxTileFrames - 1);
}

}  // namespace

void compose_tile_picture(PalettePicture& picture, int32_t element, bool animate) {
  picture.reset_black(0, 0);
  if (element < 0 || element >= tileElementCount || static_cast<size_t>(element) >= tileElements.size()) return;
  const TileElement& tile = tileElements[static_cast<size_t>(element)];
  const RleSprite* sprite = tile.frames[shown_frame(tile, animate)];
  if (sprite == nullptr) return;

  int32_t lowX = sprite_hot_x(*sprite), highX = lowX;
  int32_t lowY = sprite_hot_y(*sprite), highY = lowY;
  const RleSprite* link = sprite;
  // Each offset counts from the current link, not from the first sprite; the limit ends a chain
  // that would run on.
  for (int n = 1; n < kMaxSpriteChain && sprite_appended_offset(*link) != 0; ++n) {
    link = as_sprite(sprite_bytes(link) + sprite_appended_offset(*link));
    lowX = std::min<int32_t>(lowX, sprite_hot_x(*link));
    highX = std::max<int32_t>(highX, sprite_hot_x(*link));
    lowY = std::min<int32_t>(lowY, sprite_hot_y(*link));
    highY = std::max<int32_t>(highY, sprite_hot_y(*link));
  }
  // A sprite 42 wide with hot spots from 20 to 26 needs 48 pixels; drawn at x 26, the link with
  // hot spot 20 starts at 6.
  const int32_t width = sprite_width(*sprite) + (highX - lowX);
  const int32_t height = sprite_height(*sprite) + (highY - lowY);
  picture.reset_black(PalettePicture::padded(width), PalettePicture::padded(height));
  draw_sprite_row(SDT_ROW_DEFAULT, highX, highY, sprite);
}
