// The screen warp's animation: a working field of displacements and up to 12 frames of them on a
// 50 × 50 grid whose centre cell is (25, 25). The builders fill the working field, then store it
// as a frame; apply_screen_warp copies blocks of a picture from the displaced places of a frame.
// One warp at a time: the tables are module-wide and unlocked, built before anything applies them.
#pragma once

#include <cstdint>

constexpr int kWarpGrid = 50;
constexpr int kWarpCentre = 25;
constexpr int kWarpCells = kWarpGrid * kWarpGrid;
constexpr int kWarpMaxFrames = 12;
constexpr int kWarpX = 0, kWarpY = 1;  // planes of warpField, bytes of a frame cell

// The working field: the x plane, then the y plane, each row by row, in pixels.
extern float warpField[2][kWarpGrid][kWarpGrid];
// Frames of cells row by row; a cell is the x then the y displacement in pixels, (0, 0) none.
extern int8_t warpFrames[kWarpMaxFrames][kWarpCells][2];
// A shading value (0..5) per cell, written and used only while warpShadingOn is set.
extern uint8_t warpShading[kWarpMaxFrames][kWarpCells];
// The number of valid frames (6 or 12; 0 before the first build).
extern int32_t warpFrameCount;
extern int32_t warpShadingOn;

// The rounded distance of a cell from the centre: integer_sqrt(dx² + dy²) of its offsets.
int warp_cell_distance(int row, int col);

// What every builder does first: sets the frame count, clears the shading flag, and zeroes the
// working field, every frame and every shading plane.
void begin_warp_build(int32_t frameCount);

// Stores the working field as frame n (0..11; others are ignored). Each displacement v is rounded
// half away from zero (v ± 0.5, truncated) into −128..127; a non-finite v counts as 0. With
// warpShadingOn set it also stores the cell's shading value from the two rounded-but-untruncated
// values x', y': b = (−x' − y') / (1.4 √(x'² + y'²)), 0 when b < 0, else 5 · max(b, 0.2) truncated.
void store_warp_frame(int n);

// The working field halfway between frames a and b: v_a + (v_b − v_a) / 2 per cell and axis.
void blend_warp_frames(int a, int b);

// Everything zero, no frames.
void reset_warp_frames();
