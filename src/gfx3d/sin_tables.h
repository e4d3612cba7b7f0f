// The trigonometric tables of the effect code: 1000 steps a turn as integers scaled by 8192, and
// 256 steps a turn as floats. Built once by build_sin_tables; until then the first entry of
// cosTable holds kSinTablesUnbuilt, which is how the bolt path knows to build them.
#pragma once

#include <cstdint>

constexpr int kSinSteps = 1000;
constexpr int kSinSteps256 = 256;
constexpr int32_t kSinTablesUnbuilt = -10000;

// cos and sin of i × 6.2831854 / 1000, times 8192, truncated toward zero (so the entries where
// the rounded turn lands just short of ±1 hold ±8191).
extern int32_t cosTable[kSinSteps];
extern int32_t sinTable[kSinSteps];
// sin and cos of i × 6.2831854 / 256.
extern float sinTable256[kSinSteps256];
extern float cosTable256[kSinSteps256];

void build_sin_tables();

// Every table zero, the unbuilt mark in cosTable[0].
void reset_sin_tables();
