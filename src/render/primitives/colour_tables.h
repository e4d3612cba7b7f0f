// Colour level tables: darken (fade) and brighten-then-fade (glow) 16-bit pixels by table look-up.
// A pixel p at level k becomes fadeRed[k][(p & red mask) >> 10] | fadeGreenBlue[k][p & green-blue mask]
// (glow alike). Entries are in the pixel format the tables were last built for.
#pragma once

#include <cstdint>

constexpr int kColourLevels = 16;
constexpr int kRedEntries = 64;          // red element: 2r for 5-6-5, r for 5-5-5
constexpr int kGreenBlueEntries = 2048;  // element (g << 5) | b

extern uint16_t fadeRed[kColourLevels][kRedEntries];
extern uint16_t glowRed[kColourLevels][kRedEntries];
extern uint16_t fadeGreenBlue[kColourLevels][kGreenBlueEntries];
extern uint16_t glowGreenBlue[kColourLevels][kGreenBlueEntries];
// 32 levels one after the other: 0..15 the fade levels, 16..31 the glow levels. Level L starts at
// entry 64 L of levelRed and 2048 L of levelGreenBlue.
extern uint16_t levelRed[2 * kColourLevels * kRedEntries];
extern uint16_t levelGreenBlue[2 * kColourLevels * kGreenBlueEntries];

// Channel value c at fade level k: c k / 16, halves rounded up.
int fade_level_value(int c, int k);
// Channel value c at glow level k, clamped to maxValue.
int glow_level_value(int c, int k, int maxValue);

// Builds all tables for 5-6-5 (is565 != 0) or 5-5-5 pixels. Elements that the format does not use
// keep what an earlier build left there. The driver's mode set, build_fade_tables and the editor
// (always 5-5-5) all build through this.
void build_colour_level_tables(int is565);
// Builds the tables for the current format (pixelFormat565).
void build_fade_tables();

// All tables back to zero, for tests.
void reset_colour_level_tables();
