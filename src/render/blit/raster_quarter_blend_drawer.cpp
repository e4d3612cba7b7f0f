#include "render/blit/raster_quarter_blend_drawer.h"

#include "render/blit/target_blind_quarter_blend_runs.h"

// Blend codes 0 to 2 draw the run's colour on the raster, code 3 solid.
void draw_raster_quarter_blend_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<TargetBlindQuarterBlendRuns<true>>(x, y, sprite, param);
}

void draw_raster_quarter_blend_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<TargetBlindQuarterBlendRuns<true>>(x, y, sprite, param);
}
