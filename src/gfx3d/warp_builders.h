// The three screen-warp animations. Each builder starts afresh (begin_warp_build) and replaces the
// animation and warpFrameCount; the shock wave is built once at program start, the other two are
// offered to effects.
#pragma once

// 12 frames of an expanding ring (radii 4 to 35).
void build_shock_warp();

// 6 frames of a growing swirl sampled at every step-th cell, of strengths p/6, p/4, 2p/4, 3p/4,
// 4p/4 and 5p/4 (integer quotients).
void build_swirl_warp(int step, int p);

// 6 frames of smoothed random jitter that loop: frames 0, 2 and 4 drawn at random, the odd frames
// halfway between their neighbours, frame 5 leading back to frame 0.
void build_noise_warp(int amplitude);
