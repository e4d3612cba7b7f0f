/*
 * Holds the single global target; the whole-target form goes through the clipped one with a
 * full-size clip.
 */
#include "render/primitives/render_target.h"

RenderTarget renderTarget{};

void set_render_target(uint8_t* pixels, int32_t pitch, int32_t width, int32_t height) {
  set_render_target_clip(pixels, pitch, height, 0, 0, width, height);
}

// Leaves drawFlags and groundBuffer as they were, so they survive a change of target;
// reset_render_target clears them.
void set_render_target_clip(uint8_t* pixels, int32_t pitch, int32_t height, int32_t left, int32_t top, int32_t right,
                            int32_t bottom) {
  renderTarget.renderPixels = pixels;
  renderTarget.pitch = pitch;
  renderTarget.height = height;
  renderTarget.clipLeft = left;
  renderTarget.clipTop = top;
  renderTarget.clipRight = right;
  renderTarget.clipBottom = bottom;
}

void reset_render_target() { renderTarget = RenderTarget{}; }
