/*
 * Computes faded and brightened values of every channel value at 16 levels, and stores them
 * shifted into pixel position so that a look-up needs no arithmetic. The combined level tables are
 * copies made at the end of a build, so a later write to a separate table does not reach them. A
 * change of pixel format needs a new build.
 */
#include "render/primitives/colour_tables.h"

#include <cstring>

#include "render/primitives/pixel_format.h"

uint16_t fadeRed[kColourLevels][kRedEntries];
uint16_t glowRed[kColourLevels][kRedEntries];
uint16_t fadeGreenBlue[kColourLevels][kGreenBlueEntries];
uint16_t glowGreenBlue[kColourLevels][kGreenBlueEntries];
uint16_t levelRed[2 * kColourLevels * kRedEntries];
uint16_t levelGreenBlue[2 * kColourLevels * kGreenBlueEntries];

namespace {

// Integer part, plus one when the fraction is one half or more (x is never negative).
int round_half_up(float x) {
  const int whole = static_cast<int>(x);
  return (x - static_cast<float>(whole) >= 0.5f) ? whole + 1 : whole;
}

}  // namespace

int fade_level_value(int c, int k) {
  // Full red 31 at level 8 gives 15.5, rounded to 16; at level 15 it gives 29, so no level returns
  // a full channel unchanged.
  const float x = static_cast<float>(c * k) / 16.0f;
  return round_half_up(x);
}

int glow_level_value(int c, int k, int maxValue) {
  // The factor (16 - k)(16k + 105) / 1600 is 1.05 at level 0, peaks near 1.27 and falls to 0.22.
  const float t = static_cast<float>(c * (16 * k + 105)) / 100.0f;
  const float x = static_cast<float>(16 - k) * t / 16.0f;
  const int v = round_half_up(x);
  // The limit keeps a value inside its bit field: 31 at level 4 comes to 39.29, and an unclamped
  // 39 in blue would spill into green. 20 at that level gives 25 and passes unchanged.
  return v > maxValue ? maxValue : v;
}

void build_colour_level_tables(int is565) {
  const int redShift = is565 ? 11 : 10;
  // Look-ups shift the masked red right by 10 in both formats, so 5-6-5 red, which starts at bit
  // 11, lands on even elements: 31 goes to 62.
  const int redStride = is565 ? 2 : 1;
  const int greens = is565 ? 64 : 32;
  const int greenMax = greens - 1;

  for (int r = 0; r < 32; ++r) {
    const int element = r * redStride;
    for (int k = 0; k < kColourLevels; ++k) {
      fadeRed[k][element] = static_cast<uint16_t>(fade_level_value(r, k) << redShift);
    }
    for (int k = 0; k < kColourLevels; ++k) {
      glowRed[k][element] = static_cast<uint16_t>(glow_level_value(r, k, 31) << redShift);
    }
  }

  for (int g = 0; g < greens; ++g) {
    for (int b = 0; b < 32; ++b) {
      const int element = (g << 5) | b;
      for (int k = 0; k < kColourLevels; ++k) {
        // Each channel is scaled separately before packing, so no rounding crosses between them: g
        // = 10, b = 31 at level 8 gives (5 << 5) | 16 = 176.
        fadeGreenBlue[k][element] = static_cast<uint16_t>((fade_level_value(g, k) << 5) | fade_level_value(b, k));
      }
      for (int k = 0; k < kColourLevels; ++k) {
        glowGreenBlue[k][element] =
            static_cast<uint16_t>((glow_level_value(g, k, greenMax) << 5) | glow_level_value(b, k, 31));
      }
    }
  }

  for (int k = 0; k < kColourLevels; ++k) {
    std::memcpy(&levelRed[k * kRedEntries], fadeRed[k], sizeof fadeRed[k]);
    // Glow level k becomes combined level 16 + k: level 3 starts at entry 19 x 64 = 1216.
    std::memcpy(&levelRed[(kColourLevels + k) * kRedEntries], glowRed[k], sizeof glowRed[k]);
    std::memcpy(&levelGreenBlue[k * kGreenBlueEntries], fadeGreenBlue[k], sizeof fadeGreenBlue[k]);
    std::memcpy(&levelGreenBlue[(kColourLevels + k) * kGreenBlueEntries], glowGreenBlue[k], sizeof glowGreenBlue[k]);
  }
}

void build_fade_tables() { build_colour_level_tables(pixelFormat565); }

void reset_colour_level_tables() {
  std::memset(fadeRed, 0, sizeof fadeRed);
  std::memset(glowRed, 0, sizeof glowRed);
  std::memset(fadeGreenBlue, 0, sizeof fadeGreenBlue);
  std::memset(glowGreenBlue, 0, sizeof glowGreenBlue);
  std::memset(levelRed, 0, sizeof levelRed);
  std::memset(levelGreenBlue, 0, sizeof levelGreenBlue);
}
