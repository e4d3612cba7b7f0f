// The colour tables of the effect drawers, built for the current 16-bit pixel format by
// init_effect_colours: after every display mode set-up, level load and save-game load. Drawers read
// them so that no colour is worked out per pixel format while a frame is drawn.
#pragma once

#include <cstdint>

#include "render/primitives/lines.h"

constexpr int kEffectLevels = 17;        // rows 0..16 of the level tables
constexpr int kEffectColourIndices = 3;  // 0 blue, 1 red, 2 green, each whitening with the row
constexpr int kPulseSteps = 8;
constexpr int kRingTextureSize = 64;

// Entry i is i × 255 / 31 (a 5-bit channel in 8 bits) and i × 255 / 63 (6 bits).
extern int32_t channelRamp32[32];
extern int32_t channelRamp64[64];

// A line colour prepared as set_line_level(16, colour) leaves it, with its line loop.
struct LineColourState {
  uint16_t colour;
  LineLoop loop;
};
// Row i: [0] blue, [1] red, [2] green, each plus the other two channels at level i + 1 of 16.
extern LineColourState levelLineStates[kEffectLevels][kEffectColourIndices];
// Row i with A = i × 255 / 16, alpha byte 0: [0] (A, A, 255), [1] (255, A, A), [2] (A, 255, A).
extern uint32_t levelColours32[kEffectLevels][kEffectColourIndices];

// A base colour brightening toward base + added and back: base, +1/8, +1/4, +1/2, +1, +1/2, +1/4,
// +1/8 of the added colour. Red to yellow, blue to white, green to white, black to white.
extern uint16_t pulseRed[kPulseSteps];
extern uint16_t pulseBlue[kPulseSteps];
extern uint16_t pulseGreen[kPulseSteps];
extern uint16_t pulseGrey[kPulseSteps];

// A soft ring of levels 3..9 on radii 23..30 around (32, 32), row by row; the software triangle
// filler's texture after init_effect_colours.
extern int8_t ringTexture[kRingTextureSize * kRingTextureSize];

// Builds the sine tables and every table above, puts spriteQuadState to its defaults, resets the
// ambient sound rows and makes ringTexture the filler texture. Needs the channel masks, the fade
// tables and the line loops of the current format.
void init_effect_colours();

// Every table zero (tests).
void reset_effect_colours();
