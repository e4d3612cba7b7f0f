/*
 * Instantiates one span fill per blend level and pixel format and keeps them in a constant table
 * for each format. init_span_fills copies the chosen format's row into spanFills and fills
 * greenLevels, which the multiplying levels read. Until it has run, those levels drop the
 * destination's green.
 */
#include "render/primitives/alpha_primitives.h"

#include <cstring>
#include <utility>

#include "render/primitives/blend_levels.h"

uint16_t greenLevels[16][64];
PrimitiveClip primitiveClip{};
PrimitiveClip primitiveClipFixed{};

namespace {

template <int K, bool Is565>
inline void blend_one(uint16_t* dst, uint32_t colour) {
  if constexpr (K == 0) {
    *dst = static_cast<uint16_t>(colour);
  } else {
    *dst = static_cast<uint16_t>(blend_part<K, Is565>(*dst) + colour);
  }
}

template <int K, bool Is565>
void span_fill(uint16_t* dst, int32_t count, uint16_t colour) {
  if constexpr (K == 16) {
    (void)dst;
    (void)count;
    (void)colour;
  } else {
    if (count <= 0) return;
    // A single pixel goes first when dst is not 4-byte aligned, so the pair loop works on aligned
    // words. With 5 pixels from such an address: one here, two pairs, no tail. A count of 1 also
    // ends here, leaving 0 for both later steps.
    if (count == 1 || (reinterpret_cast<uintptr_t>(dst) & 3) != 0) {
      blend_one<K, Is565>(dst, colour);
      ++dst;
      --count;
    }
    const uint32_t pair = colour | (static_cast<uint32_t>(colour) << 16);
    for (; count >= 2; count -= 2, dst += 2) {
      uint32_t pp;
      std::memcpy(&pp, dst, 4);
      if constexpr (K == 0) {
        pp = pair;
      } else {
        // Nothing clamps this sum: a colour not scaled down to (16 - K)/16 can carry into the next
        // channel, or from the low pixel into the high one.
        pp = blend_part_pair<K, Is565>(pp) + pair;
      }
      std::memcpy(dst, &pp, 4);
    }
    if (count == 1) blend_one<K, Is565>(dst, colour);
  }
}

template <bool Is565, int... K>
constexpr std::array<SpanFill, kBlendLevels> span_fill_table(std::integer_sequence<int, K...>) {
  return {&span_fill<K, Is565>...};
}

template <bool Is565>
constexpr std::array<SpanFill, kBlendLevels> kSpanFillTable =
    span_fill_table<Is565>(std::make_integer_sequence<int, kBlendLevels>{});

int clamp_level(int level) { return level < 0 ? 0 : (level > 16 ? 16 : level); }

}  // namespace

std::array<SpanFill, kBlendLevels> spanFills = kSpanFillTable<false>;

SpanFill get_span_fill(int level, int format) {
  const int k = clamp_level(level);
  return format == 565 ? kSpanFillTable<true>[k] : kSpanFillTable<false>[k];
}

void set_primitive_clip(int32_t width, int32_t height) {
  primitiveClip = PrimitiveClip{0, 0, width, height};
  primitiveClipFixed = PrimitiveClip{0, 0, width * 1024, height * 1024};
}

void init_span_fills(int format) {
  // The green rows do not depend on the format; 5-5-5 reads only the first 32 entries.
  for (int k = 0; k < 16; ++k) {
    // For k = 7 and g = 63: 441 / 16 = 27, stored as 27 << 5 = 864, ready to be ORed into a pixel.
    for (int g = 0; g < 64; ++g) greenLevels[k][g] = static_cast<uint16_t>(((g * k) / 16) << 5);
  }
  for (int k = 0; k < kBlendLevels; ++k) {
    spanFills[k] = get_span_fill(k, format);
  }
}

void reset_alpha_primitives() {
  std::memset(greenLevels, 0, sizeof greenLevels);
  for (int k = 0; k < kBlendLevels; ++k) {
    spanFills[k] = get_span_fill(k, 555);
  }
  primitiveClip = PrimitiveClip{};
  primitiveClipFixed = PrimitiveClip{};
}
