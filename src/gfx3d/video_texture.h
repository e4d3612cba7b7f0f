// copy_video_frame_to_texture: puts one decoded AVI frame (a packed bitmap: the 40-byte header,
// then the rows from the bottom row up, each padded to 4 bytes) into a 16-bit texture.
//
// - 24-bit frames become ARGB4444 turned right side up: a pixel whose blue, green and red bytes are
//   all below 8 becomes texel 0 (transparent); any other is opaque with the top four bits of each
//   colour, the red nibble raised by one when it is below 15 and bit 3 of the red byte is set.
// - 16-bit (5-5-5) frames are copied row for row in stored order, widened to 5-6-5 when the
//   texture's red mask has bit 15.
// - 32-bit frames become ARGB4444 (top four bits of each byte) in stored row order.
// Only the part of the frame that the texture holds is written. A texture that cannot be locked,
// is not 16-bit, or a frame of another depth or without rows keeps the texture as it was.
#pragma once

#include <cstdint>

class CTexture;

void copy_video_frame_to_texture(const uint8_t* frame, CTexture* texture);
