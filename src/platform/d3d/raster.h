// The triangle and line rasteriser of the software device. It draws screen-space vertices into a
// 16-bit target (5-6-5 or 5-5-5) with an optional 16-bit z-buffer.
//
// Coverage: pixel centres lie on integer coordinates; positions are snapped to 1/16 pixel and a
// pixel is drawn when its centre lies inside the triangle, or on a top or left edge (top-left
// rule), so triangles that share an edge draw each pixel of it exactly once.
//
// Colour arithmetic (channels at the target's precision, alpha a of 0..255, a' = a + (a >> 7)):
//   modulate:  t × d' >> 8 per 8-bit channel, d' = d + (d >> 7) (white leaves t unchanged)
//   opaque:    the source channel, truncated to the target's bits
//   additive:  min(source + destination, channel maximum)
//   alpha:     (source × a' + destination × (256 − a')) >> 8
#pragma once

#include <cstdint>

#include "platform/d3d/texture.h"

namespace plat::d3d {

struct RasterTarget {
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;   // bytes
  bool rgb565 = true;
  int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;   // right and bottom exclusive
  uint16_t* z = nullptr;   // null: no z-buffer
  int32_t zPitch = 0;      // in z values
};

enum class BlendMode : uint8_t { Opaque, Add, Alpha };
enum class Source : uint8_t { Diffuse, Texture, Modulate };

struct RasterState {
  BlendMode blend = BlendMode::Opaque;
  Source colour = Source::Diffuse;
  Source alpha = Source::Diffuse;
  bool zTest = false;
  bool zWrite = true;
  uint32_t zFunc = 0;          // D3DCMP_*
  TexelView tex;               // texels null: no texture
  bool bilinear = false;
  bool wrapU = true, wrapV = true;
  bool colorKey = false;       // skip pixels whose nearest texel is keyed
  bool flat = false;           // the first vertex's colour for the whole triangle
};

// Colours are 0..255 floats; z 0..1; u, v in texture units (1.0 spans the texture).
struct RVertex {
  float x = 0, y = 0, z = 0, rhw = 1;
  float a = 255, r = 255, g = 255, b = 255;
  float u = 0, v = 0;
};

// Cull: 0 none, +1 drops clockwise (on screen) triangles, −1 drops counter-clockwise ones.
void draw_triangle(const RasterTarget& t, const RasterState& s, const RVertex& v0, const RVertex& v1,
                   const RVertex& v2, int cull);
// A line from v0 to v1 without its last pixel.
void draw_line(const RasterTarget& t, const RasterState& s, const RVertex& v0, const RVertex& v1);

// Helpers shared with clears and tests.
uint16_t pack_colour(D3DCOLOR argb, bool rgb565);

}  // namespace plat::d3d
