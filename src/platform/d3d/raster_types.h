// The records the rasteriser draws with: the target, the render state of a primitive and the
// screen-space vertex (see raster.h for what the drawing does with them).
#pragma once

#include <cstdint>

#include "platform/d3d/texture.h"

namespace plat::d3d {

struct RasterTarget {
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;  // bytes
  bool rgb565 = true;
  int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;  // right and bottom exclusive
  uint16_t* z = nullptr;                                             // null: no z-buffer
  int32_t zPitch = 0;                                                // in z values
  bool operator==(const RasterTarget&) const = default;
};

enum class BlendMode : uint8_t { Opaque, Add, Alpha };
enum class Source : uint8_t { Diffuse, Texture, Modulate };

struct RasterState {
  BlendMode blend = BlendMode::Opaque;
  Source colour = Source::Diffuse;
  Source alpha = Source::Diffuse;
  bool zTest = false;
  bool zWrite = true;
  uint32_t zFunc = 0;  // D3DCMP_*
  TexelView tex;       // texels null: no texture
  bool bilinear = false;
  bool wrapU = true, wrapV = true;
  bool colorKey = false;  // skip pixels whose nearest texel is keyed
  bool flat = false;      // the first vertex's colour for the whole triangle
  bool operator==(const RasterState&) const = default;
};

// Colours are 0..255 floats; z 0..1; u, v in texture units (1.0 spans the texture).
struct RVertex {
  float x = 0, y = 0, z = 0, rhw = 1;
  float a = 255, r = 255, g = 255, b = 255;
  float u = 0, v = 0;
};

}  // namespace plat::d3d
