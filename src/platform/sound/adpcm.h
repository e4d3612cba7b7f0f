// IMA ADPCM, mono, in blocks: each block starts with a 4-byte head (the first sample as a
// little-endian 16-bit value, the step index, a reserved byte), followed by 4-bit codes, low
// nibble first. A full block of n bytes gives 2 × (n − 4) + 1 samples; a shorter last block gives
// what its bytes hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// The step sizes by step index, and the change of the index by 4-bit code.
inline constexpr int16_t kImaStepTable[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

inline constexpr int8_t kImaIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// Decodes `size` bytes in blocks of `blockSize` bytes (at least 5), appending to `out`.
// Returns the number of samples appended; 0 for a block size below 5.
size_t ima_adpcm_decode(const uint8_t* data, size_t size, uint32_t blockSize, std::vector<int16_t>& out);

}  // namespace plat
