// Draws one frame of the screen warp: every block of a square region around a centre is copied
// from the place of the source picture that the frame's cell displaces it to.
#pragma once

#include <cstdint>

// source and destination are pictures of the display mode's size (screenWidth × screenHeight,
// rows without gaps). scale is the block size, 8, 6 or 4 pixels (the region is 400, 300 or 200
// pixels square, aligned to the block size); any other scale draws nothing. frame is taken modulo
// warpFrameCount into 0..count − 1, negative frames included; without frames nothing is drawn.
// Nothing is drawn either when the centre lies at or beyond the right or bottom edge or 50 pixels
// or more beyond the left or top edge. The region is cut to the picture; a cell of (0, 0) leaves
// its block of the destination alone, any other cell copies the block from the source displaced
// by the cell, the source place held inside the picture.
//
// With warpShadingOn set, each block is mixed by its cell's shading value instead:
//   value   scale 8              scale 4
//   0, 1    copy                 copy
//   2, 3    ¼ src + ¾ dst        1/16 src + 13/16 dst
//   4       ½ src + ½ dst        ¼ src + ¾ dst
//   5       ¾ src + ¼ dst        ½ src + ½ dst
// per channel through the channel masks; larger values leave the block, and scale 6 draws nothing.
void apply_screen_warp(const uint16_t* source, uint16_t* destination, int32_t cx, int32_t cy, int32_t scale,
                       int32_t frame);
