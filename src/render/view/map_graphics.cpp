/*
 * Resolves a graphic's frame to its sprite.
 */
#include "render/view/map_graphics.h"

MapGraphic* mapGraphics;
int32_t mapGraphicCount;

const RleSprite* map_graphic_frame(const MapGraphic& g, int frame) {
  if (g.image == nullptr || g.frameCount == 0) return nullptr;
  // With one frame the image pointer is the sprite itself, not an array, and the requested frame
  // number is ignored.
  if (g.frameCount == 1) return static_cast<const RleSprite*>(g.image);
  if (frame < 0 || frame >= g.frameCount) return nullptr;
  return static_cast<const RleSprite* const*>(g.image)[frame];
}

void reset_map_graphics() {
  mapGraphics = nullptr;
  mapGraphicCount = 0;
}
