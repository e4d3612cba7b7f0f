// The textured screen quads of the animation player and the battle view's flowing map objects.
//
// Both draw one 4-vertex triangle strip of pre-transformed vertices (z −25, rhw 1) whose corners
// are the given screen points in strip order, with no z test, no culling, linear filtering, colour
// keying and alpha blending (source alpha, inverse source alpha). A missing 3D pass is opened and
// left open for the caller to close. A colour other than 0xFFFFFFFF modulates the texture's colour
// and alpha for this quad; stage 0 is then put back to effectDrawState.
#pragma once

#include <cstdint>

#include "platform/d3d/device.h"

constexpr uint32_t kAnimQuadPlain = 0xFFFFFFFF;

// A picture, video or frame of the animation player: corners 0 to 3 take the texture corners
// (1, 0), (0, 0), (1, 1), (0, 1), so at rotation 0 they are top right, top left, bottom right and
// bottom left. A pass this opens starts with a cleared z-buffer. The vertices carry `colour`.
void draw_anim_quad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                    plat::d3d::Texture* texture, uint32_t colour);

// A quad whose texture flows with the game clock: from the edge of corners 0 and 1 toward the edge
// of corners 2 and 3 by one texture length every 1000 ticks, swaying across by up to 5 % of its
// width. alphas holds one opacity byte per corner, corner 0 in the top byte; the vertices are white
// with those alphas. A pass this opens keeps its z-buffer.
void draw_scrolling_quad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                         plat::d3d::Texture* texture, uint32_t alphas);
