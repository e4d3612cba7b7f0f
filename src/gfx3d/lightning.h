// Lightning bolts: start_lightning sets up and runs the random walk of one bolt (step_lightning)
// into lightningSegments; draw_lightning then draws that bolt, so the two always come as a pair.
//
// On Direct3D a bolt is a wide additive glow strip of texture slot 35 around it and its segments
// as alpha-blended line lists of levelColours32, 24 segments to a call; an open shared pass is
// joined, else the call brackets a scene of its own. In software the segments are lines of the
// prepared levelLineStates colours clipped to primitiveClip, and the glow strip is queued in
// glowStrips for the frame end, which draws up to 15 a frame (the frame start empties the queue).
#pragma once

#include <cstdint>

#include "platform/d3d/d3d_types.h"

constexpr int kGlowStrips = 15;
constexpr int kLightningBatch = 24;
constexpr uint32_t kNoGlow = 0xFFFFFFFF;  // glow colour that draws no strip on Direct3D
constexpr uint32_t kRandomGlow = 0;       // glow colour that asks for a random one

extern int32_t lightningTablesBuilt;
extern int32_t lightningSegmentCount;  // segments of the last bolt set up
extern plat::d3d::D3DTLVERTEX glowStrips[kGlowStrips][6];
extern int32_t glowStripCount;

// branchChanceTable (entry i = (256 / (16 − i)) / 8) and lightningRandTable from rand(): row r of
// the jitter rows holds rand() % r (row 0 zero), then 1,024 bytes rand() % 256.
void init_lightning_tables();

// Sets up a bolt from about (x0, y0) (± 4 pixels) toward about (x1, y1) (± spread) and runs its
// walk; returns the segment count, also left in lightningSegmentCount. thickness shifts the levels
// and the energy cap ((thickness + 8) × 16); a spread below 1 counts as 1; seed starts the walk's
// random index. Builds the tables on first use.
int32_t start_lightning(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thickness, int32_t spread,
                        uint32_t seed);

// The six vertices of the glow strip of a bolt from (x0, y0) to (x1, y1): from half a bolt length
// behind the start to half a length beyond the end, one length wide, in the glow colour (0: a
// random one). The strip of a bolt without length is a point.
void glow_strip(plat::d3d::D3DTLVERTEX out[6], int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t glow);

// Draws segments 0 .. count − 1 (at most the list's capacity) in colour column colourIndex (0 blue,
// 1 red, 2 green; others count as 0) and the glow strip.
void draw_lightning(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t count, int32_t colourIndex, uint32_t glow);

// Tables unbuilt, no segments, no glow strips (tests).
void reset_lightning();
