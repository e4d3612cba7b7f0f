/*
 * Fills the effect drawers' lookup tables in one pass through init_effect_colours. The 16-bit
 * tables are composed from channelMasks as they stand at that moment, so they go stale when the
 * masks change and the whole set must be built again. The last step hands ringTexture to the
 * software triangle filler by pointer, which ties the filler to this array.
 */
#include "gfx3d/effect_colours.h"

#include <cmath>
#include <cstring>

#include "core/ambient_sounds.h"
#include "gfx3d/filler_texture.h"
#include "gfx3d/shade_colour.h"
#include "gfx3d/sin_tables.h"
#include "gfx3d/sprite_quad.h"
#include "render/primitives/pixel_format.h"

int32_t channelRamp32[32];
int32_t channelRamp64[64];
LineColourState levelLineStates[kEffectLevels][kEffectColourIndices];
uint32_t levelColours32[kEffectLevels][kEffectColourIndices];
uint16_t pulseRed[kPulseSteps];
uint16_t pulseBlue[kPulseSteps];
uint16_t pulseGreen[kPulseSteps];
uint16_t pulseGrey[kPulseSteps];
int8_t ringTexture[kRingTextureSize * kRingTextureSize];

namespace {

uint16_t mask(int index) { return static_cast<uint16_t>(channelMasks[index]); }

void build_level_rows() {
  const uint16_t red = mask(CM_RED), green = mask(CM_GREEN), blue = mask(CM_BLUE);
  for (int i = 0; i < kEffectLevels; ++i) {
    const auto part = [i](uint16_t channel) { return shade_colour(channel, i + 1); };
    const uint16_t colours[kEffectColourIndices] = {
        static_cast<uint16_t>(blue + part(red) + part(green)),
        static_cast<uint16_t>(red + part(green) + part(blue)),
        static_cast<uint16_t>(green + part(red) + part(blue)),
    };
    for (int c = 0; c < kEffectColourIndices; ++c) {
      // The prepared colour comes back in the shared lineColour and lineLoop, so it must be copied
      // before the next call overwrites them.
      set_line_level(16, colours[c]);
      levelLineStates[i][c] = LineColourState{lineColour, lineLoop};
    }
    // Row 8 gives a = 2040 / 16 = 127, so its blue entry is 0x7F7FFF; row 16 reaches 255, white in
    // each column.
    const uint32_t a = static_cast<uint32_t>(i * 255 / 16);
    levelColours32[i][0] = a << 16 | a << 8 | 255;
    levelColours32[i][1] = 255u << 16 | a << 8 | a;
    levelColours32[i][2] = a << 16 | 255u << 8 | a;
  }
}

// The parts are joined by plain addition, so base and added must not share a channel, or a carry
// would run into the next one. Each AND comes before its shift so that the bits it clears cannot
// slide into the channel below.
void build_pulse(uint16_t out[kPulseSteps], uint16_t base, uint16_t added) {
  const auto add = [base](uint32_t part) { return static_cast<uint16_t>(base + part); };
  const uint16_t g1 = static_cast<uint16_t>((added & mask(CM_HALF)) >> 1);
  const uint16_t g2 = static_cast<uint16_t>((added & mask(CM_QUARTER)) >> 2);
  const uint16_t g3 = static_cast<uint16_t>((added & mask(CM_EIGHTH)) >> 3);
  const uint16_t steps[kPulseSteps] = {base, add(g3), add(g2), add(g1), add(added), add(g1), add(g2), add(g3)};
  std::memcpy(out, steps, sizeof steps);
}

void build_ring_texture() {
  constexpr int kRadii = 8;
  constexpr int kFirstRadius = 30;
  constexpr int8_t kLevels[kRadii] = {6, 8, 9, 8, 5, 5, 3, 3};
  constexpr int kCentre = kRingTextureSize / 2;
  std::memset(ringTexture, 0, sizeof ringTexture);
  for (int i = 0; i < 3600; ++i) {
    const double a = i * 3.14 / 1800;
    const double s = std::sin(a), c = std::cos(a);
    for (int k = 0; k < kRadii; ++k) {
      // Radii run from 30 down, so where two circles truncate to the same texel at one angle the
      // inner level wins. Offsets stay within ±30, which keeps row and col in 2..62 without a
      // bounds check.
      const int r = kFirstRadius - k;
      const int row = kCentre + static_cast<int>(r * s);
      const int col = kCentre + static_cast<int>(r * c);
      ringTexture[row * kRingTextureSize + col] = kLevels[k];
    }
  }
  fillerTexture = ringTexture;
  fillerTextureWidth = kRingTextureSize;
}

}  // namespace

void init_effect_colours() {
  build_sin_tables();
  set_sprite_quad_defaults();
  reset_ambient_rows();
  for (int i = 0; i < 32; ++i) channelRamp32[i] = i * 255 / 31;
  for (int i = 0; i < 64; ++i) channelRamp64[i] = i * 255 / 63;
  build_level_rows();
  const uint16_t red = mask(CM_RED), green = mask(CM_GREEN), blue = mask(CM_BLUE);
  build_pulse(pulseRed, red, green);
  build_pulse(pulseBlue, blue, static_cast<uint16_t>(red + green));
  build_pulse(pulseGreen, green, static_cast<uint16_t>(red + blue));
  build_pulse(pulseGrey, 0, static_cast<uint16_t>(red + green + blue));
  build_ring_texture();
}

void reset_effect_colours() {
  std::memset(channelRamp32, 0, sizeof channelRamp32);
  std::memset(channelRamp64, 0, sizeof channelRamp64);
  for (auto& row : levelLineStates)
    for (LineColourState& s : row) s = LineColourState{0, nullptr};
  std::memset(levelColours32, 0, sizeof levelColours32);
  // t is a pointer here, so sizeof t would not give the table's size.
  for (uint16_t* t : {pulseRed, pulseBlue, pulseGreen, pulseGrey}) std::memset(t, 0, kPulseSteps * sizeof(uint16_t));
  std::memset(ringTexture, 0, sizeof ringTexture);
}
