// The scalar reference of the span shaders (internal to the raster_span*.cpp files): the loop
// every vector shader matches bit for bit, and takes for the rare rows whose values do not fit its
// lanes. Internal linkage, so that each instruction set's file keeps a copy compiled for the base
// instruction set.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/d3d/d3d_types.h"
#include "platform/d3d/raster_span.h"
#include "platform/d3d/raster_span_isa.h"

namespace plat::d3d {
namespace {  // NOLINT: one copy a file on purpose

// The interpolants where a row starts, and their steps along it.
struct Run {
  int64_t u = 0, v = 0, du = 0, dv = 0;  // texel units, 16.16
  int32_t c[4] = {}, dc[4] = {};         // a, r, g, b as 0..255, 16.16
  int64_t z = 0, dz = 0;                 // 0..65535, 16.16
};
inline Run run_at(const SpanPlanes& p, int64_t y, int64_t x) {
  const RowStart s = row_start(p, y, x);
  Run r;
  r.u = s.u;
  r.v = s.v;
  r.z = s.z;
  r.du = p.du;
  r.dv = p.dv;
  r.dz = p.dz;
  for (int k = 0; k < 4; ++k) {
    r.c[k] = s.c[k];
    r.dc[k] = p.dc[k];
  }
  return r;
}

// ARGB spread into four 16-bit lanes (B, R, G, A from the bottom), so that one 64-bit multiply
// weighs all four channels.
constexpr uint64_t kLanes = 0x00FF00FF00FF00FFull;
inline uint64_t spread(uint32_t argb) {
  return static_cast<uint64_t>(argb & 0x00FF00FFu) | (static_cast<uint64_t>((argb >> 8) & 0x00FF00FFu) << 32);
}
inline uint32_t unspread(uint64_t s) {
  return static_cast<uint32_t>(s & 0x00FF00FFu) | ((static_cast<uint32_t>(s >> 32) & 0x00FF00FFu) << 8);
}
inline uint64_t lerp_spread(uint64_t a, uint64_t b, uint32_t f) {  // f 0..256 towards b
  return ((a * (256 - f) + b * f) >> 8) & kLanes;
}

struct Addr {
  int32_t size;
  bool wrap;
  bool pow2;
  inline int32_t operator()(int64_t i) const {
    if (wrap) {
      if (pow2) return static_cast<int32_t>(i & (size - 1));
      int64_t m = i % size;
      return static_cast<int32_t>(m < 0 ? m + size : m);
    }
    return static_cast<int32_t>(std::clamp<int64_t>(i, 0, size - 1));
  }
};

inline bool z_pass(uint32_t func, uint16_t src, uint16_t dst) {
  switch (func) {
    case D3DCMP_NEVER: return false;
    case D3DCMP_LESS: return src < dst;
    case D3DCMP_EQUAL: return src == dst;
    case D3DCMP_LESSEQUAL: return src <= dst;
    case D3DCMP_GREATER: return src > dst;
    case D3DCMP_NOTEQUAL: return src != dst;
    case D3DCMP_GREATEREQUAL: return src >= dst;
    default: return true;
  }
}

inline uint32_t mod8(uint32_t t, uint32_t d) { return (t * (d + (d >> 7))) >> 8; }

inline uint32_t combine(Source colourSrc, Source alphaSrc, uint32_t tex, uint32_t dif) {
  uint32_t rgb, a;
  switch (colourSrc) {
    case Source::Texture: rgb = tex & 0xFFFFFF; break;
    case Source::Modulate:
      rgb = (mod8((tex >> 16) & 255, (dif >> 16) & 255) << 16) | (mod8((tex >> 8) & 255, (dif >> 8) & 255) << 8) |
            mod8(tex & 255, dif & 255);
      break;
    default: rgb = dif & 0xFFFFFF; break;
  }
  switch (alphaSrc) {
    case Source::Texture: a = tex >> 24; break;
    case Source::Modulate: a = mod8(tex >> 24, dif >> 24); break;
    default: a = dif >> 24; break;
  }
  return (a << 24) | rgb;
}

template <bool k565>
inline uint64_t dst_lanes(uint16_t p) {  // B at 0, G at 16, R at 32, at the target's precision
  if constexpr (k565)
    return (p & 31u) | (static_cast<uint64_t>((p >> 5) & 63u) << 16) | (static_cast<uint64_t>(p >> 11) << 32);
  else
    return (p & 31u) | (static_cast<uint64_t>((p >> 5) & 31u) << 16) | (static_cast<uint64_t>((p >> 10) & 31u) << 32);
}
template <bool k565>
inline uint64_t src_lanes(uint32_t argb) {
  uint64_t b = (argb & 255) >> 3, r = ((argb >> 16) & 255) >> 3;
  uint64_t g = k565 ? ((argb >> 8) & 255) >> 2 : ((argb >> 8) & 255) >> 3;
  return b | (g << 16) | (r << 32);
}
template <bool k565>
inline uint16_t pack_lanes(uint64_t l) {
  uint32_t b = l & 0xFFFF, g = (l >> 16) & 0xFFFF, r = (l >> 32) & 0xFFFF;
  return static_cast<uint16_t>(k565 ? (r << 11) | (g << 5) | b : (r << 10) | (g << 5) | b);
}

template <bool k565, BlendMode B>
inline uint16_t blend_pixel(uint32_t src, uint16_t dst) {
  if constexpr (B == BlendMode::Opaque) {
    return pack_lanes<k565>(src_lanes<k565>(src));
  } else if constexpr (B == BlendMode::Add) {
    uint64_t s = src_lanes<k565>(src), d = dst_lanes<k565>(dst);
    uint64_t sum = s + d;
    uint32_t b = std::min<uint32_t>(sum & 0xFFFF, 31);
    uint32_t g = std::min<uint32_t>((sum >> 16) & 0xFFFF, k565 ? 63 : 31);
    uint32_t r = std::min<uint32_t>((sum >> 32) & 0xFFFF, 31);
    return static_cast<uint16_t>(k565 ? (r << 11) | (g << 5) | b : (r << 10) | (g << 5) | b);
  } else {
    uint32_t a = src >> 24;
    a += a >> 7;
    uint64_t s = src_lanes<k565>(src), d = dst_lanes<k565>(dst);
    return pack_lanes<k565>(((s * a + d * (256 - a)) >> 8) & 0x0000FFFF00FF00FFull);
  }
}

// count pixels from dst (zp: the depth row at the same place, or null) from the values of r on.
template <bool k565, BlendMode B, Filter F>
void shade_run(const SpanSetup& ss, const SpanPlanes& p, Run r, uint16_t* dst, uint16_t* zp, int count) {
  const RasterState& s = ss.state;
  const bool zTest = s.zTest && zp != nullptr;
  const bool zWrite = zTest && s.zWrite;
  const uint32_t zFunc = s.zFunc;
  const bool constColour = !p.gouraud;
  const bool key = s.colorKey && s.tex.keyed != nullptr;
  const int32_t tw = s.tex.width, th = s.tex.height;
  const Addr au{tw, s.wrapU, (tw & (tw - 1)) == 0};
  const Addr av{th, s.wrapV, (th & (th - 1)) == 0};
  const uint32_t* texels = s.tex.texels;
  const Source cs = s.colour, as = s.alpha;
  // Modulating by a constant white leaves the texel as it is.
  const bool whiteRgb = constColour && (p.colour & 0xFFFFFF) == 0xFFFFFF;
  const bool whiteA = constColour && (p.colour >> 24) == 0xFF;
  const bool passTexture = (cs == Source::Texture || (cs == Source::Modulate && whiteRgb)) &&
                           (as == Source::Texture || (as == Source::Modulate && whiteA));
  for (int i = 0; i < count; ++i) {
    uint16_t zval = 0;
    if (zTest) {
      zval = static_cast<uint16_t>(std::clamp<int64_t>(r.z >> 16, 0, 65535));
      if (!z_pass(zFunc, zval, zp[i])) goto next;
    }
    {
      uint32_t dif;
      if (constColour) {
        dif = p.colour;
      } else {
        uint32_t c[4];
        for (int k = 0; k < 4; ++k) c[k] = static_cast<uint32_t>(std::clamp(r.c[k] >> 16, 0, 255));
        dif = (c[0] << 24) | (c[1] << 16) | (c[2] << 8) | c[3];
      }
      uint32_t src = dif;
      if constexpr (F == Filter::Point) {
        int32_t x = au(r.u >> 16), y = av(r.v >> 16);
        size_t idx = static_cast<size_t>(y) * tw + x;
        if (key && s.tex.keyed[idx]) goto next;
        src = passTexture ? texels[idx] : combine(cs, as, texels[idx], dif);
      } else if constexpr (F == Filter::Bilinear) {
        if (key) {
          size_t idx = static_cast<size_t>(av(r.v >> 16)) * tw + au(r.u >> 16);
          if (s.tex.keyed[idx]) goto next;
        }
        int64_t su = r.u - 0x8000, sv = r.v - 0x8000;
        uint32_t fu = static_cast<uint32_t>(su >> 8) & 255, fv = static_cast<uint32_t>(sv >> 8) & 255;
        const int64_t iu = su >> 16, iv = sv >> 16;
        int32_t x0, x1, y0, y1;
        if (static_cast<uint64_t>(iu) < static_cast<uint64_t>(tw - 1) &&
            static_cast<uint64_t>(iv) < static_cast<uint64_t>(th - 1)) {
          // Inside the texture: no wrapping or clamping needed.
          x0 = static_cast<int32_t>(iu);
          x1 = x0 + 1;
          y0 = static_cast<int32_t>(iv);
          y1 = y0 + 1;
        } else {
          x0 = au(iu);
          x1 = au(iu + 1);
          y0 = av(iv);
          y1 = av(iv + 1);
        }
        const uint32_t* row0 = texels + static_cast<size_t>(y0) * tw;
        const uint32_t* row1 = texels + static_cast<size_t>(y1) * tw;
        uint64_t top = lerp_spread(spread(row0[x0]), spread(row0[x1]), fu);
        uint64_t bot = lerp_spread(spread(row1[x0]), spread(row1[x1]), fu);
        uint32_t t = unspread(lerp_spread(top, bot, fv));
        src = passTexture ? t : combine(cs, as, t, dif);
      }
      if (zWrite) zp[i] = zval;
      dst[i] = blend_pixel<k565, B>(src, dst[i]);
    }
  next:
    if constexpr (F != Filter::None) {
      r.u += r.du;
      r.v += r.dv;
    }
    r.z += r.dz;
    if (!constColour)
      for (int k = 0; k < 4; ++k) r.c[k] += r.dc[k];
  }
}

// The reference shader: each row's run from the planes, then pixel by pixel.
template <bool k565, BlendMode B, Filter F>
void shade_rows(const SpanSetup& ss, const RasterTarget& t, const SpanPlanes& p, const SpanRows& rows) {
  for (int i = 0; i < rows.n; ++i) {
    const int64_t y = rows.y + i, xl = rows.xl[i];
    if (xl > rows.xr[i]) continue;
    uint16_t* dst = reinterpret_cast<uint16_t*>(t.pixels + y * t.pitch) + xl;
    uint16_t* zp = t.z ? t.z + y * t.zPitch + xl : nullptr;
    shade_run<k565, B, F>(ss, p, run_at(p, y, xl), dst, zp, static_cast<int>(rows.xr[i] - xl + 1));
  }
}
// The vector shaders keep texel co-ordinates and depth in 32-bit lanes: texel co-ordinates must
// stay within 32 bits unless both axes wrap a power of two (then the low bits suffice), and a
// z-tested span must keep its depth inside 0..65535 from end to end (then all of it is). The rare
// spans beyond that take the scalar reference.
inline bool fits_32(int64_t c, int64_t d, int64_t last) {
  const int64_t e = c + last * d;
  return std::min(c, e) - 0x8000 >= INT32_MIN && std::max(c, e) <= INT32_MAX;
}
inline bool depth_fits_16(int64_t z, int64_t dz, int64_t last) {
  const int64_t e = z + last * dz;
  return std::min(z, e) >= 0 && std::max(z, e) <= 0xFFFFFFFFll;
}

}  // namespace
}  // namespace plat::d3d
