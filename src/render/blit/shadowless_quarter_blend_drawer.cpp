#include "render/blit/shadowless_quarter_blend_drawer.h"

#include "render/blit/target_blind_quarter_blend_runs.h"

// Translucent runs cost only the walk's advance: the target is never read.
void draw_shadowless_quarter_blend_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<TargetBlindQuarterBlendRuns<false>>(x, y, sprite, param);
}

void draw_shadowless_quarter_blend_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<TargetBlindQuarterBlendRuns<false>>(x, y, sprite, param);
}
